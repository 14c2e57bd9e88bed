// A 100 MB compound file with 2,000 streams, listed and one stream extracted
// by whole processes: lyra-storage beside libgsf's gsf tool on the same file.
// Each benchmark reports the child's peak resident memory (rss_MiB, which
// includes the few MiB this program holds when it spawns the child). Opening
// reads the structure only and each stream when it is asked for, so listing
// costs what the directory and the FAT cost, and extracting a stream what
// the stream costs, whatever the file's size.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/com/OleString.h"
#include "platform/com/storage/Storage.h"

extern char** environ;

using lyra::ComPtr;

namespace {

constexpr DWORD kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr int kStreams = 2000;
constexpr std::size_t kStreamBytes = 50 * 1024; // 2,000 of them: 100 MB

// Streams of other sizes, for extraction: name and size.
const std::vector<std::pair<std::string, std::size_t>> kSized = {
    {"S64K", 64 * 1024}, {"S1M", 1 << 20}, {"S16M", 16 << 20}};

bool made = false;

// Written by a child process, so that this one stays small: a spawned
// command's peak memory counts what its parent held until the exec.
void writeLargeFile(const std::string& file) {
    ComPtr<IStorage> root;
    StgCreateDocfile(lyra::utf8ToUtf16(file).c_str(), kCreate, 0, root.put());
    ComPtr<IStorage> data;
    root->CreateStorage(u"Data", kCreate, 0, 0, data.put());
    std::string bytes(kStreamBytes, '\0');
    for (int i = 0; i < kStreams; ++i) {
        for (std::size_t j = 0; j < bytes.size(); j += 64)
            bytes[j] = static_cast<char>(i + j);
        ComPtr<IStream> s;
        data->CreateStream(lyra::utf8ToUtf16(std::to_string(i)).c_str(), kCreate, 0, 0, s.put());
        s->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
    }
    for (const auto& [name, size] : kSized) {
        const std::string sized(size, 'z');
        ComPtr<IStream> s;
        root->CreateStream(lyra::utf8ToUtf16(name).c_str(), kCreate, 0, 0, s.put());
        s->Write(sized.data(), static_cast<ULONG>(sized.size()), nullptr);
    }
}

std::string& largeFile() {
    static std::string path = [] {
        made = true;
        const auto dir = std::filesystem::temp_directory_path() / ("lyra-bench-storage-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        const std::string file = (dir / "large.stg").string();
        const pid_t child = fork();
        if (child == 0) {
            writeLargeFile(file);
            _exit(0);
        }
        waitpid(child, nullptr, 0);
        return file;
    }();
    return path;
}

struct Cleanup {
    ~Cleanup() {
        if (!made)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(largeFile()).parent_path(), ignored);
    }
};

// Runs the command with its output to /dev/null; its peak RSS in KiB, or -1.
long runProcess(const std::vector<std::string>& argv) {
    static std::FILE* const devNull = std::fopen("/dev/null", "w");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fileno(devNull), 1);
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

void runBenchmark(benchmark::State& state, const std::vector<std::string>& argv) {
    long peak = 0;
    for (auto _ : state) {
        const long rss = runProcess(argv);
        if (rss < 0) {
            state.SkipWithError("the command failed");
            return;
        }
        peak = std::max(peak, rss);
    }
    state.counters["rss_MiB"] = static_cast<double>(peak) / 1024.0;
}

const std::string kTool = std::string(LYRA_BIN_DIR) + "/lyra-storage";

void BM_ListLargeFile_Lyra(benchmark::State& state) { runBenchmark(state, {kTool, "list", largeFile()}); }
void BM_ListLargeFile_Gsf(benchmark::State& state) { runBenchmark(state, {"gsf", "list", largeFile()}); }

void BM_ExtractOneStream_Lyra(benchmark::State& state) {
    const auto& [name, size] = kSized[static_cast<std::size_t>(state.range(0))];
    runBenchmark(state, {kTool, "cat", largeFile(), name});
    state.SetLabel(name);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
void BM_ExtractOneStream_Gsf(benchmark::State& state) {
    const auto& [name, size] = kSized[static_cast<std::size_t>(state.range(0))];
    runBenchmark(state, {"gsf", "cat", largeFile(), name});
    state.SetLabel(name);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

BENCHMARK(BM_ListLargeFile_Lyra)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListLargeFile_Gsf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExtractOneStream_Lyra)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExtractOneStream_Gsf)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

const Cleanup kCleanup;

} // namespace

BENCHMARK_MAIN();
