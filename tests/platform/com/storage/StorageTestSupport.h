/*
 * Gives storage tests one-line ways to fill, read back and list an IStorage, and to compare files
 * on disk as whole strings. A test typically makes bytes with pattern, stores them through
 * writeStream, then checks them with readStream or elements. For an opinion from outside the
 * library, run starts a shell command on the file, with quoted wrapping its path. The helpers
 * share no state, and the stream and enumerator they open are held in ComPtr for the length of one
 * call.
 */
#pragma once
// Small helpers the storage tests share: scratch folders, whole-stream
// reads and writes, and running the outside tools that check our files.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/com/OleString.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/storage/Storage.h"
#include "support/ScratchDir.h"

namespace storage_test {

using lyra::ComPtr;

constexpr DWORD kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE; // 0x1012
constexpr DWORD kReadWrite = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;            // 0x12
constexpr DWORD kRead = STGM_READ | STGM_SHARE_EXCLUSIVE;

using lyra::test::ScratchDir;

inline std::u16string u16(const std::filesystem::path& p) { return lyra::utf8ToUtf16(p.string()); }

inline std::string fileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void putFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Bytes that differ from one offset to the next, so a misplaced sector shows.
inline std::string pattern(std::size_t size, unsigned seed) {
    std::string s(size, '\0');
    unsigned x = seed * 2654435761u + 1;
    for (auto& c : s) {
        x = x * 1103515245u + 12345u;
        // Takes bits 16 to 23, because the low bits of such a generator repeat after a few steps:
        // bit 0 would merely alternate.
        c = static_cast<char>(x >> 16);
    }
    return s;
}

inline HRESULT writeStream(IStorage* stg, const std::u16string& name, const std::string& bytes) {
    ComPtr<IStream> s;
    if (HRESULT hr = stg->CreateStream(name.c_str(), kCreate, 0, 0, s.put()); FAILED(hr))
        return hr;
    ULONG n = 0;
    HRESULT hr = s->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &n);
    // A short write that still reports success becomes E_FAIL, so S_OK means that every byte was
    // taken.
    return FAILED(hr) ? hr : (n == bytes.size() ? S_OK : E_FAIL);
}

inline std::string readStream(IStorage* stg, const std::u16string& name, HRESULT* result = nullptr) {
    ComPtr<IStream> s;
    HRESULT hr = stg->OpenStream(name.c_str(), nullptr, kRead, 0, s.put());
    // Stored before the early return, so a caller can tell a stream that would not open from an
    // empty one; both give an empty string.
    if (result)
        *result = hr;
    if (FAILED(hr))
        return {};
    STATSTG st{};
    s->Stat(&st, STATFLAG_NONAME);
    std::string out(static_cast<std::size_t>(st.cbSize.QuadPart), '\0');
    ULONG n = 0;
    s->Read(out.data(), static_cast<ULONG>(out.size()), &n);
    // Cuts the string to what was really read, so a short read shows up as a length difference and
    // not as trailing zeros.
    out.resize(n);
    return out;
}

struct Element {
    std::string name;
    DWORD type;
    ULONGLONG size;
    friend bool operator==(const Element&, const Element&) = default;
};

// The elements of a storage in enumeration order; frees every name.
inline std::vector<Element> elements(IStorage* stg) {
    std::vector<Element> out;
    ComPtr<IEnumSTATSTG> e;
    if (FAILED(stg->EnumElements(0, nullptr, 0, e.put())))
        return out;
    STATSTG st{};
    // Next answers S_FALSE once nothing is left, which is a success code, so the loop tests for
    // S_OK itself.
    while (e->Next(1, &st, nullptr) == S_OK) {
        out.push_back({lyra::oleToUtf8(st.pwcsName), st.type, st.cbSize.QuadPart});
        CoTaskMemFree(st.pwcsName);
    }
    return out;
}

struct CommandResult {
    int status = -1;
    std::string output;
};

// Runs a shell command and collects its standard output.
inline CommandResult run(const std::string& command) {
    CommandResult r;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return r;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
        r.output.append(buffer, n);
    // This is the wait status from pclose, not the bare exit code: a command that exits with 1
    // gives 256 on Linux. It stays -1 if the command could not be started.
    r.status = pclose(p);
    return r;
}

// The text must hold no single quote, as that would end the shell quoting early.
inline std::string quoted(const std::string& p) { return "'" + p + "'"; }
inline std::string quoted(const std::filesystem::path& p) { return quoted(p.string()); }

} // namespace storage_test
