// The two plug-in libraries as the host and lyra-regsvr see them: loaded by
// path, through their four exported functions.

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "RegistryFixture.h"
#include "core/host/SeqInterfaces.h"
#include "platform/com/Activation.h"
#include "platform/com/PropertyPages.h"
#include "platform/com/TaskMemory.h"
#include "platform/win32/Module.h"
#include "platform/win32/resource/Resources.h"

namespace {

// What one plug-in library is expected to export and register; each test runs once for each row of
// the table below. The class ids are text in upper case with braces because they are compared
// directly with registry key names.
struct Library {
    const char* file;
    const char* documentClsid;
    const char* pageClsid;
    const char* title;
    const char* pageName;
    UINT otherStringId; // a string of the plug-in's own table besides 1
    const char* otherString;
};

const Library kLibraries[] = {
    {"libStrumline.so", "{6BBFA6DF-8637-479C-8C39-07D2CAAADDEA}", "{473E852E-60FE-481E-88EC-7855D193E056}", "Strumline",
     "Strumline Property Page", 57668, "イベント挿入"},
    {"libSlurline.so", "{221527A8-99E3-435F-AF7F-9A60F7FBD70E}", "{EF9BF860-FAE7-49DE-968B-185517191FFA}", "Slurline",
     "Slurline Property Page", 1592, "Insert Pitch Bend"},
};

// The environment variable wins over the folder compiled in; a variable that is set but empty
// counts as not set.
std::string BinDir() {
    const char* env = std::getenv("LYRA_BIN_DIR");
    return env && *env ? env : LYRA_BIN_DIR;
}

// A text that does not parse is recorded as a test failure, but the caller still gets a value and
// runs on.
CLSID Clsid(const char* text) {
    CLSID clsid{};
    EXPECT_TRUE(lyra::guidFromString(text, &clsid)) << text;
    return clsid;
}

// Loads the library under test by path and holds its four entry points, together with the registry
// keys its registration is expected to write.
class PluginLibraryTest : public RegistryFixture, public testing::WithParamInterface<Library> {
protected:
    void SetUp() override {
        // The registry must point at the test's own file before the library is loaded or registers
        // anything.
        RegistryFixture::SetUp();
        path = BinDir() + "/" + GetParam().file;
        char absolute[4096];
        // Registration writes the library's path into the registry and the tests compare it as
        // text, so links and relative parts are resolved first.
        ASSERT_NE(realpath(path.c_str(), absolute), nullptr) << path;
        path = absolute;
        module = LoadLibrary(path.c_str());
        ASSERT_NE(module, nullptr) << path;
        registerServer = reinterpret_cast<DllRegisterServerFn>(GetProcAddress(module, "DllRegisterServer"));
        unregisterServer = reinterpret_cast<DllUnregisterServerFn>(GetProcAddress(module, "DllUnregisterServer"));
        getClassObject = reinterpret_cast<DllGetClassObjectFn>(GetProcAddress(module, "DllGetClassObject"));
        canUnloadNow = reinterpret_cast<DllCanUnloadNowFn>(GetProcAddress(module, "DllCanUnloadNow"));
        // Stops here if an export is missing, so no test calls through a null pointer.
        ASSERT_TRUE(registerServer && unregisterServer && getClassObject && canUnloadNow);
        documentKey = std::string("CLSID\\") + GetParam().documentClsid;
        pageKey = std::string("CLSID\\") + GetParam().pageClsid;
        pluginKey = std::string("Software\\Meridian\\LYRA\\Plugins\\") + GetParam().documentClsid;
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion in SetUp, when the library may not have been
        // loaded. The entry points are not valid after FreeLibrary.
        if (module)
            FreeLibrary(module);
        RegistryFixture::TearDown();
    }

    std::string path;
    HMODULE module = nullptr;
    DllRegisterServerFn registerServer = nullptr;
    DllUnregisterServerFn unregisterServer = nullptr;
    DllGetClassObjectFn getClassObject = nullptr;
    DllCanUnloadNowFn canUnloadNow = nullptr;
    std::string documentKey, pageKey, pluginKey;
};

} // namespace

