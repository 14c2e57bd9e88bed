// Our MIDI import beside portsmf's and libsmf's on the same generated files,
// with the plain tokenizer of the bytes as the limit; memory is what each
// holds in use after reading (the allocator's mmap'ed blocks included).
//
//   bench-host-peers [benchmark options]
//   bench-host-peers --write-files DIR        the files, for the other peers
//   bench-host-peers --portsmf-convert IN OUT  portsmf reading and writing a file

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <streambuf>
#include <string>
#include <vector>

#include "bench/host/MidiFiles.h"
#include "host/midi/MidiImport.h"

// The peers' headers come last: glib's TRUE and FALSE macros would break ours.
#include <allegro.h>
#include <smf.h>

namespace {

// The readers take this figure before and after a read and subtract, so whatever must count as
// held has to be alive at the second call.
std::size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Each file is generated on first use and kept until the process ends, so the returned reference
// stays valid and later calls cost no generation. The index must lie within kFileSizes, since
// nothing checks it here.
const std::vector<std::uint8_t>& file(std::size_t which) {
    static std::vector<std::uint8_t> files[std::size(lyra::bench::kFileSizes)];
    if (files[which].empty())
        files[which] = lyra::bench::generateMidiFile(lyra::bench::kFileSizes[which].bytes);
    return files[which];
}

// Events as we count them (notes paired), so every reader's rate is per the
// same events.
std::size_t ourEvents(std::size_t which) {
    // Zero stands for "not counted yet": the first call for a size imports the file once and drops
    // the song, and later calls return the stored count.
    static std::size_t counts[std::size(lyra::bench::kFileSizes)];
    if (!counts[which])
        counts[which] = lyra::host::importMidi(file(which)).song->eventCount();
    return counts[which];
}

// A read-only stream over the vector's own bytes. Nothing is copied, so the memory figure does not
// include a second copy of the file; in return the vector must outlive the stream. The const_cast
// is there because setg takes char pointers. With no refill defined, reading past the last byte
// gives end of file.
struct MemoryStream : std::streambuf {
    MemoryStream(const std::vector<std::uint8_t>& bytes) {
        char* p = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
        setg(p, p, p + bytes.size());
    }
};

// The shared loop of the four benchmarks. The read callable gets the bytes and the heap figure
// from before it ran, and returns the bytes it holds; it must measure them before its own result
// is destroyed. The counter keeps the last iteration's value, not an average.
template <typename Read>
void run(benchmark::State& state, Read read) {
    const std::size_t which = static_cast<std::size_t>(state.range(0));
    const std::vector<std::uint8_t>& bytes = file(which);
    // File and event count are both fetched ahead of the loop, so neither generating the file nor
    // the counting import falls into the timing or the heap difference.
    const std::size_t events = ourEvents(which);
    double perEvent = 0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        perEvent = static_cast<double>(read(bytes, before)) / static_cast<double>(events);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * events));
    state.counters["bytes_per_event"] = perEvent;
}

void BM_Ours(benchmark::State& state) {
    run(state, [](const std::vector<std::uint8_t>& bytes, std::size_t before) {
        lyra::host::MidiImportResult r = lyra::host::importMidi(bytes);
        // Taken while r still owns the song. r is destroyed when the lambda returns, inside the
        // timed iteration, so the time covers freeing the song as well as building it.
        const std::size_t held = heapInUse() - before;
        benchmark::DoNotOptimize(r);
        return held;
    });
}

void BM_Portsmf(benchmark::State& state) {
    run(state, [](const std::vector<std::uint8_t>& bytes, std::size_t before) {
        MemoryStream buf(bytes);
        std::istream in(&buf);
        // The second argument tells portsmf that the stream is a standard MIDI file and not its
        // own text format.
        Alg_seq seq(in, true);
        const std::size_t held = heapInUse() - before;
        benchmark::DoNotOptimize(seq.length());
        return held;
    });
}

void BM_Libsmf(benchmark::State& state) {
    run(state, [](const std::vector<std::uint8_t>& bytes, std::size_t before) {
        // The size is passed as an int, which the largest file, about 100 million bytes, fits. A
        // failed load returns null, hence the test before the delete.
        smf_t* smf = smf_load_from_memory(bytes.data(), static_cast<int>(bytes.size()));
        const std::size_t held = heapInUse() - before;
        benchmark::DoNotOptimize(smf);
        if (smf)
            smf_delete(smf);
        return held;
    });
}

void BM_Tokenize(benchmark::State& state) {
    run(state, [](const std::vector<std::uint8_t>& bytes, std::size_t) {
        benchmark::DoNotOptimize(lyra::bench::tokenizeMidi(bytes));
        // The tokenizer keeps nothing after its pass, so its bytes_per_event is 0.
        return std::size_t{0};
    });
}

// The arguments 0 to 3 are indexes into kFileSizes, so this range and the three below must change
// along with that table.
BENCHMARK(BM_Tokenize)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ours)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Portsmf)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libsmf)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Names each file after its size, for example DIR/50KB.mid. The directory must exist, since
// opening a stream does not create it. The first failure ends the run with 1 and leaves the files
// already written.
int writeFiles(const std::string& dir) {
    for (std::size_t i = 0; i < std::size(lyra::bench::kFileSizes); ++i) {
        const std::string path = dir + "/" + lyra::bench::kFileSizes[i].name + ".mid";
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file(i).data()), static_cast<std::streamsize>(file(i).size()));
        if (!out) {
            std::fprintf(stderr, "bench-host-peers: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s %zu bytes, %zu events\n", path.c_str(), file(i).size(), ourEvents(i));
    }
    return 0;
}

} // namespace

// The two file modes are recognised only with their exact argument count and return before the
// benchmark library sees the command line; anything else goes on to its own option parsing.
int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-files") == 0)
        return writeFiles(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "--portsmf-convert") == 0) {
        Alg_seq seq(argv[2], true);
        // smf_write reports success as true, which is turned round into the exit code 0.
        return seq.smf_write(argv[3]) ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
