/*
 * Times INI file and registry access through the Win32 calls, on files in a scratch folder of this
 * process. The chord file benchmarks go through the 420 entries of chordKeys; the registry ones
 * set or query a single value in a shared registry.reg. Each benchmark prepares its own file or
 * key before its loop, so none depends on another having run. main is written out so that the
 * folder can be removed after the last one.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/registry/IniFile.h"
#include "platform/registry/Registry.h"

namespace {

// The process id in the name keeps two runs at the same time apart. The folder is made on the
// first call, and later calls return the same path.
std::filesystem::path scratchFolder() {
    static const auto dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("lyra-bench-registry-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

struct ChordKey {
    std::string section, key, value;
};

// The 420 keys of a user chord file: 12 roots of 35 chord types.
const std::vector<ChordKey>& chordKeys() {
    static const auto keys = [] {
        std::vector<ChordKey> k;
        for (int r = 0; r < 12; ++r)
            for (int t = 0; t < 35; ++t)
                k.push_back({"Root" + std::to_string(r), "Type" + std::to_string(t), "67,64,60,55,48,128,"});
        return k;
    }();
    return keys;
}

// Saving a chord file over an existing one, as the Save command does: the
// first call reads the file, each further call writes it once.
void BM_WriteChordFile(benchmark::State& state) {
    const std::string file = (scratchFolder() / "User.CHD").string();
    const bool dropCache = state.range(0) != 0;
    // All keys exist before the timing starts, so the loop replaces values and does not add
    // entries.
    for (const ChordKey& k : chordKeys())
        WritePrivateProfileString(k.section.c_str(), k.key.c_str(), "0,", file.c_str());
    int round = 0;
    for (auto _ : state) {
        lyra::clearIniFileCache();
        // The text changes with each pass ("1,64,..." then "2,64,..."), so a write never repeats
        // the value already stored.
        const std::string value = std::to_string(++round) + ",64,60,55,48,128,";
        for (const ChordKey& k : chordKeys()) {
            // Without the cache every call would read and parse the file again.
            if (dropCache)
                lyra::clearIniFileCache();
            if (!WritePrivateProfileString(k.section.c_str(), k.key.c_str(), value.c_str(), file.c_str()))
                state.SkipWithError("write failed");
        }
    }
    state.SetLabel(dropCache ? "file read again before each write" : "file kept between calls");
    state.SetItemsProcessed(state.iterations() * static_cast<long>(chordKeys().size()));
}
BENCHMARK(BM_WriteChordFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadChordFile(benchmark::State& state) {
    const std::string file = (scratchFolder() / "Read.CHD").string();
    for (const ChordKey& k : chordKeys())
        WritePrivateProfileString(k.section.c_str(), k.key.c_str(), k.value.c_str(), file.c_str());
    // The values are 19 characters long and need 20 bytes with the terminator, so none is cut
    // short.
    char buffer[32];
    // Unlike the write benchmark, this loop does not clear the file cache between passes.
    for (auto _ : state)
        for (const ChordKey& k : chordKeys())
            benchmark::DoNotOptimize(
                GetPrivateProfileString(k.section.c_str(), k.key.c_str(), "", buffer, sizeof buffer, file.c_str()));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(chordKeys().size()));
}
BENCHMARK(BM_ReadChordFile)->Unit(benchmark::kMillisecond);

// One value write in a registry holding both plug-ins' entries and a profile.
void BM_RegistrySetValue(benchmark::State& state) {
    // Set in both registry benchmarks, since a filter on the command line may run just one of
    // them.
    lyra::setRegistryFilePath((scratchFolder() / "registry.reg").string());
    HKEY key = nullptr;
    RegCreateKey(HKEY_CURRENT_USER, "Software\\MERIDIAN\\LYRA\\Strumline\\Strumline Setup", &key);
    DWORD n = 0;
    for (auto _ : state) {
        // Counting up gives each write a value different from the stored one.
        ++n;
        RegSetValueEx(key, "Tuning", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), sizeof n);
    }
    RegCloseKey(key);
}
BENCHMARK(BM_RegistrySetValue)->Unit(benchmark::kMicrosecond);

void BM_RegistryQueryValue(benchmark::State& state) {
    lyra::setRegistryFilePath((scratchFolder() / "registry.reg").string());
    HKEY key = nullptr;
    RegCreateKey(HKEY_CURRENT_USER, "Software\\MERIDIAN\\LYRA\\Strumline\\Strumline Setup", &key);
    DWORD v = 1;
    RegSetValueEx(key, "Tuning", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
    for (auto _ : state) {
        // The size is read as the buffer's capacity and overwritten with the length of the data,
        // so it is set again before each query.
        DWORD size = sizeof v;
        benchmark::DoNotOptimize(RegQueryValueEx(key, "Tuning", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size));
    }
    RegCloseKey(key);
}
BENCHMARK(BM_RegistryQueryValue)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Has to come after the benchmarks have run, as they share this folder. If none used it, the
    // call creates the folder and it is removed at once.
    std::filesystem::remove_all(scratchFolder());
    return 0;
}