TEST_P(PluginLibraryTest, ExportsOnlyTheFourEntryPoints) {
    // Everything else is local to the library: the class library's and the
    // core's symbols of one plug-in never meet the other's.
    EXPECT_EQ(GetProcAddress(module, "AfxGetStaticModuleState"), nullptr);
    // C++ functions are looked up by their mangled names: here the same function as above with its
    // C++ linkage name, and below a member of CPluginApp.
    EXPECT_EQ(GetProcAddress(module, "_Z23AfxGetStaticModuleStatev"), nullptr);
    EXPECT_EQ(GetProcAddress(module, "_ZN10CPluginApp12InitInstanceEv"), nullptr);
}

TEST_P(PluginLibraryTest, TheLibraryRegisteredItsStringTable) {
    const lyra::Language english = lyra::Language::English;
    // The table's texts are those for an English user, so the language is fixed for the comparison
    // and released at the end for the tests that follow. Strumline's second string is Japanese
    // even so.
    lyra::setUserLanguageOverride(&english);
    char text[256];
    EXPECT_GT(LoadString(module, 1, text, sizeof text), 0);
    EXPECT_STREQ(text, GetParam().title);
    EXPECT_GT(LoadString(module, GetParam().otherStringId, text, sizeof text), 0);
    EXPECT_STREQ(text, GetParam().otherString);
    lyra::setUserLanguageOverride(nullptr);
}

TEST_P(PluginLibraryTest, RegistrationWritesExactlyTheClassTreesAndThePluginKey) {
    ASSERT_EQ(registerServer(), S_OK);
    const Library& lib = GetParam();

    // The whole set is compared, not just membership, so one class too many fails as surely as one
    // too few. This relies on the registry file starting out empty.
    EXPECT_EQ(SubKeys(HKEY_CLASSES_ROOT, "CLSID"), (std::set<std::string>{lib.documentClsid, lib.pageClsid}));
    // No value name is given, so this reads the key's default value.
    EXPECT_EQ(String(HKEY_CLASSES_ROOT, documentKey), lib.title);
    EXPECT_EQ(SubKeys(HKEY_CLASSES_ROOT, documentKey), (std::set<std::string>{"DefaultIcon", "InprocServer32"}));
    EXPECT_EQ(String(HKEY_CLASSES_ROOT, documentKey + "\\InprocServer32"), path);
    EXPECT_EQ(String(HKEY_CLASSES_ROOT, documentKey + "\\InprocServer32", "ThreadingModel"), "Both");
    EXPECT_EQ(String(HKEY_CLASSES_ROOT, documentKey + "\\DefaultIcon"), path + ",0");

    EXPECT_EQ(String(HKEY_CLASSES_ROOT, pageKey), lib.pageName);
    EXPECT_EQ(SubKeys(HKEY_CLASSES_ROOT, pageKey), (std::set<std::string>{"InprocServer32"}));
    EXPECT_EQ(String(HKEY_CLASSES_ROOT, pageKey + "\\InprocServer32"), path);
    EXPECT_EQ(String(HKEY_CLASSES_ROOT, pageKey + "\\InprocServer32", "ThreadingModel"), "Apartment");

    EXPECT_EQ(SubKeys(HKEY_LOCAL_MACHINE, "Software\\Meridian\\LYRA\\Plugins"),
              (std::set<std::string>{lib.documentClsid}));
    // A missing value would read as 0xDEADBEEF, which matches neither expected number, so these
    // two checks also prove that the key is there.
    EXPECT_EQ(Dword(HKEY_LOCAL_MACHINE, pluginKey, "Type"), 82u);
    EXPECT_EQ(Dword(HKEY_LOCAL_MACHINE, pluginKey, "NativeType"), 0x80000001u);
    // SubKeys answers an empty set for a missing key too; the two values read above rule that out.
    EXPECT_TRUE(SubKeys(HKEY_LOCAL_MACHINE, pluginKey).empty());
    // Nothing else anywhere: no profile, no other hive entries.
    EXPECT_TRUE(SubKeys(HKEY_CURRENT_USER, "").empty());
}

