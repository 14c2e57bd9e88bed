// LYRA song files: the song with its plug-in documents' states, written as
// a compound file other tools read, opened back whole or not at all.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "core/host/SeqInterfaces.h"
#include "host/SeqHost.h"
#include "host/midi/MidiExport.h"
#include "host/song/SongSnapshot.h"
#include "host/songfile/SongFile.h"
#include "platform/com/Activation.h"
#include "platform/com/ComObject.h"
#include "platform/com/storage/Storage.h"
#include "platform/registry/Registry.h"
#include "platform/win32/Module.h"
#include "support/ScratchDir.h"

namespace lyra::host::test {
namespace {

namespace fs = std::filesystem;

// Saves a small song with its documents' states, opens it back and compares the two, first in good
// conditions and then with refused, killed and failed saves and damaged input. The SongFiles
// fixture gives each test a scratch folder and a host holding the song from buildSong, and
// BytesDocument supplies states whose bytes are known. Results are checked from three sides:
// through openSongFile into a second host, through readSongFileBytes, and through a Python reader
// run as a separate process. Damaged files are built in memory with the storage API and then
// written to disk. The last fixture loads the real palette libraries, which must be registered
// before a document can be created.
constexpr CLSID kStrumlineDocument = lyra::guid("{6BBFA6DF-8637-479C-8C39-07D2CAAADDEA}");
constexpr CLSID kSlurlineDocument = lyra::guid("{221527A8-99E3-435F-AF7F-9A60F7FBD70E}");
// BytesDocument reports this class from GetClassID while the tests store it under a palette's
// class. Finding the palette's class in the file therefore shows that it came from the list given
// to saveSongFile.
constexpr CLSID kOtherClass = lyra::guid("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");

// Returns what the command prints on standard output, or an empty string when no process can be
// started. The exit status is dropped, so callers must judge success by the text.
std::string run(const std::string& command) {
    std::string out;
    std::FILE* p = ::popen(command.c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    ::pclose(p);
    return out;
}

std::string olefileTree(const std::string& file) {
    // Standard error is merged in, so that a Python failure shows up in the text the assertions
    // print. The path stands in single quotes for the shell and must not contain one itself.
    return run("/usr/bin/python3 " LYRA_SOURCE_DIR "/tests/host/songfile/olefile_tree.py '" + file + "' 2>&1");
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<BYTE> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, std::span<const BYTE> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> folderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // A directory iterator gives names in no set order, so they are sorted to let callers compare
    // the list directly.
    std::sort(names.begin(), names.end());
    return names;
}

// A document whose state is whatever bytes the test gives it, so that a
// round trip can be checked byte for byte, and whose Save can refuse.
class BytesDocument final : public ComObject<SingleThreadedCount, IPersistStream> {
public:
    // What Save writes. It is kept apart from what Load reads, so that a test can tell a real load
    // from bytes that were already there.
    std::vector<BYTE> state;
    std::vector<BYTE> loaded;
    bool refuseSave = false;

    STDMETHOD(GetClassID)(CLSID* clsid) override {
        *clsid = kOtherClass;
        return S_OK;
    }
    STDMETHOD(IsDirty)() override { return S_OK; }
    // Reads until a call gives no bytes, since the stream's length is not asked for. A state of
    // 5000 bytes would take 19 full reads of 256 and one of 136. Clearing first keeps a second
    // Load from adding to the first.
    STDMETHOD(Load)(IStream* stream) override {
        loaded.clear();
        BYTE buf[256];
        ULONG n = 0;
        while (SUCCEEDED(stream->Read(buf, sizeof buf, &n)) && n > 0)
            loaded.insert(loaded.end(), buf, buf + n);
        return S_OK;
    }
    STDMETHOD(Save)(IStream* stream, BOOL) override {
        // Refuses before anything is written to the stream.
        if (refuseSave)
            return E_FAIL;
        ULONG n = 0;
        return stream->Write(state.data(), static_cast<ULONG>(state.size()), &n);
    }
    STDMETHOD(GetSizeMax)(ULARGE_INTEGER* size) override {
        size->QuadPart = state.size();
        return S_OK;
    }
};

// A song with a track of notes and a bend, so that a lost or changed event shows.
void buildSong(SeqHost& host) {
    // The track number returned here goes into addBlock, and both numbers into addEvent, so the
    // calls must keep this order.
    const DWORD track = host.addTrack({SEQKIND_MIDI, u"Lead", 2, 0});
    const DWORD block = host.addBlock(track, {SEQKIND_MIDI, 0, 3840, u""});
    host.addEvent(track, block, EventDesc::note(0, 60, 100, 480, 2));
    host.addEvent(track, block, EventDesc::note(480, 64, 90, 240, 2));
    host.addEvent(track, block, EventDesc::pitchBend(600, 10240, 2));
}

// The song stream's expected bytes, worked out from the host rather than read from a file.
std::vector<BYTE> exportMidiBytes(const SeqHost& host) { return exportMidi(host.song()); }

// Used to compare songs held by two different hosts. The damaged-file test compares one host with
// itself and takes snapshot's default second argument instead.
SongSnapshot content(const SeqHost& host) { return snapshot(host.song(), false); }

// The folder is declared before the host, so it is destroyed after it.
struct SongFiles : ::testing::Test {
    lyra::test::ScratchDir dir{"lyra-songfile"};
    SeqHost host;
    void SetUp() override { buildSong(host); }
};

TEST_F(SongFiles, SaveAndOpenGiveBackTheSongAndEveryDocumentStateInOrder) {
    BytesDocument first, second;
    first.state = {1, 2, 3, 0, 255};
    second.state = {}; // a document may store nothing
    // The two classes and states differ, so documents read back in the wrong order would fail the
    // checks below.
    const DocumentToStore documents[] = {{kSlurlineDocument, &first}, {kStrumlineDocument, &second}};
    const std::string path = dir.file("song.lyra");
    std::string error;
    ASSERT_TRUE(saveSongFile(host.song(), documents, path, &error)) << error;

    SeqHost reopened;
    OpenedSong opened;
    ASSERT_TRUE(openSongFile(reopened, path, &opened, &error)) << error;
    EXPECT_EQ(opened.format, SongFormat::Lyra);
    // describeDifference returns an empty string for equal songs, and otherwise its text appears
    // in the failure message.
    EXPECT_EQ(describeDifference(content(reopened), content(host)), "");
    ASSERT_EQ(opened.documents.size(), 2u);
    EXPECT_EQ(opened.documents[0], (DocumentState{kSlurlineDocument, first.state}));
    EXPECT_EQ(opened.documents[1], (DocumentState{kStrumlineDocument, {}}));

    // Goes the last step as well: the state read from the file is handed to a fresh document's
    // Load, which must receive the same five bytes, including the zero in the middle.
    BytesDocument restored;
    EXPECT_EQ(loadDocumentState(opened.documents[0], &restored), S_OK);
    EXPECT_EQ(restored.loaded, first.state);
}

TEST_F(SongFiles, AnotherReaderSeesTheSongStreamAndEachDocumentWithItsClass) {
    BytesDocument doc;
    doc.state = std::vector<BYTE>(5000, 7); // past the mini stream's limit
    const DocumentToStore documents[] = {{kStrumlineDocument, &doc}};
    const std::string path = dir.file("song.lyra");
    std::string error;
    ASSERT_TRUE(saveSongFile(host.song(), documents, path, &error)) << error;
    // The file is read here by a separate program, so a mistake shared by this project's own
    // writer and reader would still show.
    const std::string tree = olefileTree(path);
    EXPECT_NE(tree.find("root 7D530E5A-959F-4CE2-98FE-15A3EB4ECE05"), std::string::npos) << tree;
    EXPECT_NE(tree.find("storage Documents/0 6BBFA6DF-8637-479C-8C39-07D2CAAADDEA"), std::string::npos) << tree;
    EXPECT_NE(tree.find("stream Documents/0/Contents 5000"), std::string::npos) << tree;
    // The song stream is the song as a MIDI file writes it.
    EXPECT_NE(tree.find("stream Song " + std::to_string(exportMidiBytes(host).size())), std::string::npos) << tree;
}

TEST_F(SongFiles, ADocumentThatCannotSaveLeavesTheOldFileWholeAndNoTemporaryFile) {
    const std::string path = dir.file("song.lyra");
    std::string error;
    ASSERT_TRUE(saveSongFile(host.song(), std::span<const DocumentToStore>{}, path, &error)) << error;
    const std::vector<BYTE> before = fileBytes(path);

    BytesDocument refusing;
    refusing.refuseSave = true;
    const DocumentToStore documents[] = {{kSlurlineDocument, &refusing}};
    // Changes the song after the first save, so that a file written in spite of the refusal would
    // differ from the old bytes even without the document.
    host.addTrack({SEQKIND_MIDI, u"More", 3, 0});
    EXPECT_FALSE(saveSongFile(host.song(), documents, path, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    // The message must name the document that refused by its class, besides the file.
    EXPECT_NE(error.find("221527A8-99E3-435F-AF7F-9A60F7FBD70E"), std::string::npos) << error;
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"song.lyra"});
}

// What a song file holds, or nullopt when it does not read whole.
std::optional<SongFileContents> contentsOf(const std::string& path) {
    SongFileContents contents;
    std::string error;
    // Going through readSongFileBytes checks the whole file without needing a host.
    if (!readSongFileBytes(fileBytes(path), &contents, &error))
        return std::nullopt;
    return contents;
}

TEST_F(SongFiles, ASaveKilledPartWayLeavesTheOldFileWholeAndTheNextSaveNoTemporary) {
    const std::string path = dir.file("song.lyra");
    std::string error;
    ASSERT_TRUE(saveSongFile(host.song(), std::span<const DocumentToStore>{}, path, &error)) << error;
    const std::optional<SongFileContents> before = contentsOf(path);
    ASSERT_TRUE(before);
    // A document state large enough that writing the file takes a while.
    BytesDocument large;
    large.state.resize(32u << 20);
    // The term i * 7 repeats every 256 bytes, and i >> 12 adds one for each 4 KiB block, so
    // neighbouring blocks differ. Byte 0 is 0, while byte 4096 is the low byte of 28672 + 1, which
    // is 1. A block lost or swapped with its neighbour would therefore show.
    for (std::size_t i = 0; i < large.state.size(); ++i)
        large.state[i] = static_cast<BYTE>(i * 7 + (i >> 12));
    const DocumentToStore documents[] = {{kStrumlineDocument, &large}};
    // The expected new contents are built from memory, so that a finished save is not judged by a
    // file that another save wrote.
    const SongFileContents after{exportMidiBytes(host), {{kStrumlineDocument, large.state}}};

    // Each save is killed at a point of its writing: when its file in the
    // folder (its temporary, or the file itself) is open and has reached a
    // fourth, a half... of the bytes.
    const std::string folder = fs::canonical(dir.path()).string() + "/";
    // Gives the file offset of the first descriptor the process has open in the folder, or -1 when
    // there is none. The offset serves as the measure of how far the writing has come.
    const auto writtenThere = [&](pid_t pid) -> long long {
        const std::string process = "/proc/" + std::to_string(pid);
        std::error_code ec;
        for (const auto& fd : fs::directory_iterator(process + "/fd", ec)) {
            std::error_code gone;
            // A descriptor closed in the meantime makes read_symlink return an empty path, which
            // fails the prefix test and is skipped.
            if (fs::read_symlink(fd.path(), gone).string().rfind(folder, 0) != 0)
                continue;
            std::ifstream info(process + "/fdinfo/" + fd.path().filename().string());
            std::string field;
            long long position = -1;
            // Skips word by word to the value after "pos:". If the file has gone or lacks that
            // field, the extraction below fails and position stays -1.
            while (info >> field && field != "pos:") {
            }
            info >> position;
            return position;
        }
        return -1;
    };
    int keptOld = 0;
    // With 32 MiB of state the points are 0, 8388608, 16777216, 25165824 and 33554432 bytes. Point
    // 0 still waits for the file to be opened, because -1 is less than 0. The file at the path is
    // not put back between rounds, so once one save completes, later rounds find the new contents.
    for (const long long quarters : {0, 1, 2, 3, 4}) {
        const long long point = quarters * static_cast<long long>(large.state.size()) / 4;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child saves from its own copy of the host and documents. The alarm ends it after 20
        // seconds, so a stuck save cannot keep the parent polling for ever. _exit leaves without
        // running the exit handlers or flushing the buffers inherited from the test program.
        if (child == 0) {
            ::alarm(20);
            std::string why;
            _exit(saveSongFile(host.song(), documents, path, &why) ? 0 : 1);
        }
        int status = 0;
        pid_t ended = 0;
        // WNOHANG makes waitpid return 0 while the child runs, so the loop polls without sleeping
        // until the child ends or reaches the point.
        while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 && writtenThere(child) < point) {
        }
        // A child that ended by itself has already been reaped by the loop, and its process number
        // must not be signalled any more.
        if (ended == 0) {
            ::kill(child, SIGKILL);
            // Waits until the killed process is really gone, so that nothing can still change the
            // file while it is read below.
            ASSERT_EQ(::waitpid(child, &status, 0), child);
        }
        const std::optional<SongFileContents> now = contentsOf(path);
        ASSERT_TRUE(now == before || now == after)
            << "killed at " << quarters << "/4 of writing: the file does not read whole";
        // Adds one for each round that left the old contents, from 0 to 5 in all.
        keptOld += now == before;
    }
    // Without at least one such round the test would only have looked at completed saves.
    EXPECT_GT(keptOld, 0) << "no kill landed before the save completed";
    // The next save replaces the file and leaves nothing of the killed ones.
    ASSERT_TRUE(saveSongFile(host.song(), std::span<const DocumentToStore>{}, path, &error)) << error;
    // This save stores no documents, as the first one did, so the contents must equal the first
    // ones again.
    EXPECT_EQ(contentsOf(path), before);
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"song.lyra"});
}

