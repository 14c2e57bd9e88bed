// lyra-kill-writer KIND PATH N: writes version N of one kind of file at PATH,
// for the kill harness (kill_harness.py), which kills it at random moments
// and checks that PATH holds version N-1 or N whole, as independent readers
// see it. Every byte of a version follows from N alone, so the harness can
// tell the versions apart without this program.
//
//   registry  32 REG_DWORD values V00..V31 = N under HKCU\Software\Kill, one
//             call each (each call is a whole file: a prefix holds N)
//   ini       32 keys K00..K31 = N in section [Kill], one call each
//   cfile     the bytes of version N through CFile with modeCreate
//   compound-create   StgCreateDocfile with STGM_CREATE: stream "Version"
//             (the text N), stream "Big" (the bytes of version N) and
//             storage "Sub" with stream "Small" (3000 bytes of version N)
//   compound-rewrite  the same streams rewritten in an existing file opened
//             for writing (created as above when missing)
//   registry-keys, ini-keys   10 values (keys) of writer N's own, W<N>-0..9,
//             for several writers at once, each of which must keep the
//             others' keys
//
// Exit code 0 when the version was written, 1 when a call failed, 2 for a
// usage error.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/afx/file/CFile.h"
#include "platform/com/OleString.h"
#include "platform/com/storage/Storage.h"
#include "platform/registry/IniFile.h"
#include "platform/registry/Registry.h"

namespace {

constexpr int kValues = 32;
constexpr std::size_t kBlock = 4096;
constexpr std::size_t kBlocks = 512; // 2 MiB a version

// "N:<n>\n" and then one 4 KiB block of N repeated.
std::string versionBytes(unsigned n, std::size_t blocks = kBlocks) {
    std::string block(kBlock, '\0');
    for (std::size_t j = 0; j < kBlock; ++j)
        block[j] = static_cast<char>(((j * 31) + n * 17 + (j >> 8)) & 0xFF);
    std::string out = "N:" + std::to_string(n) + "\n";
    out.reserve(out.size() + blocks * kBlock);
    for (std::size_t b = 0; b < blocks; ++b)
        out += block;
    return out;
}

bool writeRegistry(const std::string& path, unsigned n) {
    lyra::setRegistryFilePath(path);
    HKEY key = nullptr;
    if (RegCreateKey(HKEY_CURRENT_USER, "Software\\Kill", &key) != ERROR_SUCCESS)
        return false;
    bool ok = true;
    for (int i = 0; i < kValues && ok; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "V%02d", i);
        const DWORD value = n;
        ok = RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
             ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return ok;
}

bool writeIni(const std::string& path, unsigned n) {
    const std::string value = std::to_string(n);
    for (int i = 0; i < kValues; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "K%02d", i);
        if (!WritePrivateProfileString("Kill", name, value.c_str(), path.c_str()))
            return false;
    }
    return true;
}

bool writeOwnKeys(const std::string& path, unsigned n, bool registry) {
    if (registry)
        lyra::setRegistryFilePath(path);
    for (int i = 0; i < 10; ++i) {
        const std::string name = "W" + std::to_string(n) + "-" + std::to_string(i);
        if (registry) {
            HKEY key = nullptr;
            const DWORD value = n;
            const bool ok = RegCreateKey(HKEY_CURRENT_USER, "Software\\Kill", &key) == ERROR_SUCCESS &&
                            RegSetValueEx(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                          sizeof value) == ERROR_SUCCESS;
            if (key)
                RegCloseKey(key);
            if (!ok)
                return false;
        } else if (!WritePrivateProfileString("Kill", name.c_str(), std::to_string(n).c_str(), path.c_str())) {
            return false;
        }
    }
    return true;
}

bool writeCFile(const std::string& path, unsigned n) {
    const std::string bytes = versionBytes(n);
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite))
        return false;
    // In pieces, so a kill can land between writes.
    for (std::size_t at = 0; at < bytes.size(); at += 65536) {
        const std::size_t count = std::min<std::size_t>(65536, bytes.size() - at);
        if (!file.Write(bytes.data() + at, static_cast<UINT>(count)))
            return false;
    }
    return file.Close();
}

bool putStream(IStorage* storage, const char16_t* name, const std::string& bytes) {
    lyra::ComPtr<IStream> stream;
    if (FAILED(storage->CreateStream(name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, stream.put())))
        return false;
    ULONG written = 0;
    return SUCCEEDED(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written)) &&
           written == bytes.size();
}

bool fillCompound(IStorage* root, unsigned n) {
    if (!putStream(root, u"Version", std::to_string(n)) || !putStream(root, u"Big", versionBytes(n)))
        return false;
    lyra::ComPtr<IStorage> sub;
    if (FAILED(root->CreateStorage(u"Sub", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, sub.put())))
        return false;
    return putStream(sub.get(), u"Small", versionBytes(n, 1).substr(0, 3000)) && SUCCEEDED(root->Commit(STGC_DEFAULT));
}

bool writeCompound(const std::string& path, unsigned n, bool rewrite) {
    const std::u16string name = lyra::utf8ToUtf16(path);
    lyra::ComPtr<IStorage> root;
    HRESULT hr = E_FAIL;
    if (rewrite)
        hr = StgOpenStorage(name.c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, root.put());
    if (FAILED(hr))
        hr = StgCreateDocfile(name.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, root.put());
    return SUCCEEDED(hr) && fillCompound(root.get(), n);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: lyra-kill-writer registry|ini|cfile|compound-create|compound-rewrite|registry-keys|ini-keys "
                   "PATH N\n",
                   stderr);
        return 2;
    }
    const std::string kind = argv[1];
    const std::string path = argv[2];
    const auto n = static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10));
    bool ok;
    if (kind == "registry")
        ok = writeRegistry(path, n);
    else if (kind == "ini")
        ok = writeIni(path, n);
    else if (kind == "cfile")
        ok = writeCFile(path, n);
    else if (kind == "registry-keys" || kind == "ini-keys")
        ok = writeOwnKeys(path, n, kind == "registry-keys");
    else if (kind == "compound-create" || kind == "compound-rewrite")
        ok = writeCompound(path, n, kind == "compound-rewrite");
    else
        return 2;
    if (!ok)
        std::fprintf(stderr, "lyra-kill-writer: %s %s %u failed\n", kind.c_str(), path.c_str(), n);
    return ok ? 0 : 1;
}
