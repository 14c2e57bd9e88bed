// lyra-storage list FILE: prints the tree of a compound file, one element a
// line with its type, size and path ("Accel/0"), in directory order.
// lyra-storage cat FILE PATH: writes the bytes of the stream at PATH to
// standard output.
// In paths, "/" separates storages; a name's control characters and "\" are
// written and read as "\xHH" and "\\". Exit code 0, 1 when the file or the
// element cannot be read, 2 for a usage error.

#include <sys/stat.h>

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "platform/com/OleString.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/storage/Storage.h"
#include "platform/registry/AsciiCase.h"

using lyra::ComPtr;
using lyra::hexValue;

namespace {

constexpr DWORD kOpenFile = STGM_READ | STGM_SHARE_DENY_WRITE;
constexpr DWORD kOpenElement = STGM_READ | STGM_SHARE_EXCLUSIVE;

void usage(std::FILE* to) {
    std::fputs("usage: lyra-storage list FILE\n"
               "       lyra-storage cat FILE PATH\n"
               "  list prints every storage and stream with its size;\n"
               "  cat writes the bytes of the stream PATH, e.g. Accel/0\n",
               to);
}

std::string describe(HRESULT hr) {
    switch (hr) {
    case STG_E_FILENOTFOUND:
        return "not found";
    case STG_E_PATHNOTFOUND:
        return "folder not found";
    case STG_E_ACCESSDENIED:
        return "access denied";
    case STG_E_SHAREVIOLATION:
        return "in use";
    case STG_E_FILEALREADYEXISTS:
        return "not a compound file";
    case STG_E_INVALIDHEADER:
        return "unsupported compound file header";
    case STG_E_DOCFILECORRUPT:
        return "damaged compound file";
    case STG_E_INVALIDNAME:
        return "invalid name";
    case STG_E_INSUFFICIENTMEMORY:
        return "too large to read into memory";
    case E_OUTOFMEMORY:
        return "out of memory";
    case STG_E_READFAULT:
        return "read error";
    case STG_E_TOOMANYOPENFILES:
        return "too many open files";
    case STG_E_MEDIUMFULL:
        return "holds an element too large to read";
    default: {
        char text[32];
        std::snprintf(text, sizeof text, "error 0x%08X", static_cast<unsigned>(hr));
        return text;
    }
    }
}

std::string escape(const std::string& name) {
    std::string out;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Splits PATH at "/" and undoes escape(); false for a malformed escape.
bool parsePath(const std::string& path, std::vector<std::u16string>* parts) {
    std::string current;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if (c == '/') {
            parts->push_back(lyra::utf8ToUtf16(current));
            current.clear();
        } else if (c == '\\' && i + 1 < path.size() && path[i + 1] == '\\') {
            current += '\\';
            ++i;
        } else if (c == '\\') {
            if (i + 3 >= path.size() || path[i + 1] != 'x' || hexValue(path[i + 2]) < 0 || hexValue(path[i + 3]) < 0)
                return false;
            current += static_cast<char>(hexValue(path[i + 2]) * 16 + hexValue(path[i + 3]));
            i += 3;
        } else {
            current += c;
        }
    }
    parts->push_back(lyra::utf8ToUtf16(current));
    return true;
}

HRESULT list(IStorage* storage, const std::string& prefix) {
    ComPtr<IEnumSTATSTG> items;
    if (HRESULT hr = storage->EnumElements(0, nullptr, 0, items.put()); FAILED(hr))
        return hr;
    STATSTG st{};
    while (items->Next(1, &st, nullptr) == S_OK) {
        const std::u16string name = st.pwcsName ? st.pwcsName : u"";
        CoTaskMemFree(st.pwcsName);
        const std::string path = prefix + escape(lyra::utf16ToUtf8(name));
        if (st.type == STGTY_STORAGE) {
            std::printf("storage %12s  %s\n", "-", path.c_str());
            ComPtr<IStorage> sub;
            if (HRESULT hr = storage->OpenStorage(name.c_str(), nullptr, kOpenElement, nullptr, 0, sub.put());
                FAILED(hr))
                return hr;
            if (HRESULT hr = list(sub.get(), path + "/"); FAILED(hr))
                return hr;
        } else {
            std::printf("stream  %12llu  %s\n", static_cast<unsigned long long>(st.cbSize.QuadPart), path.c_str());
        }
    }
    return S_OK;
}

HRESULT cat(IStorage* root, const std::vector<std::u16string>& parts) {
    ComPtr<IStorage> at(root);
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        ComPtr<IStorage> next;
        if (HRESULT hr = at->OpenStorage(parts[i].c_str(), nullptr, kOpenElement, nullptr, 0, next.put()); FAILED(hr))
            return hr;
        at = next;
    }
    ComPtr<IStream> stream;
    if (HRESULT hr = at->OpenStream(parts.back().c_str(), nullptr, kOpenElement, 0, stream.put()); FAILED(hr))
        return hr;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        ULONG got = 0;
        if (HRESULT hr = stream->Read(buffer.data(), static_cast<ULONG>(buffer.size()), &got); FAILED(hr))
            return hr;
        if (got == 0)
            return S_OK;
        if (std::fwrite(buffer.data(), 1, got, stdout) != got)
            return STG_E_WRITEFAULT;
    }
}

} // namespace

