/*
 * Exercises the registry calls against a registry kept in a file: creating, opening and deleting
 * keys, access rights, values, enumeration and writers on several threads. The test classes derive
 * from RegistryFixture, so a handle left open fails the test in TearDown. Tests therefore keep
 * keys in ScopedKey locals, which close when the body ends, or close them by hand. Results are
 * checked through return codes, by reading back through another handle, or by comparing the text
 * of registryDump.
 */
#include <cstring>
#include <thread>
#include <vector>

#include "platform/registry/RegistryFixture.h"

using namespace lyra::test;

namespace {

class RegistryKeys : public RegistryFixture {};

TEST_F(RegistryKeys, CreateMakesEveryMissingKeyAndReportsWhetherTheLastWasNew) {
    ScopedKey key;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\Meridian\\LYRA\\Plugins", 0, nullptr,
                             REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, key.out(), &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    // No call named this key alone, so opening it shows that the create above made the parents
    // too.
    ScopedKey middle;
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Meridian", 0, KEY_READ, middle.out()), ERROR_SUCCESS);

    // The same path a second time must find the key, and disposition has to change from the value
    // left by the first call.
    ScopedKey again;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\Meridian\\LYRA\\Plugins", 0, nullptr, 0, KEY_ALL_ACCESS,
                             nullptr, again.out(), &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
}

TEST_F(RegistryKeys, NamesMatchWithoutCaseAndKeepTheCaseFirstWritten) {
    ScopedKey key;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\MERIDIAN\\LYRA", key.out()), ERROR_SUCCESS);
    ASSERT_EQ(setDword(key, "Type", 82), ERROR_SUCCESS);
    ScopedKey other;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "SOFTWARE\\meridian\\Lyra", other.out()), ERROR_SUCCESS);
    // Same key and same value under other spellings, so this replaces 82 instead of adding a
    // second value.
    ASSERT_EQ(setDword(other, "TYPE", 83), ERROR_SUCCESS);

    EXPECT_EQ(queryDword(HKEY_CURRENT_USER, "software\\Meridian\\lyra", "type"), 83u);
    const std::string dump = lyra::registryDump();
    // 83 is 0x53. The line carries the new data under the first spelling of both the key and the
    // value name.
    EXPECT_NE(dump.find("[HKEY_CURRENT_USER\\Software\\MERIDIAN\\LYRA]\n\"Type\"=dword:00000053\n"), std::string::npos)
        << dump;
    // find is case-sensitive, so this catches the second spelling wherever it might have been
    // stored.
    EXPECT_EQ(dump.find("SOFTWARE"), std::string::npos) << dump;
}

TEST_F(RegistryKeys, OpeningAMissingKeyFailsAndCreatesNothing) {
    ScopedKey key;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "CLSID\\{00000000-0000-0000-0000-000000000000}", 0, KEY_READ, key.out()),
              ERROR_FILE_NOT_FOUND);
    // A failed open leaves the slot null, so the ScopedKey destructor has nothing to close.
    EXPECT_EQ(key.h, nullptr);
    // The parent is missing as well: the failed open did not create the first part of the path on
    // its way.
    ScopedKey clsid;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_READ, clsid.out()), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryKeys, MalformedPathsAndHandlesAreRefused) {
    ScopedKey key;
    // A leading or doubled separator leaves an empty name in the path. Each of these calls fails,
    // so key stays null and its slot can be passed again.
    for (const char* path : {"\\Software", "Software\\\\Meridian", "\\"})
        EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, path, key.out()), ERROR_INVALID_PARAMETER) << path;
    // The longest key name accepted is 255 characters, and one more is refused.
    EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, std::string(256, 'k').c_str(), key.out()), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, std::string(255, 'k').c_str(), key.out()), ERROR_SUCCESS);
    // Closed by hand and set to null, because the destructor would otherwise close the same handle
    // again.
    RegCloseKey(key.h);
    key.h = nullptr;

    // A handle value that no call returned. It must be answered with an error code, for reads and
    // for closing alike.
    const HKEY bogus = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x12345678));
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(bogus, "x", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(bogus), ERROR_INVALID_HANDLE);

    // A raw handle, because the test goes on using it after closing it and a ScopedKey would close
    // it once more at the end.
    HKEY closed = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Closed", &closed), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(closed), ERROR_INVALID_HANDLE);
    EXPECT_EQ(setDword(closed, "x", 1), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryKeys, AHandleOnlyAllowsWhatItWasOpenedFor) {
    {
        // The inner scope closes the creating handle, so the checks below run on handles opened
        // with limited rights.
        ScopedKey make;
        ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software", make.out()), ERROR_SUCCESS);
    }
    ScopedKey reader;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, reader.out()), ERROR_SUCCESS);
    EXPECT_EQ(setDword(reader, "x", 1), ERROR_ACCESS_DENIED);
    // The value x does not exist, yet the answer is access denied and not file not found: rights
    // are checked before the name is looked up.
    EXPECT_EQ(RegDeleteValue(reader, "x"), ERROR_ACCESS_DENIED);
    ScopedKey child;
    EXPECT_EQ(RegCreateKeyEx(reader, "Child", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, child.out(), nullptr),
              ERROR_ACCESS_DENIED);

    ScopedKey writer;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_WRITE, writer.out()), ERROR_SUCCESS);
    EXPECT_EQ(setDword(writer, "x", 1), ERROR_SUCCESS);
    DWORD size = 0;
    // KEY_WRITE does not imply reading, not even of the value this handle has just written.
    EXPECT_EQ(RegQueryValueEx(writer, "x", nullptr, nullptr, nullptr, &size), ERROR_ACCESS_DENIED);
    char name[16];
    EXPECT_EQ(RegEnumKey(writer, 0, name, sizeof name), ERROR_ACCESS_DENIED);
}

