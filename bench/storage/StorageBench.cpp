/*
 * Times building and reading compound documents held entirely in memory, in a small and a large
 * shape. Both benchmarks rely on write, which fills one child storage with numbered streams;
 * readAll reopens that storage by the same name and enumerates whatever it holds. BM_Write makes a
 * new byte array in each iteration, whereas BM_Read fills one before the timed loop and rereads
 * it.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/com/OleString.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/storage/Storage.h"

using lyra::ComPtr;

namespace {

// Compound files demand exclusive sharing for child storages and streams, so both modes carry it.
constexpr DWORD kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kRead = STGM_READ | STGM_SHARE_EXCLUSIVE;

struct Shape {
    int streams;
    std::size_t smallBytes;
    std::size_t bigBytes;
};

// The settings file: a storage "Accel" with a dozen genre streams.
constexpr Shape kSettings{12, 300, 0};
// A large file: 500 small streams and 20 of 64 KiB.
constexpr Shape kLarge{500, 1000, 64 * 1024};

void write(ILockBytes* bytes, const Shape& shape) {
    ComPtr<IStorage> root;
    StgCreateDocfileOnILockBytes(bytes, kCreate, 0, root.put());
    ComPtr<IStorage> accel;
    root->CreateStorage(u"Accel", kCreate, 0, 0, accel.put());
    const std::string small(shape.smallBytes, 's');
    const std::string big(shape.bigBytes, 'b');
    for (int i = 0; i < shape.streams; ++i) {
        const std::u16string name = lyra::utf8ToUtf16(std::to_string(i));
        ComPtr<IStream> s;
        accel->CreateStream(name.c_str(), kCreate, 0, 0, s.put());
        // In kLarge, i = 0, 25, 50 and so on up to 475 take the big buffer, 20 streams in all; a
        // bigBytes of 0 switches that case off.
        const std::string& data = (shape.bigBytes && i % 25 == 0) ? big : small;
        s->Write(data.data(), static_cast<ULONG>(data.size()), nullptr);
    }
}

std::size_t readAll(ILockBytes* bytes) {
    ComPtr<IStorage> root;
    StgOpenStorageOnILockBytes(bytes, nullptr, kRead, nullptr, 0, root.put());
    ComPtr<IStorage> accel;
    root->OpenStorage(u"Accel", nullptr, kRead, nullptr, 0, accel.put());
    ComPtr<IEnumSTATSTG> items;
    accel->EnumElements(0, nullptr, 0, items.put());
    std::size_t total = 0;
    // As large as the biggest stream in either shape, so one Read per stream suffices; a larger
    // bigBytes would be cut off here.
    std::string buffer(64 * 1024, '\0');
    STATSTG st{};
    while (items->Next(1, &st, nullptr) == S_OK) {
        ComPtr<IStream> s;
        accel->OpenStream(st.pwcsName, nullptr, kRead, 0, s.put());
        // The enumerator allocates the name for its caller, so it is freed once OpenStream has
        // used it.
        CoTaskMemFree(st.pwcsName);
        ULONG got = 0;
        s->Read(buffer.data(), static_cast<ULONG>(buffer.size()), &got);
        total += got;
    }
    return total;
}

void BM_Write(benchmark::State& state, Shape shape) {
    for (auto _ : state) {
        ComPtr<ILockBytes> bytes;
        CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.put());
        write(bytes.get(), shape);
        benchmark::DoNotOptimize(bytes.get());
    }
}

void BM_Read(benchmark::State& state, Shape shape) {
    ComPtr<ILockBytes> bytes;
    CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.put());
    write(bytes.get(), shape);
    std::size_t total = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(total = readAll(bytes.get()));
    // total covers a single pass, 12 * 300 = 3600 bytes for kSettings.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * total));
}

BENCHMARK_CAPTURE(BM_Write, settings, kSettings);
BENCHMARK_CAPTURE(BM_Read, settings, kSettings);
BENCHMARK_CAPTURE(BM_Write, large, kLarge);
BENCHMARK_CAPTURE(BM_Read, large, kLarge);

} // namespace

BENCHMARK_MAIN();
