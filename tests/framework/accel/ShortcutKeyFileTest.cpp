// The settings file: where it lives, what it holds byte for byte, and what
// a load makes of a missing, foreign or damaged file.

#include <gtest/gtest.h>

#include "AccelTestSupport.h"
#include "FixtureResources.h"
#include "framework/accel/AppDataPath.h"
#include "framework/accel/ShortcutKeyFile.h"
#include "platform/com/OleString.h"
#include "platform/com/storage/Storage.h"
#include "platform/win32/shell/ShellFolders.h"

using namespace accel_test;
using namespace accel_fixture;
using lyra::ComPtr;

namespace {

constexpr const char* kFile = "Fixture.stg";
// Elements inside a compound file must be opened for exclusive access, so this one mode serves the
// root, the storage and the streams alike.
constexpr DWORD kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// The archive format, spelled out independently of the code under test.
std::string archiveString(const std::string& s) { return std::string(1, static_cast<char>(s.size())) + s; }
// Low byte first: 57643 is 0xE12B and becomes 2B E1. The value must fit in 16 bits, which is why
// le32 passes its two halves separately.
std::string le16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
std::string le32(unsigned v) { return le16(v & 0xFFFF) + le16(v >> 16); }
// One command is a flags byte, key, id and name. Ctrl+Z for "&Undo" is 0B, 5A 00, 2B E1, 05 and
// the five letters. The name's length takes one byte, so names here must be short.
std::string command(unsigned flags, unsigned key, unsigned cmd, const std::string& name) {
    return std::string(1, static_cast<char>(flags)) + le16(key) + le16(cmd) + archiveString(name);
}

// Writes a compound file with the given streams ("Accel/0" -> bytes).
void writeCompoundFile(const std::filesystem::path& file,
                       const std::vector<std::pair<std::string, std::string>>& streams, bool withAccel = true) {
    std::filesystem::create_directories(file.parent_path());
    ComPtr<IStorage> root;
    // A failed ASSERT leaves just this helper, and the calling test goes on. The storage objects
    // are local, so they are released, innermost first, before the caller loads the file.
    ASSERT_EQ(StgCreateDocfile(lyra::utf8ToUtf16(file.string()).c_str(), kCreate, 0, root.put()), S_OK);
    if (!withAccel)
        return;
    ComPtr<IStorage> accel;
    ASSERT_EQ(root->CreateStorage(u"Accel", kCreate, 0, 0, accel.put()), S_OK);
    for (const auto& [name, bytes] : streams) {
        ComPtr<IStream> stream;
        ASSERT_EQ(accel->CreateStream(lyra::utf8ToUtf16(name).c_str(), kCreate, 0, 0, stream.put()), S_OK);
        ULONG written = 0;
        ASSERT_EQ(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written), S_OK);
    }
}

// The order of the members matters. home_ redirects the data folder first, the resource sets exist
// before the modules that register their addresses, and the sources need the modules' handles.
// Destruction runs backwards, so a set is unregistered before it goes away.
class ShortcutKeyFileTest : public testing::Test {
protected:
    ScratchDataHome home_;
    Resources resources_{kMenu};
    Resources later_{kMenuLater};
    ResourceModule module_{&resources_.set};
    ResourceModule laterModule_{&later_.set};
    CommandTableSource source_{module_.handle(), kStringCommands};
    CommandTableSource laterSource_{laterModule_.handle(), kStringCommands};

    std::filesystem::path settingsFile() const { return home_.settingsFolder() / kFile; }
};

// What the fixture's first run builds: menu genres, then the string genres
// in the order of the command list, with the default keys.
const char* const kFirstRun = "&Edit: &Undo=57643/0B/90 &Transpose-&Up=501/43/38 &Transpose-&Down=502/03/68\n"
                              "&Help: &About...=57664/00/0\n"
                              "Select: Focus change=202/03/9 203=203/00/0\n"
                              "Others: Up key=204/00/0 Add=200/00/0 201=201/00/0\n";

} // namespace

