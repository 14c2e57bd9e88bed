// Independent readers and writers of compound files check ours: Debian's
// python3-olefile and libgsf's gsf tool read what we write, and we read
// what gsf writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "StorageTestSupport.h"

using namespace storage_test;

namespace {

using Files = std::map<std::string, std::string>; // stream path ("a/b") -> bytes

// The loop variable is unsigned so that bytes from 0x80 up give an index of 0 to 15 after the
// shift. A signed char could turn negative there. The byte 0xC3 becomes "c3".
std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Turns "a/b" into "a" and "b". An empty path gives no parts, so callers that take parts.back()
// need a non-empty one.
std::vector<std::string> split(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream in(path);
    for (std::string p; std::getline(in, p, '/');)
        parts.push_back(p);
    return parts;
}

// Joins the first n parts, where n must not exceed their number: Accel, sub, deep with n = 2 gives
// "Accel/sub".
std::string join(const std::vector<std::string>& parts, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        out += (i ? "/" : "") + parts[i];
    return out;
}

// Files names streams only, so the storages are derived from the proper prefixes of each path:
// "Accel/sub/deep" yields "Accel" and "Accel/sub". The set drops repeats. A storage without a
// stream somewhere below it cannot be expressed this way.
std::set<std::string> storagesOf(const Files& files) {
    std::set<std::string> out;
    for (const auto& [path, bytes] : files) {
        const auto parts = split(path);
        for (std::size_t n = 1; n < parts.size(); ++n)
            out.insert(join(parts, n));
    }
    return out;
}

// Creates the compound file and the storages each path needs. The root is released on return,
// before callers start another program on the file. A failed ASSERT leaves only this function, so
// the calling test still goes on to its own checks.
void writeFiles(const std::filesystem::path& file, const Files& files) {
    ComPtr<IStorage> root;
    ASSERT_EQ(StgCreateDocfile(u16(file).c_str(), kCreate, 0, root.put()), S_OK);
    for (const auto& [path, bytes] : files) {
        const auto parts = split(path);
        ComPtr<IStorage> at(root);
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
            const auto name = lyra::utf8ToUtf16(parts[i]);
            ComPtr<IStorage> next;
            // Opening comes first because an earlier path may have made this storage already:
            // "Accel/1" finds the one made for "Accel/0".
            if (FAILED(at->OpenStorage(name.c_str(), nullptr, kReadWrite, nullptr, 0, next.put()))) {
                ASSERT_EQ(at->CreateStorage(name.c_str(), kCreate, 0, 0, next.put()), S_OK);
            }
            at = next;
        }
        ASSERT_EQ(writeStream(at.get(), lyra::utf8ToUtf16(parts.back()), bytes), S_OK) << path;
    }
}

// What cfb_listing.py must print for these files.
std::string expectedListing(const Files& files) {
    // The sort key is the list of parts, not the path string, which keeps a storage's contents
    // right behind it. By parts "a/b" comes before "a b", while as plain strings the space would
    // sort ahead of the slash.
    std::vector<std::pair<std::vector<std::string>, std::string>> lines;
    for (const auto& s : storagesOf(files))
        lines.push_back({split(s), "storage\t" + s});
    for (const auto& [path, bytes] : files)
        lines.push_back({split(path), "stream\t" + path + "\t" + std::to_string(bytes.size()) + "\t" + hex(bytes)});
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const auto& l : lines)
        out += l.second + "\n";
    return out + "tree ok\n";
}

std::string olefileListing(const std::filesystem::path& file) {
    const auto r =
        run("/usr/bin/python3 " LYRA_SOURCE_DIR "/tests/platform/com/storage/cfb_listing.py " + quoted(file) + " 2>&1");
    EXPECT_EQ(r.status, 0) << r.output.substr(0, 2000);
    return r.output;
}

// The listing of `gsf list` as "d path" and "f path size" lines.
std::set<std::string> gsfListing(const std::filesystem::path& file) {
    const auto r = run("gsf list " + quoted(file) + " 2>&1");
    EXPECT_EQ(r.status, 0) << r.output;
    std::set<std::string> out;
    // Captures the type letter, the size and the name. The first ".*" is greedy, so the last
    // number standing between blanks is taken as the size, and test names must not contain one. A
    // line ending in " 4095 below cutoff" gives "f below cutoff 4095".
    const std::regex line(R"(^([df]).*\s(\d+) (.*)$)");
    std::stringstream in(r.output);
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        // Lines of another shape are skipped, and so is the root entry, which the expected set
        // does not list.
        if (!std::regex_match(l, m, line) || m[3] == "*root*")
            continue;
        out.insert(m[1] == "d" ? "d " + m[3].str() : "f " + m[3].str() + " " + m[2].str());
    }
    return out;
}