TEST_F(SongFiles, AFailedWriteNamesTheFileTheUserGaveNotATemporaryOne) {
    // The parent folder does not exist, so no file can be created there.
    const std::string path = dir.file("no-such-folder/song.lyra");
    std::string error;
    EXPECT_FALSE(saveSongFile(host.song(), std::span<const DocumentToStore>{}, path, &error));
    // Searching backwards from position 0 can match only at the start, so this requires the path
    // and a colon to open the message.
    EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
    EXPECT_EQ(error.find(".tmp"), std::string::npos) << error;
    // Would catch a temporary name formed by adding something after the full file name.
    EXPECT_EQ(error.find(".lyra."), std::string::npos) << error;
}

TEST(SongFormats, TheNameChoosesTheKindWritten) {
    struct Case {
        const char* path;
        SongFormat format;
    };
    // Only the last extension counts, in either case: "a.lyra.mid" is MIDI. A bare ".lyra" counts
    // as having the extension, "lyra" without a dot does not, and names without it fall to MIDI.
    const Case cases[] = {
        {"a.lyra", SongFormat::Lyra},     {"/x/B.LYRA", SongFormat::Lyra}, {"a.mid", SongFormat::Midi},
        {"a.lyra.mid", SongFormat::Midi}, {"lyra", SongFormat::Midi},      {".lyra", SongFormat::Lyra},
    };
    for (const Case& c : cases)
        EXPECT_EQ(songFormatForPath(c.path), c.format) << c.path;
}