TEST_F(ShortcutKeyFileTest, TheSettingsFolderIsMadeFolderByFolderBelowTheLocalDataFolder) {
    CString path;
    ASSERT_TRUE(MakeAppDataPath(path, "MERIDIAN\\LYRA Common\\Strumline", CSIDL_LOCAL_APPDATA));
    // The result ends in a backslash, ready for a file name to be appended. The data folder keeps
    // its forward slashes and the added part its backslashes.
    EXPECT_EQ(path, CString(home_.data().string() + "\\MERIDIAN\\LYRA Common\\Strumline\\"));
    EXPECT_TRUE(std::filesystem::is_directory(home_.settingsFolder()));
    // Folders that exist already are fine.
    ASSERT_TRUE(MakeAppDataPath(path, "MERIDIAN\\LYRA Common\\Strumline", CSIDL_LOCAL_APPDATA));
    EXPECT_FALSE(MakeAppDataPath(path, "", CSIDL_LOCAL_APPDATA));
}

TEST_F(ShortcutKeyFileTest, AFolderThatCannotBeMadeFailsAndTheModuleFolderStandsIn) {
    // A file where the folder "LYRA Common" should go.
    std::filesystem::create_directories(home_.data() / "MERIDIAN");
    std::ofstream(home_.data() / "MERIDIAN" / "LYRA Common") << "in the way";
    CString path;
    EXPECT_FALSE(MakeAppDataPath(path, "MERIDIAN\\LYRA Common\\Strumline", CSIDL_LOCAL_APPDATA));
    // The fall-back is the module folder and the file name simply joined, so that folder has to
    // come with its closing slash.
    EXPECT_EQ(ShortcutKeyFilePath(kFile, home_.moduleFolder()), home_.moduleFolder() + kFile);

    // So do a data folder that cannot be made and one without a usable path.
    setenv("XDG_DATA_HOME", (home_.data() / "MERIDIAN" / "LYRA Common" / "below a file").c_str(), 1);
    // The setenv above needs no undoing here, since the destructor of home_ puts back the value
    // from before the test.
    EXPECT_EQ(ShortcutKeyFilePath(kFile, home_.moduleFolder()), home_.moduleFolder() + kFile);
}

TEST_F(ShortcutKeyFileTest, AFirstRunGathersEveryCommandWithTheDefaultKeys) {
    CAccelTable table;
    // False does not mean an empty table: with no file to read, the table is filled from the
    // resources and the default keys.
    EXPECT_FALSE(LoadShortcutKeys(table, source_, kFile, home_.moduleFolder()));
    EXPECT_EQ(describe(table.GetGenres()), kFirstRun);
    // Of the five defaults, F2 belongs to id 999, which no command has, so four remain.
    EXPECT_EQ(acceleratorsOf(table.GetAccelerators()).size(), 4u);
    // The default for 501 has the flags 0x03, but the table holds 0x43. The added bit marks the
    // gray arrow, so the text is "Up" and not the name of a keypad key.
    EXPECT_EQ(table.GetKeyText(501), "Up");
    EXPECT_FALSE(std::filesystem::exists(settingsFile())); // loading writes nothing
}