int run(int argc, char** argv);

int main(int argc, char** argv) {
    // Memory that runs out outside the storage calls (which answer
    // E_OUTOFMEMORY) ends the tool with a message, not an abort.
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("lyra-storage: out of memory\n", stderr);
        return 1;
    }
}

int run(int argc, char** argv) {
    // Options first: -h and --help anywhere, "--" ends them, so a file may be named "-x".
    std::vector<std::string> words;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (a == "-h" || a == "--help")) {
            usage(stdout);
            return 0;
        } else if (!optionsEnded && a.size() > 1 && a[0] == '-') {
            std::fprintf(stderr, "lyra-storage: unknown option %s\n", a.c_str());
            usage(stderr);
            return 2;
        } else {
            words.push_back(a);
        }
    }
    const std::string command = words.empty() ? "" : words[0];
    if (!((command == "list" && words.size() == 2) || (command == "cat" && words.size() == 3))) {
        usage(stderr);
        return 2;
    }
    const std::string file = words[1];
    std::vector<std::u16string> parts;
    if (command == "cat" && !parsePath(words[2], &parts)) {
        std::fprintf(stderr, "lyra-storage: %s: malformed escape in path\n", words[2].c_str());
        return 2;
    }
    // What is no file is said so plainly rather than as a storage error.
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        std::fprintf(stderr, "lyra-storage: %s: %s\n", file.c_str(),
                     S_ISDIR(st.st_mode) ? "is a folder, not a file" : "not a regular file");
        return 1;
    }
    ComPtr<IStorage> root;
    if (HRESULT hr = StgOpenStorage(lyra::utf8ToUtf16(file).c_str(), nullptr, kOpenFile, nullptr, 0, root.put());
        FAILED(hr)) {
        std::fprintf(stderr, "lyra-storage: %s: %s\n", file.c_str(), describe(hr).c_str());
        return 1;
    }
    if (command == "list") {
        if (HRESULT hr = list(root.get(), ""); FAILED(hr)) {
            std::fprintf(stderr, "lyra-storage: %s: %s\n", file.c_str(), describe(hr).c_str());
            return 1;
        }
    } else if (HRESULT hr = cat(root.get(), parts); FAILED(hr) && hr != STG_E_WRITEFAULT) {
        std::fprintf(stderr, "lyra-storage: %s: %s: %s\n", file.c_str(), words[2].c_str(), describe(hr).c_str());
        return 1;
    }
    // What was printed is all there is only when it reached its place (not a full disk).
    if (std::ferror(stdout) || std::fflush(stdout) != 0) {
        std::fputs("lyra-storage: standard output: write error\n", stderr);
        return 1;
    }
    return 0;
}
