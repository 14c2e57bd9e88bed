#pragma once
// Streams on global memory as the host hands them to a document, and an
// independent reader of the compound file a document writes into one.

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/com/Persist.h"
#include "platform/com/storage/Storage.h"
#include "support/ScratchDir.h"

namespace lyra::doctest {

inline ComPtr<IStream> newGlobalStream() {
    ComPtr<IStream> stream;
    EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.put()), S_OK);
    return stream;
}

// The bytes of the memory under a stream on global memory.
inline std::vector<BYTE> streamMemory(IStream* stream) {
    HGLOBAL memory = nullptr;
    EXPECT_EQ(GetHGlobalFromStream(stream, &memory), S_OK);
    const SIZE_T size = GlobalSize(memory);
    const auto* p = static_cast<const BYTE*>(GlobalLock(memory));
    std::vector<BYTE> bytes(p, p + size);
    GlobalUnlock(memory);
    return bytes;
}

// A compound file on global memory whose root holds the given streams.
inline ComPtr<IStream> compoundFileWith(const std::vector<std::pair<std::u16string, std::vector<BYTE>>>& streams) {
    ComPtr<IStream> stream = newGlobalStream();
    HGLOBAL memory = nullptr;
    EXPECT_EQ(GetHGlobalFromStream(stream.get(), &memory), S_OK);
    ComPtr<ILockBytes> bytes;
    EXPECT_EQ(CreateILockBytesOnHGlobal(memory, FALSE, bytes.put()), S_OK);
    ComPtr<IStorage> root;
    EXPECT_EQ(
        StgCreateDocfileOnILockBytes(bytes.get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, root.put()),
        S_OK);
    for (const auto& [name, data] : streams) {
        ComPtr<IStream> element;
        EXPECT_EQ(
            root->CreateStream(name.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, element.put()),
            S_OK);
        ULONG written = 0;
        EXPECT_EQ(element->Write(data.data(), static_cast<ULONG>(data.size()), &written), S_OK);
    }
    return stream;
}

// What python3-olefile sees in the bytes: one line per element ("name type
// size"), then the hex of the "DOCPARAMS" stream, or "none".
inline std::string olefileListing(const std::vector<BYTE>& bytes, const std::string& name) {
    const lyra::test::ScratchDir scratch{"olefile"};
    const std::string path = scratch.file(name + ".cfb");
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const std::string command = "/usr/bin/python3 -c \"import olefile,sys\n"
                                "o = olefile.OleFileIO(sys.argv[1])\n"
                                "for e in o.listdir(streams=True, storages=True):\n"
                                "    print('/'.join(e), o.get_type(e), o.get_size(e))\n"
                                "print(o.openstream('DOCPARAMS').read().hex() if o.exists('DOCPARAMS') else 'none')\n"
                                "\" " +
                                path + " 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        pclose(pipe);
    }
    return output;
}

} // namespace lyra::doctest
