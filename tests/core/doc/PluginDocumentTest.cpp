// Both plug-ins' documents as the host gets them: registered by their
// libraries, created by CoCreateInstance, connected to the stand-in host,
// used through the page's way in (IPluginDocAccess) and stored through
// IPersistStream.

#include <cstdlib>
#include <string>

#include "bend/doc/CStrumlineDoc.h"
#include "chord/doc/CStrumlineDoc.h"
#include "core/access/EventRecord.h"
#include "core/doc/CEditGroup.h"
#include "core/doc/CReadLock.h"
#include "core/doc/DocHostFixture.h"
#include "core/doc/PersistSupport.h"
#include "platform/com/Activation.h"
#include "platform/registry/Registry.h"
#include "platform/win32/Module.h"
#include "support/ScratchDir.h"

namespace lyra::doctest {
namespace {

struct Plugin {
    const char* file;
    CLSID document;
    // Each plug-in has its own IID for the page's access, but the pointer it yields is used as an
    // IPluginDocAccess either way.
    const IID* access;
    // The library's document as the page sees it.
    COMPSDoc* (*fromAccess)(void*);
};

// Both classes are called CStrumlineDoc, in different namespaces. GetDocument hands out a void
// pointer, so it has to be cast to the exact class first and only then converted to COMPSDoc*; a
// direct cast would skip any adjustment to the base's address.
const Plugin kPlugins[] = {
    {"libStrumline.so", strumline::CLSID_Document, &IID_IPluginDocAccessChord,
     [](void* p) -> COMPSDoc* { return static_cast<strumline::CStrumlineDoc*>(p); }},
    {"libSlurline.so", slurline::CLSID_Document, &IID_IPluginDocAccessBend,
     [](void* p) -> COMPSDoc* { return static_cast<slurline::CStrumlineDoc*>(p); }},
};

// LYRA_BIN_DIR from the environment wins; when it is unset or empty, the path compiled in under
// the same name is used.
std::string binDir() {
    const char* env = std::getenv("LYRA_BIN_DIR");
    return env && *env ? env : LYRA_BIN_DIR;
}

class PluginDocument : public ::testing::TestWithParam<Plugin> {
protected:
    // The registry file has to be set before DllRegisterServer runs, so that the class is
    // registered in the scratch directory, where CoCreateInstance then finds it.
    void SetUp() override {
        lyra::setRegistryFilePath(dir + "/registry.reg");
        char absolute[4096];
        const std::string path = binDir() + "/" + GetParam().file;
        ASSERT_NE(realpath(path.c_str(), absolute), nullptr) << path;
        library = LoadLibrary(absolute);
        ASSERT_NE(library, nullptr);
        auto registerServer = reinterpret_cast<DllRegisterServerFn>(GetProcAddress(library, "DllRegisterServer"));
        canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(GetProcAddress(library, "DllCanUnloadNow"));
        ASSERT_TRUE(registerServer && canUnloadNow);
        ASSERT_EQ(registerServer(), S_OK);
    }
    void TearDown() override {
        // TearDown runs even when SetUp stopped early, so library may still be null.
        if (library)
            FreeLibrary(library);
        CoFreeUnusedLibraries();
        lyra::setRegistryFilePath("");
    }