TEST_P(PluginLibraryTest, RegisteringTwiceLeavesTheSameEntries) {
    ASSERT_EQ(registerServer(), S_OK);
    // Comparing the full dump catches added keys as well as changed values.
    const std::string once = lyra::registryDump();
    ASSERT_EQ(registerServer(), S_OK);
    EXPECT_EQ(lyra::registryDump(), once);
}

TEST_P(PluginLibraryTest, UnregisteringRemovesEveryTreeEvenWithSubKeys) {
    ASSERT_EQ(registerServer(), S_OK);
    HKEY extra = nullptr;
    // Creates both levels, Extra and Deeper, so the plug-in key can only go if its subkeys are
    // removed with it.
    ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, (pluginKey + "\\Extra\\Deeper").c_str(), &extra), ERROR_SUCCESS);
    RegCloseKey(extra);
    ASSERT_EQ(unregisterServer(), S_OK);
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, pluginKey));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, documentKey));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, pageKey));
    // The parents stay: other plug-ins register there too.
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, "Software\\Meridian\\LYRA\\Plugins"));
}

TEST_P(PluginLibraryTest, UnregisteringWithoutThePluginKeyFailsAtOnceAndKeepsTheClasses) {
    ASSERT_EQ(registerServer(), S_OK);
    // Only the plug-in key goes; both class trees remain in place for the checks below.
    ASSERT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, pluginKey.c_str()), ERROR_SUCCESS);
    // The plug-in key is dealt with before the class trees, and an error there ends the call, so
    // the classes are still whole afterwards.
    EXPECT_EQ(unregisterServer(), SELFREG_E_CLASS);
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, documentKey + "\\InprocServer32"));
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, pageKey + "\\InprocServer32"));
}

// How many times the registry file was replaced while the counter lived: a
// registration killed part-way can only leave a registry from before or
// after a replacement.
class RegistryReplacements {
public:
    // Watches the folder rather than the file: replacing a file by a rename puts a new file under
    // the name, and a watch on the old file would not follow it. IN_MOVED_TO reports the name that
    // a rename arrives at. Replacements before this point are not counted.
    explicit RegistryReplacements(const std::filesystem::path& file)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), name_(file.filename().string()) {
        inotify_add_watch(fd_, file.parent_path().c_str(), IN_MOVED_TO);
    }
    // Closing the descriptor drops the watch with it.
    ~RegistryReplacements() { close(fd_); }
    // The object owns its descriptor; a copy would close it a second time.
    RegistryReplacements(const RegistryReplacements&) = delete;
    RegistryReplacements& operator=(const RegistryReplacements&) = delete;
    // Reads the events waiting now and adds them to a running total, so a second call answers the
    // earlier replacements too.
    int count() {
        // The buffer is read as inotify_event records, so it needs their alignment.
        alignas(inotify_event) char buffer[4096];
        ssize_t n;
        // The descriptor does not block: once no events wait, read answers -1 and the loop ends
        // instead of hanging.
        while ((n = read(fd_, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // Other files in the folder are skipped. An event without a name has len 0 and its
                // name is not looked at; otherwise the comparison adds 0 or 1.
                count_ += event->len && name_ == event->name;
                // Records vary in length. The header takes 16 bytes, and a 12-letter name such as
                // registry.reg is padded with zeros to 16, so the next record starts 32 bytes on.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return count_;
    }

private:
    int fd_;
    std::string name_;
    int count_ = 0;
};

TEST_P(PluginLibraryTest, RegistrationAndUnregistrationEachReplaceTheRegistryFileOnce) {
    {
        // The inner block ends this counter before the next one starts, so each half of the test
        // counts from zero.
        RegistryReplacements replacements(registryPath);
        ASSERT_EQ(registerServer(), S_OK);
        // Registration writes several keys and values, yet they must reach the file together in
        // one replacement.
        EXPECT_EQ(replacements.count(), 1);
    }
    RegistryReplacements replacements(registryPath);
    ASSERT_EQ(unregisterServer(), S_OK);
    EXPECT_EQ(replacements.count(), 1);
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, documentKey));
}