TEST_F(SongFiles, MidiFilesOpenByTheirContentWhateverTheirName) {
    std::string error;
    const std::string mid = dir.file("named-like-a-song.lyra");
    // The name ending in .mid makes saveSongAs write MIDI, and the rename then gives those bytes a
    // misleading name.
    ASSERT_TRUE(saveSongAs(host.song(), {}, dir.file("x.mid"), &error)) << error;
    fs::rename(dir.file("x.mid"), mid);
    SeqHost other;
    OpenedSong opened;
    ASSERT_TRUE(openSongFile(other, mid, &opened, &error)) << error;
    EXPECT_EQ(opened.format, SongFormat::Midi);
    EXPECT_TRUE(opened.documents.empty());
    EXPECT_EQ(describeDifference(content(other), content(host)), "");
}

// Bytes of a compound file built through the storage API, for the damaged cases.
std::vector<BYTE> compoundFile(const std::function<void(IStorage*)>& fill) {
    ComPtr<ILockBytes> bytes;
    // The memory is allocated here and, because of TRUE, freed with the last reference to bytes.
    // The result must therefore be copied out before this function returns.
    EXPECT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.put()), S_OK);
    {
        // The inner scope releases the root storage before the memory is read, so that the storage
        // has finished with it.
        ComPtr<IStorage> root;
        EXPECT_EQ(StgCreateDocfileOnILockBytes(bytes.get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                               root.put()),
                  S_OK);
        fill(root.get());
    }
    HGLOBAL memory = nullptr;
    // This only lends the handle: the byte array still owns the memory, so it is not freed here.
    EXPECT_EQ(GetHGlobalFromILockBytes(bytes.get(), &memory), S_OK);
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(memory));
    std::vector<BYTE> out(p, p + GlobalSize(memory));
    GlobalUnlock(memory);
    return out;
}