TEST_F(ShortcutKeyFileTest, SavingWritesOneStreamPerGenreInTheArchiveFormat) {
    CAccelTable table;
    LoadShortcutKeys(table, source_, kFile, home_.moduleFolder());
    ASSERT_TRUE(SaveShortcutKeys(table, kFile, home_.moduleFolder()));

    // A stream holds the genre's name, a 32-bit count and then the commands. Commands without a
    // key are stored too, with zero flags and key, so that the list comes back complete.
    const std::string genres[] = {
        archiveString("&Edit") + le32(3) + command(0x0B, 'Z', 57643, "&Undo") +
            command(0x43, 0x26, 501, "&Transpose-&Up") + command(0x03, 'D', 502, "&Transpose-&Down"),
        archiveString("&Help") + le32(1) + command(0, 0, 57664, "&About..."),
        archiveString("Select") + le32(2) + command(0x03, 0x09, 202, "Focus change") + command(0, 0, 203, "203"),
        archiveString("Others") + le32(3) + command(0, 0, 204, "Up key") + command(0, 0, 200, "Add") +
            command(0, 0, 201, "201"),
    };
    std::string expected;
    // A stream is named by its genre's position in the list, so the order of the genres is part of
    // the file.
    for (int i = 0; i < 4; ++i)
        expected += "Accel/" + std::to_string(i) + "\t" + hex(genres[i]) + "\n";
    // The file is read back by python3-olefile, so a mistake shared by the project's own storage
    // writer and reader would still show.
    EXPECT_EQ(olefileStreams(settingsFile()), expected);

    const RunResult cat = run(std::string(LYRA_BIN_DIR) + "/lyra-storage cat " + quoted(settingsFile()) + " Accel/2");
    EXPECT_EQ(cat.status, 0);
    EXPECT_EQ(hex(cat.output), hex(genres[2]));
}

TEST_F(ShortcutKeyFileTest, SavedKeysComeBackAndFollowTheirMenuTexts) {
    {
        CAccelTable table;
        LoadShortcutKeys(table, source_, kFile, home_.moduleFolder());
        // Keys are edited on a copy of the genres, which TakeGenresFrom then puts into the table.
        // "&About..." has no default key, so the F1 found later can only come from the file.
        CAccelGenreList edited;
        table.CopyGenresTo(edited);
        findCommand(edited, 57664)->m_key = VK_F1;
        findCommand(edited, 57664)->m_fVirt = kKey;
        table.TakeGenresFrom(edited);
        ASSERT_TRUE(SaveShortcutKeys(table, kFile, home_.moduleFolder()));
    }
    CAccelTable same;
    EXPECT_TRUE(LoadShortcutKeys(same, source_, kFile, home_.moduleFolder()));
    EXPECT_EQ(same.GetKeyText(57664), "F1");
    EXPECT_EQ(same.GetKeyText(57643), "Ctrl+Z");

    // After an update of the menu: "&Up" and "&About..." changed their texts
    // and are gone with their keys, the new texts come in without keys;
    // "&Down" kept its key D under its new id. No defaults are applied to a
    // file read whole.
    CAccelTable later;
    EXPECT_TRUE(LoadShortcutKeys(later, laterSource_, kFile, home_.moduleFolder()));
    // Stored commands are matched by name, not by id: "&Transpose-&Down" keeps D although its id
    // went from 502 to 512. New texts follow the kept ones, so "Octave &Up" comes last. The stored
    // "&Help" also matches "&HELP" and keeps its spelling.
    EXPECT_EQ(describe(later.GetGenres()),
              "&Edit: &Undo=57643/0B/90 &Transpose-&Down=512/03/68 &Transpose-Octave &Up=501/00/0\n"
              "&Help: &About Fixture...=57664/00/0\n"
              "Select: Focus change=202/03/9 203=203/00/0\n"
              "Others: Up key=204/00/0 Add=200/00/0 201=201/00/0\n");
    EXPECT_EQ(later.GetKeyText(512), "D");
    // The defaults do have an Up key for 501, so the empty text shows that they were left out.
    EXPECT_EQ(later.GetKeyText(501), "");
    EXPECT_EQ(later.GetKeyText(57664), "");
}