std::set<std::string> expectedGsfListing(const Files& files) {
    std::set<std::string> out;
    for (const auto& s : storagesOf(files))
        out.insert("d " + s);
    for (const auto& [path, bytes] : files)
        out.insert("f " + path + " " + std::to_string(bytes.size()));
    return out;
}

// The sizes 4095 and 4096 lie on either side of the format's cutoff, below which streams live in
// the mini stream. The set also covers an empty stream, nested storages, names with a space and a
// non-ASCII name.
Files sampleFiles() {
    return {
        {"DOCPARAMS", std::string("\x01\0\0\0", 4)},
        {"empty", ""},
        {"below cutoff", pattern(4095, 1)},
        {"at cutoff", pattern(4096, 2)},
        // Covers more than one FAT sector's 128 sectors.
        {"big", pattern(150000, 3)},
        {"Accel/0", pattern(77, 4)},
        {"Accel/1", pattern(640, 5)},
        {"Accel/sub/deep", pattern(9000, 6)},
        {"Accel/sub/x", "x"},
        {"caf\xc3\xa9", "accented"},
    };
}

TEST(Interop, OlefileReadsTreeNamesSizesAndBytes) {
    const ScratchDir scratch{"storage"};
    const auto file = scratch / "sample.stg";
    const Files files = sampleFiles();
    writeFiles(file, files);
    EXPECT_EQ(olefileListing(file), expectedListing(files));
}

TEST(Interop, SiblingTreesAreRedBlackForAnyNumberOfChildren) {
    const ScratchDir scratch{"storage"};
    const auto dir = scratch.path();
    // Many counts sit around 2^k - 1, where the least possible tree height grows: 15 nodes fill
    // four levels and a 16th needs a fifth.
    for (int count : {1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17, 31, 33, 100}) {
        Files files;
        // The index at the end keeps names unique, while the repeated letter varies their length,
        // which matters because the format orders siblings by length first. For i = 7 the name is
        // "hhh7".
        for (int i = 0; i < count; ++i)
            files["s/" + std::string(1 + i % 5, static_cast<char>('a' + i % 26)) + std::to_string(i)] = "";
        const auto file = dir / ("children-" + std::to_string(count) + ".stg");
        writeFiles(file, files);
        EXPECT_EQ(olefileListing(file), expectedListing(files)) << count << " children";
    }
}

TEST(Interop, OlefileAndGsfReadAFileThatNeedsDifatSectors) {
    const ScratchDir scratch{"storage"};
    const auto file = scratch / "difat.stg";
    // The header has room for 109 FAT sectors, each covering 128 sectors of 512 bytes. This stream
    // fills 110 times that, 7208960 bytes, so the list of FAT sectors must continue in a DIFAT
    // sector.
    const Files files = {{"huge", pattern(110 * 128 * 512, 11)}, {"small", "s"}};
    writeFiles(file, files);
    // The bytes go to a side file so that Python can compare them itself. A hex listing would run
    // to over 14 million digits.
    putFile(file.string() + ".expected", files.at("huge"));
    const auto check = run("/usr/bin/python3 -c \"import olefile,sys; o=olefile.OleFileIO(sys.argv[1]); "
                           "print(o.get_size('huge'), o.get_size('small'), "
                           "o.openstream('huge').read()==open(sys.argv[2],'rb').read())\" " +
                           quoted(file) + " " + storage_test::quoted(file.string() + ".expected") + " 2>&1");
    EXPECT_EQ(check.output, std::to_string(110 * 128 * 512) + " 1 True\n");
    EXPECT_EQ(gsfListing(file), expectedGsfListing(files));
    EXPECT_EQ(run("gsf cat " + quoted(file) + " small").output, "s");
}

TEST(Interop, GsfListsAndCatsWhatWeWrite) {
    const ScratchDir scratch{"storage"};
    const auto file = scratch / "sample.stg";
    const Files files = sampleFiles();
    writeFiles(file, files);
    EXPECT_EQ(gsfListing(file), expectedGsfListing(files));
    for (const char* path : {"DOCPARAMS", "below cutoff", "at cutoff", "big", "Accel/sub/deep"}) {
        const auto r = run("gsf cat " + quoted(file) + " '" + path + "'");
        EXPECT_EQ(r.status, 0) << path;
        // Comparing inside EXPECT_TRUE makes a mismatch report the path and length rather than
        // dump binary data.
        EXPECT_TRUE(r.output == files.at(path)) << path << ": " << r.output.size() << " bytes";
    }
}