// The storage API requires exclusive sharing for streams and storages opened inside another
// storage.
constexpr DWORD kMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// Returns void because ASSERT_EQ needs that. A failure leaves only this helper, and the caller
// carries on.
void addStream(IStorage* parent, const char16_t* name, std::span<const BYTE> bytes) {
    ComPtr<IStream> s;
    ASSERT_EQ(parent->CreateStream(name, kMode, 0, 0, s.put()), S_OK);
    ULONG n = 0;
    s->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &n);
}

// Returns the storage so that callers can put children in it. Passing GUID_NULL as the class
// leaves it without one.
ComPtr<IStorage> addStorage(IStorage* parent, const char16_t* name, const CLSID& clsid) {
    ComPtr<IStorage> s;
    EXPECT_EQ(parent->CreateStorage(name, kMode, 0, 0, s.put()), S_OK);
    s->SetClass(clsid);
    return s;
}

TEST_F(SongFiles, ADamagedFileIsRefusedWithItsNameAndTheOpenSongStays) {
    std::string error;
    const std::string good = dir.file("good.lyra");
    BytesDocument doc;
    doc.state = {9, 9, 9};
    const DocumentToStore documents[] = {{kStrumlineDocument, &doc}};
    ASSERT_TRUE(saveSongFile(host.song(), documents, good, &error)) << error;
    const std::vector<BYTE> bytes = fileBytes(good);
    const std::vector<BYTE> midi = exportMidiBytes(host);

    std::vector<BYTE> truncated(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
    std::vector<BYTE> brokenHeader = bytes;
    brokenHeader[0x1E] = 0x20; // a sector shift no reader takes
    // Lays down a valid root class and song stream, so that the cases built on it get past those
    // checks and fail at the documents. Used alone, it is the case with no documents storage.
    const auto withSong = [&](IStorage* root) {
        root->SetClass(kSongFileClass);
        addStream(root, u"Song", midi);
    };

    // The field says is a piece of the expected message, which ties each case to its own check
    // rather than to just any refusal.
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        const char* says;
    };
    const Case cases[] = {
        {"truncated", truncated, "damaged song file"},
        {"broken header", brokenHeader, "damaged song file"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "not a song file"},
        {"empty", {}, "not a song file"},
        {"other compound file", compoundFile([&](IStorage* root) { addStream(root, u"Song", midi); }),
         "not a LYRA song file"},
        {"no song stream", compoundFile([](IStorage* root) {
             root->SetClass(kSongFileClass);
             addStorage(root, u"Documents", GUID_NULL);
         }),
         "song stream"},
        {"song stream not MIDI", compoundFile([](IStorage* root) {
             root->SetClass(kSongFileClass);
             // Begins like a MIDI file but stops after six bytes, inside the header, so the song
             // stream is found and its parsing fails.
             addStream(root, u"Song", std::vector<BYTE>{'M', 'T', 'h', 'd', 0, 0});
             addStorage(root, u"Documents", GUID_NULL);
         }),
         "its song, byte"},
        {"no documents storage", compoundFile(withSong), "documents storage"},
        {"documents out of order", compoundFile([&](IStorage* root) {
             withSong(root);
             auto docs = addStorage(root, u"Documents", GUID_NULL);
             // The only document is named 1, with no 0 before it.
             auto d = addStorage(docs.get(), u"1", kStrumlineDocument);
             addStream(d.get(), u"Contents", std::vector<BYTE>{1});
         }),
         "numbered in order"},
        {"document without class", compoundFile([&](IStorage* root) {
             withSong(root);
             auto docs = addStorage(root, u"Documents", GUID_NULL);
             auto d = addStorage(docs.get(), u"0", GUID_NULL);
             addStream(d.get(), u"Contents", std::vector<BYTE>{1});
         }),
         "document 0 has no class"},
        {"document without contents", compoundFile([&](IStorage* root) {
             withSong(root);
             auto docs = addStorage(root, u"Documents", GUID_NULL);
             addStorage(docs.get(), u"0", kStrumlineDocument);
         }),
         "document 0 has no contents"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file("damaged.lyra");
        writeBytes(path, c.bytes);
        SeqHost other;
        buildSong(other);
        // The compound cases carry the same song that buildSong makes. Without this extra track, a
        // song replaced by mistake would look unchanged.
        other.addTrack({SEQKIND_MIDI, u"Kept", 5, 0});
        const SongSnapshot before = snapshot(other.song());
        OpenedSong opened;
        // A marker entry, so that a failed open which cleared or filled the caller's list would be
        // noticed.
        opened.documents.push_back({kOtherClass, {1}});
        EXPECT_FALSE(openSongFile(other, path, &opened, &error)) << c.name;
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << c.name << ": " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(describeDifference(snapshot(other.song()), before), "") << c.name;
        EXPECT_EQ(opened.documents.size(), 1u) << c.name << ": what the caller held is left alone";
    }
}

TEST_F(SongFiles, WhatIsNotARegularFileIsRefusedAtOnce) {
    const std::string fifo = dir.file("pipe.lyra");
    // Opening a pipe for reading normally blocks until somebody writes to it, so an open without a
    // check of the file's kind would hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        const char* says;
    };
    const Case cases[] = {
        {dir.string(), "is a folder"},
        {fifo, "not a regular file"},
        {dir.file("missing.lyra"), "No such file"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(openSongFile(host, c.path, nullptr, &error)) << c.path;
        // Removes as many characters as the path and ": " take, then puts those back in front. The
        // result equals the message only if it began with them.
        EXPECT_EQ(error, c.path + ": " + error.substr(c.path.size() + 2)) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// The real palettes, created as the host creates them, stored with the song.
class PaletteDocuments : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the libraries register themselves, so that their keys go into the
        // scratch registry.
        lyra::setRegistryFilePath(dir.file("registry.reg"));
        const char* env = std::getenv("LYRA_BIN_DIR");
        // The environment variable takes precedence over the folder compiled in, and an empty
        // value counts as unset.
        const std::string bin = env && *env ? env : LYRA_BIN_DIR;
        for (const char* file : {"libStrumline.so", "libSlurline.so"}) {
            char absolute[PATH_MAX];
            ASSERT_NE(realpath((bin + "/" + file).c_str(), absolute), nullptr) << file;
            HMODULE library = LoadLibrary(absolute);
            ASSERT_NE(library, nullptr) << file;
            // Stored before the registration is checked, because TearDown also runs after a failed
            // SetUp and must free this library too.
            libraries.push_back(library);
            auto registerServer = reinterpret_cast<DllRegisterServerFn>(GetProcAddress(library, "DllRegisterServer"));
            ASSERT_TRUE(registerServer);
            ASSERT_EQ(registerServer(), S_OK);
        }
    }
    // The test body's plug-in pointers are released by now, as the code of the libraries must
    // still be loaded when they go.
    void TearDown() override {
        for (HMODULE library : libraries)
            FreeLibrary(library);
        CoFreeUnusedLibraries();
        lyra::setRegistryFilePath("");
    }
    // Returns null when creation fails, so callers check it before use. It uses EXPECT because a
    // function returning a value cannot use ASSERT. A connected plug-in is to be disconnected by
    // the caller.
    ComPtr<ISeqPlugin> create(SeqHost& host, const CLSID& clsid) {
        ComPtr<ISeqPlugin> plugin;
        EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_ISeqPlugin, plugin.putVoid()), S_OK);
        if (plugin) {
            EXPECT_EQ(host.connect(plugin.get()), S_OK);
        }
        return plugin;
    }

    lyra::test::ScratchDir dir{"lyra-songfile-palettes"};
    std::vector<HMODULE> libraries;
};