// ---- values -----------------------------------------------------------------

class RegistryValues : public RegistryFixture {
protected:
    void SetUp() override {
        // The base must run first, since it selects the file that the key is then created in.
        RegistryFixture::SetUp();
        ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Test", key_.out()), ERROR_SUCCESS);
    }
    void TearDown() override {
        // key_ is a member and outlives TearDown, so it has to be closed before the base counts
        // open handles. Setting it to null keeps the destructor from closing it twice.
        RegCloseKey(key_.h);
        key_.h = nullptr;
        RegistryFixture::TearDown();
    }
    ScopedKey key_;
};

TEST_F(RegistryValues, EachTypeReadsBackAsWritten) {
    // Includes a zero, a non-ASCII byte, a line end and a quote, which text storage could lose or
    // misread.
    const BYTE blob[] = {0, 1, 0xFF, '\n', '"'};
    ASSERT_EQ(setString(key_, "Name", "Strumline コード"), ERROR_SUCCESS);
    ASSERT_EQ(setDword(key_, "NativeType", 0x80000001), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key_, "Blob", 0, REG_BINARY, blob, sizeof blob), ERROR_SUCCESS);
    // Seven bytes are the six characters of %HOME% and the terminator.
    ASSERT_EQ(RegSetValueEx(key_, "Path", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>("%HOME%"), 7), ERROR_SUCCESS);

    EXPECT_EQ(queryString(key_, nullptr, "Name"), "Strumline コード");
    EXPECT_EQ(queryDword(key_, nullptr, "NativeType"), 0x80000001u);
    BYTE out[16] = {};
    DWORD size = sizeof out;
    DWORD type = 0;
    ASSERT_EQ(RegQueryValueEx(key_, "blob", nullptr, &type, out, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    ASSERT_EQ(size, sizeof blob);
    EXPECT_EQ(std::memcmp(out, blob, sizeof blob), 0);
    size = sizeof out;
    ASSERT_EQ(RegQueryValueEx(key_, "Path", nullptr, &type, out, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_EXPAND_SZ);
    EXPECT_EQ(size, 7u);
    // The query returns the stored text; the variable in it is not expanded.
    EXPECT_STREQ(reinterpret_cast<char*>(out), "%HOME%");
}

TEST_F(RegistryValues, DefaultValueIsTheNullOrEmptyNameAndMissingUntilSet) {
    DWORD size = 0;
    // The two query calls differ on a default value that was never set: RegQueryValueEx reports it
    // missing, while RegQueryValue succeeds with an empty string as long as the key exists.
    EXPECT_EQ(RegQueryValueEx(key_, nullptr, nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    char text[32];
    LONG textSize = sizeof text;
    EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, "Software\\Test", text, &textSize), ERROR_SUCCESS);
    EXPECT_STREQ(text, "");

    // Nothing else creates Sub, so RegSetValue has to. The length passed is 0, yet the reads below
    // get the whole string.
    ASSERT_EQ(RegSetValue(HKEY_CURRENT_USER, "Software\\Test\\Sub", REG_SZ, "sub default", 0), ERROR_SUCCESS);
    ASSERT_EQ(setString(key_, "", "default"), ERROR_SUCCESS);
    // Written under the empty name and read under null, then the other way of asking for Sub: both
    // names mean the default value.
    EXPECT_EQ(queryString(key_, nullptr, nullptr), "default");
    EXPECT_EQ(queryString(key_, "Sub", ""), "sub default");
    textSize = sizeof text;
    EXPECT_EQ(RegQueryValue(key_, "Sub", text, &textSize), ERROR_SUCCESS);
    EXPECT_STREQ(text, "sub default");
    // The size counts 11 characters and the terminator.
    EXPECT_EQ(textSize, 12);
    EXPECT_EQ(RegQueryValue(key_, "Missing", text, &textSize), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryValues, QueryFollowsTheBufferRules) {
    // Four bytes without a terminator. The table below expects a size of 5 for this value, the
    // same as for the one written with it.
    ASSERT_EQ(RegSetValueEx(key_, "NoTerminator", 0, REG_SZ, reinterpret_cast<const BYTE*>("abcd"), 4), ERROR_SUCCESS);
    ASSERT_EQ(setString(key_, "Terminated", "abcd"), ERROR_SUCCESS);
    ASSERT_EQ(setDword(key_, "Number", 7), ERROR_SUCCESS);

    struct Case {
        const char* name;
        DWORD bufferSize; // ~0u: no buffer, only the size is asked for
        LONG result;
        DWORD sizeAfter;
    };
    const Case cases[] = {
        {"Terminated", ~0u, ERROR_SUCCESS, 5},      // strings count their terminator
        {"NoTerminator", ~0u, ERROR_SUCCESS, 5},    // ... whether or not it was written
        {"Terminated", 5, ERROR_SUCCESS, 5},        // exactly enough
        {"Terminated", 4, ERROR_MORE_DATA, 5},      // no room for the terminator
        {"Terminated", 0, ERROR_MORE_DATA, 5},      //
        {"Number", 4, ERROR_SUCCESS, 4},            //
        {"Number", 3, ERROR_MORE_DATA, 4},          //
        {"Number", 100, ERROR_SUCCESS, 4},          // a larger buffer reports the true size
        {"Missing", 100, ERROR_FILE_NOT_FOUND, 100} // size untouched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " buffer " + std::to_string(c.bufferSize));
        char buffer[128];
        // The fill shows whether a call wrote to the buffer, and it keeps a missing terminator
        // from passing as a zero that was there before.
        std::memset(buffer, 'x', sizeof buffer);
        // The marker ~0u becomes a null buffer with size 0, which asks for the size and succeeds.
        // A size of 0 with a real buffer is a different case and gives ERROR_MORE_DATA.
        DWORD size = c.bufferSize == ~0u ? 0 : c.bufferSize;
        DWORD type = 99;
        const LONG rc = RegQueryValueEx(key_, c.name, nullptr, &type,
                                        c.bufferSize == ~0u ? nullptr : reinterpret_cast<BYTE*>(buffer), &size);
        EXPECT_EQ(rc, c.result);
        EXPECT_EQ(size, c.sizeAfter);
        if (rc == ERROR_MORE_DATA) {
            EXPECT_EQ(buffer[0], 'x') << "a short buffer is left alone";
        }
        // Of the cases above, only Terminated with 5 bytes gets here: the size-only queries have
        // no buffer to compare and Number is not a string.
        if (rc == ERROR_SUCCESS && c.bufferSize != ~0u && type == REG_SZ) {
            EXPECT_STREQ(buffer, "abcd");
        }
    }
    char buffer[8];
    // A buffer without a size is refused, since its length is unknown. With neither, the call just
    // tells whether the value exists.
    EXPECT_EQ(RegQueryValueEx(key_, "Number", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueEx(key_, "Number", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
}

TEST_F(RegistryValues, DeletingAValue) {
    ASSERT_EQ(setDword(key_, "Gone", 1), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(key_, "GONE"), ERROR_SUCCESS);
    EXPECT_EQ(queryDword(key_, nullptr, "Gone"), std::nullopt);
    // The second delete finds nothing, so the first one removed the value despite the different
    // case.
    EXPECT_EQ(RegDeleteValue(key_, "Gone"), ERROR_FILE_NOT_FOUND);
}

// ---- enumeration ------------------------------------------------------------

class RegistryEnumeration : public RegistryFixture {};

TEST_F(RegistryEnumeration, SubKeysComeInNameOrderWithoutCaseThenNoMoreItems) {
    ScopedKey root;
    ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, "CLSID", root.out()), ERROR_SUCCESS);
    for (const char* name : {"beta", "Alpha", "{6BBF}", "Gamma"}) {
        ScopedKey k;
        ASSERT_EQ(RegCreateKey(root, name, k.out()), ERROR_SUCCESS);
    }
    std::vector<std::string> names;
    char name[64];
    DWORD index = 0;
    LONG rc;
    // The index advances on each call, including the last one, which fails and ends the loop.
    while ((rc = RegEnumKey(root, index++, name, sizeof name)) == ERROR_SUCCESS)
        names.emplace_back(name);
    EXPECT_EQ(rc, ERROR_NO_MORE_ITEMS);
    // Plain byte order would put Gamma before beta. The brace sorts after the letters in either
    // case.
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "beta", "Gamma", "{6BBF}"}));

    DWORD size = 5; // "Alpha" needs 6 with its terminator
    EXPECT_EQ(RegEnumKeyEx(root, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    size = 6;
    EXPECT_EQ(RegEnumKeyEx(root, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    // On success the size is the name's length without the terminator, so 6 goes in and 5 comes
    // out. Value data sizes do count it.
    EXPECT_EQ(size, 5u);
}

TEST_F(RegistryEnumeration, ValuesGiveNameTypeAndData) {
    ScopedKey key;
    ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "Software", key.out()), ERROR_SUCCESS);
    ASSERT_EQ(setDword(key, "Type", 82), ERROR_SUCCESS);
    // Written after Type but found at index 0 below, because the empty name sorts first.
    ASSERT_EQ(setString(key, "", "x"), ERROR_SUCCESS);
    char name[16];
    DWORD nameSize = sizeof name;
    DWORD type = 0;
    BYTE data[8];
    DWORD dataSize = sizeof data;
    ASSERT_EQ(RegEnumValue(key, 0, name, &nameSize, nullptr, &type, data, &dataSize), ERROR_SUCCESS);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(dataSize, 2u);
    // The call reports through both sizes, so they are set again before the next one.
    nameSize = sizeof name;
    // Two bytes cannot hold a DWORD. The call fails and reports the 4 bytes it needs.
    dataSize = 2;
    EXPECT_EQ(RegEnumValue(key, 1, name, &nameSize, nullptr, &type, data, &dataSize), ERROR_MORE_DATA);
    EXPECT_EQ(dataSize, 4u);
    nameSize = sizeof name;
    EXPECT_EQ(RegEnumValue(key, 2, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
}

// ---- deleting keys ----------------------------------------------------------

class RegistryDeletion : public RegistryFixture {};

TEST_F(RegistryDeletion, AKeyWithSubKeysIsRefusedAndAHiveCannotGo) {
    {
        ScopedKey k;
        ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, "CLSID\\{A}\\InprocServer32", k.out()), ERROR_SUCCESS);
    }
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "CLSID\\{A}"), ERROR_ACCESS_DENIED);
    ScopedKey still;
    // The refused delete must leave the tree whole, so the deepest key still opens.
    EXPECT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, "clsid\\{a}\\inprocserver32", still.out()), ERROR_SUCCESS);

    // The handle still is open on this very key, and that does not prevent the delete.
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "CLSID\\{A}\\InprocServer32"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "CLSID\\{A}"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, "CLSID\\{A}"), ERROR_FILE_NOT_FOUND);
    // An empty path names the hive itself, which cannot be deleted, while a null path is an
    // invalid argument.
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, ""), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryDeletion, HandlesOfADeletedKeyAnswerBadKeyEvenWhenTheNameComesBack) {
    ScopedKey parent;
    ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "Software\\Plugins", parent.out()), ERROR_SUCCESS);
    ScopedKey doomed;
    ASSERT_EQ(RegCreateKey(parent, "{X}", doomed.out()), ERROR_SUCCESS);
    // doomed stays open across the delete. Its handle remains known to the registry, so later
    // calls answer ERROR_BADKEY and not ERROR_INVALID_HANDLE.
    ASSERT_EQ(RegDeleteKey(parent, "{x}"), ERROR_SUCCESS);

    char name[64];
    DWORD size = 0;
    EXPECT_EQ(RegEnumKey(doomed, 0, name, sizeof name), ERROR_BADKEY);
    EXPECT_EQ(RegQueryValueEx(doomed, nullptr, nullptr, nullptr, nullptr, &size), ERROR_BADKEY);
    EXPECT_EQ(setDword(doomed, "x", 1), ERROR_BADKEY);
    ScopedKey again;
    ASSERT_EQ(RegCreateKey(parent, "{X}", again.out()), ERROR_SUCCESS);
    // The old handle belongs to the deleted key, not to its path, so it must not reach the new key
    // of the same name.
    EXPECT_EQ(setDword(doomed, "x", 1), ERROR_BADKEY);
    EXPECT_EQ(setDword(again, "x", 1), ERROR_SUCCESS);
}