TEST_P(PluginLibraryTest, AnUnknownClassIsNotAvailable) {
    // Starts as a non-null value, so the null check below proves that the failing call clears the
    // pointer itself.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(getClassObject(lyra::guid("{00000000-1111-2222-3333-444444444444}"), IID_IClassFactory, &object),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    // The other plug-in's classes are unknown here too.
    const Library& other = std::string(GetParam().file) == kLibraries[0].file ? kLibraries[1] : kLibraries[0];
    EXPECT_EQ(getClassObject(Clsid(other.documentClsid), IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
}

TEST_P(PluginLibraryTest, CannotUnloadWhileAnObjectOrALockLives) {
    IClassFactory* factory = nullptr;
    ASSERT_EQ(getClassObject(Clsid(GetParam().documentClsid), IID_IClassFactory, reinterpret_cast<void**>(&factory)),
              S_OK);
    // A class factory the caller still holds does not keep the library loaded; only created
    // objects and locks do.
    EXPECT_EQ(canUnloadNow(), S_OK);

    IUnknown* document = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&document)), S_OK);
    // One living document is enough for S_FALSE, and its last Release turns the answer back at
    // once.
    EXPECT_EQ(canUnloadNow(), S_FALSE);
    document->Release();
    EXPECT_EQ(canUnloadNow(), S_OK);

    IClassFactory* pageFactory = nullptr;
    ASSERT_EQ(getClassObject(Clsid(GetParam().pageClsid), IID_IClassFactory, reinterpret_cast<void**>(&pageFactory)),
              S_OK);
    IUnknown* page = nullptr;
    ASSERT_EQ(pageFactory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&page)), S_OK);
    // Page objects keep the library in use just as documents do.
    EXPECT_EQ(canUnloadNow(), S_FALSE);
    page->Release();
    EXPECT_EQ(canUnloadNow(), S_OK);
    pageFactory->Release();

    // A lock holds the library without any object alive, so each LockServer(TRUE) needs its
    // LockServer(FALSE).
    ASSERT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(canUnloadNow(), S_FALSE);
    ASSERT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(canUnloadNow(), S_OK);
    factory->Release();
}

TEST_P(PluginLibraryTest, CoCreateInstanceFindsTheRegisteredLibraryAndItsDocument) {
    const CLSID documentClsid = Clsid(GetParam().documentClsid);
    void* none = nullptr;
    // Before registration the class id leads nowhere, although the library is already loaded in
    // this process.
    EXPECT_EQ(CoCreateInstance(documentClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &none), REGDB_E_CLASSNOTREG);
    ASSERT_EQ(registerServer(), S_OK);

    ISpecifyPropertyPages* pages = nullptr;
    ASSERT_EQ(CoCreateInstance(documentClsid, nullptr, CLSCTX_INPROC_SERVER, IID_ISpecifyPropertyPages,
                               reinterpret_cast<void**>(&pages)),
              S_OK);
    ISeqPlugin* plugin = nullptr;
    // Does not stop the test on failure, so the rest still runs and pages is released; hence the
    // null check before plugin is released.
    EXPECT_EQ(pages->QueryInterface(IID_ISeqPlugin, reinterpret_cast<void**>(&plugin)), S_OK);
    if (plugin)
        plugin->Release();
    // The document names its own library's page class.
    CAUUID uuids{};
    ASSERT_EQ(pages->GetPages(&uuids), S_OK);
    ASSERT_EQ(uuids.cElems, 1u);
    EXPECT_EQ(lyra::guidToString(uuids.pElems[0]), GetParam().pageClsid);
    // GetPages allocates the array and the caller has to free it.
    CoTaskMemFree(uuids.pElems);
    pages->Release();

    IUnknown* page = nullptr;
    EXPECT_EQ(CoCreateInstance(Clsid(GetParam().pageClsid), nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&page)),
              S_OK);
    if (page)
        page->Release();
    // COM loaded the same file, so the entry point found in SetUp speaks for the same library
    // instance: S_OK shows that no object made here is left over.
    EXPECT_EQ(canUnloadNow(), S_OK);
}

// The title becomes the last part of each test's name, so titles must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(BothPlugins, PluginLibraryTest, testing::ValuesIn(kLibraries),
                         [](const testing::TestParamInfo<Library>& info) { return std::string(info.param.title); });