// Checks that the given streams exist with the right bytes. Extra elements go unnoticed, so a
// caller that cares must list the storage as well.
void expectReadsAs(IStorage* root, const Files& files) {
    for (const auto& [path, bytes] : files) {
        const auto parts = split(path);
        ComPtr<IStorage> at(root);
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
            ComPtr<IStorage> next;
            ASSERT_EQ(at->OpenStorage(lyra::utf8ToUtf16(parts[i]).c_str(), nullptr, kRead, nullptr, 0, next.put()),
                      S_OK)
                << path;
            at = next;
        }
        // Starts as a failure, so the check below passes only if readStream stores a success.
        HRESULT hr = E_FAIL;
        const std::string got = readStream(at.get(), lyra::utf8ToUtf16(parts.back()), &hr);
        EXPECT_EQ(hr, S_OK) << path;
        EXPECT_TRUE(got == bytes) << path << ": " << got.size() << " bytes, wanted " << bytes.size();
    }
}

TEST(Interop, WeReadWhatGsfWrites) {
    const ScratchDir scratch{"storage"};
    const auto dir = scratch.path();
    const auto source = dir / "source";
    const Files files = {
        {"tiny", "t"},
        {"below", pattern(4095, 21)},
        {"at", pattern(4096, 22)},
        {"big", pattern(300000, 23)},
        {"folder/inner", pattern(100, 24)},
        {"folder/nested/leaf", pattern(5000, 25)},
    };
    for (const auto& [path, bytes] : files) {
        std::filesystem::create_directories((source / path).parent_path());
        putFile(source / path, bytes);
    }
    const auto file = dir / "gsf.ole";
    // Running inside the source directory keeps the stored names relative. Naming "folder" brings
    // in its nested files too.
    const auto r = run("cd " + quoted(source) + " && gsf createole " + quoted(file) + " tiny below at big folder 2>&1");
    ASSERT_EQ(r.status, 0) << r.output;
    ComPtr<IStorage> root;
    ASSERT_EQ(StgOpenStorage(u16(file).c_str(), nullptr, kRead, nullptr, 0, root.put()), S_OK);
    expectReadsAs(root.get(), files);
    std::set<std::string> top;
    // The added slash tells storages from streams, so an element of the wrong type fails the
    // comparison.
    for (const auto& e : elements(root.get()))
        top.insert(e.name + (e.type == STGTY_STORAGE ? "/" : ""));
    EXPECT_EQ(top, (std::set<std::string>{"tiny", "below", "at", "big", "folder/"}));

    // Rewriting their file through us keeps every byte, and olefile agrees.
    {
        ComPtr<IStorage> rw;
        // Lets go of the read-only opening before the same file is opened for writing. The
        // enclosing scope then releases the writer before olefile reads the result.
        root.reset();
        ASSERT_EQ(StgOpenStorage(u16(file).c_str(), nullptr, kReadWrite, nullptr, 0, rw.put()), S_OK);
        ASSERT_EQ(writeStream(rw.get(), u"added", "new"), S_OK);
    }
    Files expected = files;
    expected["added"] = "new";
    EXPECT_EQ(olefileListing(file), expectedListing(expected));
}

TEST(Interop, WeReadAHandBuiltVersion4FileWithScatteredSectors) {
    const ScratchDir scratch{"storage"};
    const auto file = scratch / "v4.cfb";
    const auto r =
        run("/usr/bin/python3 " LYRA_SOURCE_DIR "/tests/platform/com/storage/craft_v4.py " + quoted(file) + " 2>&1");
    ASSERT_EQ(r.status, 0) << r.output;
    std::string big(5000, '\0');
    // Must match the bytes craft_v4.py puts in the file: 3, 10, 17 and so on, modulo 256.
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    const Files files = {{"small", "0123456789"}, {"big", big}};
    // An independent reader confirms the crafted file first, so a failure further down points at
    // our reader.
    ASSERT_EQ(olefileListing(file), expectedListing(files)) << "the crafted file is valid";
    ComPtr<IStorage> root;
    ASSERT_EQ(StgOpenStorage(u16(file).c_str(), nullptr, kRead, nullptr, 0, root.put()), S_OK);
    expectReadsAs(root.get(), files);
}

} // namespace