// Deleting a tree as the plug-ins do: delete the sub-key at index 0 until
// the enumeration ends, then the key.
LONG deleteTree(HKEY root, const std::string& path) {
    HKEY key = nullptr;
    if (LONG rc = RegOpenKey(root, path.c_str(), &key); rc != ERROR_SUCCESS)
        return rc;
    char name[256];
    LONG rc;
    // The index stays 0 because each pass removes that sub-key and the next one takes its place.
    // Counting up would skip keys: with a and b, index 1 is already past the end once a is gone.
    while ((rc = RegEnumKey(key, 0, name, sizeof name)) == ERROR_SUCCESS) {
        // A failure has to end the loop, since the sub-key would still be at index 0 and come up
        // again on each pass.
        if (LONG sub = deleteTree(key, name); sub != ERROR_SUCCESS) {
            RegCloseKey(key);
            return sub;
        }
    }
    RegCloseKey(key);
    // ERROR_BADKEY means the key itself is already deleted. It ends the loop like the normal end,
    // and RegDeleteKey then gives the result.
    if (rc != ERROR_NO_MORE_ITEMS && rc != ERROR_BADKEY)
        return rc;
    return RegDeleteKey(root, path.c_str());
}

TEST_F(RegistryDeletion, ATreeGoesKeyByKeyDeepestFirst) {
    // T and T\a come into being only as parents of these paths, and Keep is there to show that its
    // neighbour's removal does not touch it.
    for (const char* path : {"T\\a\\x", "T\\a\\y\\z", "T\\b", "Keep"}) {
        ScopedKey k;
        ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, path, k.out()), ERROR_SUCCESS);
        ASSERT_EQ(setDword(k, "v", 1), ERROR_SUCCESS);
    }
    EXPECT_EQ(deleteTree(HKEY_CURRENT_USER, "T"), ERROR_SUCCESS);
    // Comparing the whole dump proves that nothing of T is left, not even an empty key.
    EXPECT_EQ(lyra::registryDump(), "; LYRA registry\n\n[HKEY_CURRENT_USER\\Keep]\n\"v\"=dword:00000001\n\n");
}