TEST_F(PaletteDocuments, BothPalettesAreStoredWithTheSongAndLoadIntoNewDocuments) {
    const std::string path = dir.file("song.lyra");
    std::string error;
    {
        // This scope ends the first host and its plug-ins before the file is opened, so what loads
        // later comes from the file alone.
        SeqHost host;
        buildSong(host);
        ComPtr<ISeqPlugin> strum = create(host, kStrumlineDocument);
        ComPtr<ISeqPlugin> slur = create(host, kSlurlineDocument);
        ASSERT_TRUE(strum && slur);
        // DocumentToStore receives plain pointers, so these references must live until the save
        // has returned.
        auto strumPersist = strum.query<IPersistStream>();
        auto slurPersist = slur.query<IPersistStream>();
        const DocumentToStore documents[] = {{kStrumlineDocument, strumPersist.get()},
                                             {kSlurlineDocument, slurPersist.get()}};
        ASSERT_TRUE(saveSongFile(host.song(), documents, path, &error)) << error;
        host.disconnect(strum.get());
        host.disconnect(slur.get());
    }
    // Each document's state is its own compound file with the "DOCPARAMS" version word.
    const std::string tree = olefileTree(path);
    EXPECT_NE(tree.find("storage Documents/0 6BBFA6DF-8637-479C-8C39-07D2CAAADDEA"), std::string::npos) << tree;
    EXPECT_NE(tree.find("storage Documents/1 221527A8-99E3-435F-AF7F-9A60F7FBD70E"), std::string::npos) << tree;
    std::size_t versionWords = 0;
    // Each search starts one character past the last match, so the loop counts every occurrence.
    // One is expected for each palette.
    for (std::size_t at = tree.find("inner DOCPARAMS 01000000"); at != std::string::npos;
         at = tree.find("inner DOCPARAMS 01000000", at + 1))
        ++versionWords;
    EXPECT_EQ(versionWords, 2u) << tree;

    SeqHost host;
    OpenedSong opened;
    ASSERT_TRUE(openSongFile(host, path, &opened, &error)) << error;
    ASSERT_EQ(opened.documents.size(), 2u);
    for (const DocumentState& state : opened.documents) {
        // The class read from the file chooses which palette to create, as a program opening the
        // song would have to do.
        ComPtr<ISeqPlugin> plugin = create(host, state.clsid);
        ASSERT_TRUE(plugin);
        EXPECT_EQ(loadDocumentState(state, plugin.query<IPersistStream>().get()), S_OK);
        host.disconnect(plugin.get());
    }
}

} // namespace
} // namespace lyra::host::test
