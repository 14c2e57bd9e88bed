#pragma once
// What the shortcut-key tests share: resources registered under a module
// handle of their own, a scratch settings folder, and the outside tools that
// read the settings file.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "framework/accel/CAccelTable.h"
#include "platform/win32/WinMenu.h"
#include "platform/win32/resource/Resources.h"
#include "support/ScratchDir.h"

namespace accel_test {

// The text of a menu item by position, as GetMenuString gives it.
inline std::string itemText(HMENU menu, int pos) {
    char text[256] = {};
    GetMenuString(menu, static_cast<UINT>(pos), text, sizeof text, MF_BYPOSITION);
    return text;
}

// Registers a resource set under a handle no real module has, for one test.
class ResourceModule {
public:
    explicit ResourceModule(const lyra::ResourceSet* english, const lyra::ResourceSet* japanese = nullptr)
        : handle_(reinterpret_cast<HMODULE>(&handle_)) {
        if (english)
            lyra::registerResources(handle_, lyra::Language::English, english);
        if (japanese)
            lyra::registerResources(handle_, lyra::Language::Japanese, japanese);
    }
    ~ResourceModule() { lyra::unregisterResources(handle_); }
    ResourceModule(const ResourceModule&) = delete;
    ResourceModule& operator=(const ResourceModule&) = delete;
    HMODULE handle() const { return handle_; }

private:
    HMODULE handle_;
};

class LanguageOverride {
public:
    explicit LanguageOverride(lyra::Language language) : language_(language) {
        lyra::setUserLanguageOverride(&language_);
    }
    ~LanguageOverride() { lyra::setUserLanguageOverride(nullptr); }

private:
    lyra::Language language_;
};

// A folder of the test's own, made the local application data folder for
// the test's duration.
class ScratchDataHome {
public:
    ScratchDataHome() {
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            old_ = old, hadOld_ = true;
        setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    }
    ~ScratchDataHome() {
        if (hadOld_)
            setenv("XDG_DATA_HOME", old_.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    const std::filesystem::path& dir() const { return dir_.path(); }
    std::filesystem::path data() const { return dir_ / "data"; }
    // Where both plug-ins keep their settings files.
    std::filesystem::path settingsFolder() const { return data() / "MERIDIAN" / "LYRA Common" / "Strumline"; }
    // The module folder of the fall-back, as the module object keeps it.
    CString moduleFolder() const { return CString((dir_ / "module").string() + "/"); }

private:
    lyra::test::ScratchDir dir_{"accel"};
    std::string old_;
    bool hadOld_ = false;
};

struct RunResult {
    int status;
    std::string output;
};

inline RunResult run(const std::string& command) {
    RunResult r{-1, {}};
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return r;
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), p)) > 0;)
        r.output.append(buffer.data(), n);
    r.status = pclose(p);
    return r;
}

inline std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// "path<TAB>hex" per stream, as python3-olefile reads the file.
inline std::string olefileStreams(const std::filesystem::path& file) {
    const RunResult r =
        run("/usr/bin/python3 " LYRA_SOURCE_DIR "/tests/framework/accel/ole_streams.py " + quoted(file) + " 2>&1");
    EXPECT_EQ(r.status, 0) << r.output.substr(0, 2000);
    return r.output;
}

inline std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The genres of a list as "genre: name=cmd/flags/key, ..." lines, so a test
// shows the whole table when it fails.
inline std::string describe(const CAccelGenreList& genres) {
    std::string out;
    for (POSITION pos = genres.GetHeadPosition(); pos;) {
        const CAccelGenre* g = genres.GetNext(pos);
        out += g->GetName().str() + ":";
        for (INT_PTR i = 0; i < g->GetCount(); ++i) {
            const CAccelCommand* c = g->GetAt(i);
            char item[64];
            std::snprintf(item, sizeof item, "=%u/%02X/%u", c->m_cmd, c->m_fVirt, c->m_key);
            out += " " + c->m_strName.str() + item;
        }
        out += "\n";
    }
    return out;
}

// The first command with that id in list order, or null.
inline CAccelCommand* findCommand(const CAccelGenreList& genres, WORD cmd) {
    for (POSITION pos = genres.GetHeadPosition(); pos;)
        if (CAccelCommand* c = genres.GetNext(pos)->FindById(cmd))
            return c;
    return nullptr;
}

inline std::vector<ACCEL> acceleratorsOf(HACCEL table) {
    const int n = CopyAcceleratorTable(table, nullptr, 0);
    std::vector<ACCEL> entries(static_cast<std::size_t>(n > 0 ? n : 0));
    if (n > 0)
        CopyAcceleratorTable(table, entries.data(), n);
    return entries;
}

} // namespace accel_test