TEST_F(ShortcutKeyFileTest, AMissingStreamEndsTheLoadAndTheDefaultsAreLaidOverWhatWasRead) {
    const std::string mine = archiveString("Mine") + le32(2) + command(kKey, 'Q', 57643, "my undo") +
                             command(kKey, 'W', 7000, "stored only");
    const std::string lost = archiveString("Lost") + le32(0);
    // Streams are read by rising number, and with "1" absent "Lost" in stream "2" is not reached.
    writeCompoundFile(settingsFile(), {{"0", mine}, {"2", lost}});

    CAccelTable table;
    EXPECT_FALSE(LoadShortcutKeys(table, source_, kFile, home_.moduleFolder()));
    const std::string genres = describe(table.GetGenres());
    // The stored Q (81) for 57643 gives way to the default Ctrl+Z, 0B/90. Id 7000 has no default
    // and keeps its W, 87.
    EXPECT_EQ(genres.substr(0, genres.find('\n') + 1), "Mine: my undo=57643/0B/90 stored only=7000/03/87\n");
    // The commands from the resources are still gathered behind the stored genre, so 57643 is
    // listed twice, under "Mine" and under "&Edit".
    EXPECT_EQ(genres.substr(genres.find('\n') + 1), kFirstRun);
}

TEST_F(ShortcutKeyFileTest, AnUnreadableFileGivesTheFirstRunTable) {
    const std::string good = archiveString("Mine") + le32(1) + command(kKey, 'Q', 7000, "stored");
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
    };
    const Case cases[] = {
        {"not a compound file",
         [](const std::filesystem::path& f) {
             std::filesystem::create_directories(f.parent_path());
             std::ofstream(f) << "plain text, no storage";
         }},
        {"no Accel storage", [](const std::filesystem::path& f) { writeCompoundFile(f, {}, false); }},
        {"Accel without streams", [](const std::filesystem::path& f) { writeCompoundFile(f, {}); }},
        {"a truncated genre",
         [&](const std::filesystem::path& f) {
             // Twelve bytes are five for "Mine" with its length, four for the count, one for the
             // flags and two for the key. The stream ends just before the command's id.
             writeCompoundFile(f, {{"0", good.substr(0, 12)}});
         }},
        {"a bad second genre",
         [&](const std::filesystem::path& f) {
             // The single byte announces a name of five characters, and none follow.
             writeCompoundFile(f, {{"0", good}, {"1", "\x05"}});
         }},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(settingsFile());
        c.make(settingsFile());
        CAccelTable table;
        EXPECT_FALSE(LoadShortcutKeys(table, source_, kFile, home_.moduleFolder())) << c.what;
        std::string genres = describe(table.GetGenres());
        // A whole first genre read before the failure stays in front.
        const std::string kept = "Mine: stored=7000/03/81\n";
        // The stored genre is cut off where it is present, so that one comparison serves all the
        // cases. Id 7000 has no default key, so its Q, 81, is unchanged.
        if (genres.starts_with(kept))
            genres = genres.substr(kept.size());
        EXPECT_EQ(genres, kFirstRun) << c.what;
    }
}

TEST_F(ShortcutKeyFileTest, WithoutTheMenuResourceNothingIsGathered) {
    // The strings and default keys are still there, so the empty table shows that without the menu
    // not even the string commands are gathered.
    const lyra::ResourceSet noMenu{kStrings, {}, resources_.accelerators};
    ResourceModule bare(&noMenu);
    CAccelTable table;
    LoadShortcutKeys(table, {bare.handle(), kStringCommands}, kFile, home_.moduleFolder());
    EXPECT_TRUE(table.GetGenres().IsEmpty());
    EXPECT_EQ(table.GetAccelerators(), nullptr);
}

TEST_F(ShortcutKeyFileTest, ASaveThatCannotCreateTheFileFailsQuietly) {
    // Neither the data folder nor the module folder can hold the file.
    std::ofstream(home_.dir() / "blocker") << "x";
    // Both places for the file now lie below "blocker", which is a regular file, so neither folder
    // can exist.
    setenv("XDG_DATA_HOME", (home_.dir() / "blocker" / "data").c_str(), 1);
    CAccelTable table;
    LoadShortcutKeys(table, source_, kFile, CString((home_.dir() / "blocker").string() + "/"));
    EXPECT_FALSE(SaveShortcutKeys(table, kFile, CString((home_.dir() / "blocker").string() + "/")));
    EXPECT_NE(table.GetAccelerators(), nullptr); // the keys stay in effect
}