// ---- threads ----------------------------------------------------------------

TEST_F(RegistryKeys, ThreadsWritingAtOnceKeepEveryValue) {
    constexpr int kThreads = 4;
    constexpr int kValues = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            // Each thread has its own handle and its own key, so what they share is the registry
            // behind them. Failures are not reported here; they show up as missing values in the
            // check after the join.
            ScopedKey key;
            const std::string path = "Threads\\T" + std::to_string(t);
            if (RegCreateKey(HKEY_CURRENT_USER, path.c_str(), key.out()) != ERROR_SUCCESS)
                return;
            for (int v = 0; v < kValues; ++v)
                setDword(key, ("v" + std::to_string(v)).c_str(), static_cast<DWORD>(t * 100 + v));
        });
    for (auto& t : threads)
        t.join();
    // Values are distinct across threads because v stays below 100: thread 3 ends with 324. A
    // value that landed in the wrong key would therefore be noticed.
    for (int t = 0; t < kThreads; ++t)
        for (int v = 0; v < kValues; ++v)
            EXPECT_EQ(queryDword(HKEY_CURRENT_USER, ("Threads\\T" + std::to_string(t)).c_str(),
                                 ("v" + std::to_string(v)).c_str()),
                      static_cast<DWORD>(t * 100 + v));
}

} // namespace
