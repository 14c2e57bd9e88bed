// Saving and opening a user chord file: 420 keys, each written through the
// initialization-file writer, which must cost one file write per key rather
// than a re-read of the file.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "chord/userchord/UserChordFile.h"
#include "platform/registry/IniFile.h"

namespace {

std::string BenchFile() {
    const auto folder = std::filesystem::temp_directory_path() / "bench-chord";
    std::filesystem::create_directories(folder);
    return (folder / "bench.CHD").string();
}

void SaveUserChordFile(benchmark::State& state) {
    const std::string path = BenchFile();
    std::filesystem::remove(path);
    strumline::Fretboard board;
    BYTE note = 60;
    for (auto _ : state) {
        // Every key gets a new value, so that no write can be skipped.
        note = note == 60 ? 61 : 60;
        for (BYTE root = 0; root < strumline::kRootCount; ++root) {
            for (BYTE type = 0; type < strumline::kTypeCount; ++type) {
                board.SetCustomNote(0, note, root, type);
            }
        }
        benchmark::DoNotOptimize(strumline::WriteUserChordFile(board, path));
    }
    state.counters["keys"] = 420;
    std::filesystem::remove(path);
}
BENCHMARK(SaveUserChordFile)->Unit(benchmark::kMillisecond);

void OpenUserChordFile(benchmark::State& state) {
    const std::string path = BenchFile();
    strumline::Fretboard board;
    strumline::WriteUserChordFile(board, path);
    for (auto _ : state) {
        lyra::clearIniFileCache(); // a file opened for the first time
        strumline::ReadUserChordFile(board, path);
        benchmark::ClobberMemory();
    }
    std::filesystem::remove(path);
}
BENCHMARK(OpenUserChordFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