    lyra::test::ScratchDir scratch{"lyra-docs"};
    const std::string dir = scratch.string();
    HMODULE library = nullptr;
    DllCanUnloadNowFn canUnloadNow = nullptr;
};

TEST_P(PluginDocument, IsCreatedConnectedUsedAndStored) {
    host::SeqHost host;
    const DWORD track = host.addTrack({SEQKIND_MIDI, u"Lead", 0, 0});
    const DWORD block = host.addBlock(track, {SEQKIND_MIDI, 480, 4320, u""});
    const DWORD existing = host.addEvent(track, block, host::EventDesc::note(0, 62, 90, 240, 0));
    // Taken once the song is filled, so that setting it up does not count in the comparison at the
    // end.
    const auto before = host.counters();
    {
        ComPtr<ISeqPlugin> plugin;
        ASSERT_EQ(
            CoCreateInstance(GetParam().document, nullptr, CLSCTX_INPROC_SERVER, IID_ISeqPlugin, plugin.putVoid()),
            S_OK);
        EXPECT_EQ(canUnloadNow(), S_FALSE) << "a live document keeps its library";
        DWORD caps = 0;
        ASSERT_EQ(host.connect(plugin.get(), &caps), S_OK);
        EXPECT_EQ(caps, 0x11u);

        ComPtr<IPluginDocAccess> access;
        ASSERT_EQ(plugin->QueryInterface(*GetParam().access, access.putVoid()), S_OK);
        void* raw = nullptr;
        ASSERT_EQ(access->GetDocument(&raw), S_OK);
        COMPSDoc* doc = GetParam().fromAccess(raw);

        {
            CReadLock lock(doc);
            ASSERT_TRUE(lock.IsLocked());
            DWORD found = 0, cursor = 0;
            SEQTRACK t{};
            // The walk finds another track first; the one added above comes second. Each find
            // fills in a name that the caller frees, so t is released before the next find
            // overwrites it.
            ASSERT_TRUE(doc->FindFirstTrack(&found, &t, &cursor, SEQMASK_OBJECTS));
            lyra::freeTrackName(t);
            ASSERT_TRUE(doc->FindNextTrack(&found, &t, &cursor, SEQMASK_OBJECTS));
            EXPECT_EQ(found, track);
            EXPECT_EQ(lyra::oleToUtf8(t.name), "Lead");
            lyra::freeTrackName(t);
            SEQEVENT e{};
            ASSERT_TRUE(doc->ReadEvent(track, block, existing, &e, SEQMASK_EVENTS));
            EXPECT_EQ(e.u44.bytes.key, 62);
        }
        {
            // The three edits share one group, whose name is the host's undo name after the scope
            // has closed it.
            CEditGroup group(doc, "Enter");
            ASSERT_TRUE(doc->IsEditing());
            SEQEVENT note{};
            note.kind = SEQEV_NOTE;
            note.time = 960;
            note.u40.duration = 120;
            note.u44.bytes = {64, 100, 64};
            DWORD added = 0;
            ASSERT_TRUE(doc->AddEvent(track, block, &note, &added, TRUE));
            note.u44.bytes.key = 65;
            // The id is passed by address, and the read below uses whatever value the write leaves
            // in it.
            ASSERT_TRUE(doc->WriteEvent(track, block, &added, &note, SEQFIELD_ALL, TRUE));
            ASSERT_TRUE(doc->RemoveEvent(track, block, existing));
            SEQEVENT back{};
            ASSERT_TRUE(doc->ReadEvent(track, block, added, &back, SEQMASK_EVENTS));
            // Written with time 960, read back as 480: that is 960 less the 480 the block was
            // added with.
            EXPECT_EQ(back.time, 480);
            EXPECT_EQ(back.u44.bytes.key, 65);
        }
        EXPECT_EQ(host.undoName(false), std::optional<std::u16string>(u"Enter"));

        ComPtr<IPersistStream> persist;
        ASSERT_EQ(plugin->QueryInterface(IID_IPersistStream, persist.putVoid()), S_OK);
        ComPtr<IStream> stream = newGlobalStream();
        ASSERT_EQ(persist->Save(stream.get(), TRUE), S_OK);
        EXPECT_EQ(olefileListing(streamMemory(stream.get()), "plugin"), "DOCPARAMS 2 4\n01000000\n");
        ASSERT_EQ(persist->Load(stream.get()), S_OK);
        CLSID clsid{};
        ASSERT_EQ(persist->GetClassID(&clsid), S_OK);
        EXPECT_EQ(clsid, GetParam().document);

        // Disconnecting and the end of this scope both come before the next check, as a document
        // still referenced would keep its library loaded.
        ASSERT_EQ(host.disconnect(plugin.get()), S_OK);
    }
    EXPECT_EQ(canUnloadNow(), S_OK) << "the last release deleted the document";
    const auto after = host.counters();
    EXPECT_EQ(after.liveObjectReferences, before.liveObjectReferences);
    EXPECT_EQ(after.readLocks, 0);
    EXPECT_EQ(after.openEditGroups, 0);
}

INSTANTIATE_TEST_SUITE_P(BothPlugins, PluginDocument, ::testing::ValuesIn(kPlugins), [](const auto& info) {
    const std::string file = info.param.file; // lib<Name>.so
    // libStrumline.so has its dot at index 12, so 12 - 3 = 9 characters from index 3 give
    // Strumline. The dot has to go because GoogleTest allows only letters, digits and underscores
    // in the name.
    return file.substr(3, file.find('.') - 3);
});

} // namespace
} // namespace lyra::doctest
