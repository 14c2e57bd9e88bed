#include "host/helpviewer/HelpViewer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/helpviewer/ChmArchive.h"
#include "host/helpviewer/Sitemap.h"
#include "platform/registry/Registry.h"
#include "platform/win32/Module.h"

extern char** environ;

namespace fs = std::filesystem;

namespace lyra::help {

namespace {

// Pages the viewer writes beside the topics; their names cannot clash with an
// archive's topics, which never start with "~".
constexpr const char* kContentsPage = "~contents.html";
constexpr const char* kIndexPage = "~index.html";

fs::path CacheRoot() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && cache[0] == '/')
        return fs::path(cache) / "lyra" / "help";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return fs::path(home) / ".cache" / "lyra" / "help";
    return {};
}

// The cache folder is the user's, but what lies in it may have been put there
// by anyone who could write it once: a link there must never lead the
// extraction to write elsewhere. Each folder from the cache folder down is
// made a real folder, and the file is made afresh without following links.
bool RealFolder(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (fs::is_directory(status))
        return true;
    if (fs::exists(status) || fs::is_symlink(status))
        fs::remove(path, error);
    return fs::create_directory(path, error) && !error;
}

bool WriteFile(const fs::path& folder, const fs::path& relative, const std::string& bytes) {
    std::error_code error;
    fs::create_directories(folder.parent_path(), error);
    if (error || !RealFolder(folder))
        return false;
    fs::path path = folder;
    for (auto part = relative.begin(); part != relative.end(); ++part) {
        if (std::next(part) == relative.end())
            break;
        path /= *part;
        if (!RealFolder(path))
            return false;
    }
    path = folder / relative;
    fs::remove(path, error); // a link goes, not what it points to
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return close(fd) == 0 && done == bytes.size();
}

// Every topic file of the archive, written under folder; false when one
// cannot be read or written.
bool ExtractTopics(const ChmArchive& archive, const fs::path& folder) {
    for (const std::string& name : archive.TopicFiles()) {
        if (!SafeArchiveName(name))
            continue;
        const std::optional<std::string> bytes = archive.Read(name);
        if (!bytes || !WriteFile(folder, name.substr(1), *bytes))
            return false;
    }
    return true;
}

std::string SitemapFilePage(const ChmArchive& archive, const std::string& sitemapFile, const std::string& heading,
                            const fs::path& folder, const char* page) {
    if (sitemapFile.empty())
        return {};
    const std::optional<std::string> html = archive.Read(sitemapFile);
    if (!html)
        return {};
    const std::vector<SitemapEntry> entries = ParseSitemap(*html);
    if (entries.empty())
        return {};
    // Links are relative to the page, which lies in the topics' top folder.
    const std::string title = archive.Title().empty() ? heading : archive.Title() + " - " + heading;
    return WriteFile(folder, page, SitemapPage(title, entries)) ? (folder / page).string() : std::string();
}

std::mutex gLaunchMutex;
std::condition_variable gLaunchDone;
int gLaunchesRunning = 0;

bool Launch(const std::string& page) {
    const char* chosen = std::getenv("LYRA_HELP_BROWSER");
    const std::string program = chosen && chosen[0] ? chosen : "xdg-open";
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(page.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    {
        std::lock_guard<std::mutex> lock(gLaunchMutex);
        ++gLaunchesRunning;
    }
    // The browser command may run as long as the browser does: wait for it
    // beside the caller, so the plug-in's window never blocks on it.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        std::lock_guard<std::mutex> lock(gLaunchMutex);
        --gLaunchesRunning;
        gLaunchDone.notify_all();
    }).detach();
    return true;
}

} // namespace

std::string PreparePage(const std::string& helpFile, UINT command) {
    if (helpFile.empty())
        return {};
    const std::unique_ptr<ChmArchive> archive = ChmArchive::Open(helpFile);
    if (!archive)
        return {};
    const fs::path root = CacheRoot();
    if (root.empty())
        return {};
    const fs::path folder = root / fs::path(helpFile).stem();
    if (!ExtractTopics(*archive, folder))
        return {};
    switch (command) {
    case HH_DISPLAY_TOPIC:
    case HH_HELP_CONTEXT: {
        // The manual has no context map: context help opens the default topic.
        const std::string topic = archive->DefaultTopic();
        if (!SafeArchiveName(topic) || !archive->Read(topic))
            return {};
        return (folder / topic.substr(1)).string();
    }
    case HH_DISPLAY_TOC:
        return SitemapFilePage(*archive, archive->ContentsFile(), "Contents / 目次", folder, kContentsPage);
    case HH_DISPLAY_INDEX:
        return SitemapFilePage(*archive, archive->IndexFile(), "Index / 索引", folder, kIndexPage);
    default:
        return {};
    }
}

} // namespace lyra::help

namespace {

const std::string kClassKey = std::string("CLSID\\") + HTMLHELP_CLSID;

std::string OwnPath() {
    char path[4096] = {};
    const DWORD n =
        GetModuleFileName(lyra::moduleFromAddress(reinterpret_cast<const void*>(&HtmlHelpA)), path, sizeof path);
    return n ? std::string(path, n) : std::string();
}

} // namespace

extern "C" {

HWND HtmlHelpA(HWND, LPCSTR file, UINT command, DWORD_PTR) {
    try {
        const std::string page = lyra::help::PreparePage(file ? file : "", command);
        if (!page.empty())
            lyra::help::Launch(page);
    } catch (...) {
        // Help that fails shows nothing; nothing crosses into the caller.
    }
    return nullptr;
}

// The entry point under its ordinal, as GetProcAddress(MAKEINTRESOURCE(14))
// finds it.
HWND LyraOrdinal14(HWND caller, LPCSTR file, UINT command, DWORD_PTR data) {
    return HtmlHelpA(caller, file, command, data);
}

HRESULT DllRegisterServer() {
    const std::string path = OwnPath();
    if (path.empty())
        return SELFREG_E_CLASS;
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_CLASSES_ROOT, (kClassKey + "\\InprocServer32").c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                       &key, nullptr) != ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    static const char kThreading[] = "Apartment";
    const bool written = RegSetValueEx(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                                       static_cast<DWORD>(path.size() + 1)) == ERROR_SUCCESS &&
                         RegSetValueEx(key, "ThreadingModel", 0, REG_SZ, reinterpret_cast<const BYTE*>(kThreading),
                                       sizeof kThreading) == ERROR_SUCCESS;
    RegCloseKey(key);
    return written ? S_OK : SELFREG_E_CLASS;
}

HRESULT DllUnregisterServer() {
    const LONG server = RegDeleteKey(HKEY_CLASSES_ROOT, (kClassKey + "\\InprocServer32").c_str());
    const LONG klass = RegDeleteKey(HKEY_CLASSES_ROOT, kClassKey.c_str());
    const bool gone = (server == ERROR_SUCCESS || server == ERROR_FILE_NOT_FOUND) &&
                      (klass == ERROR_SUCCESS || klass == ERROR_FILE_NOT_FOUND);
    return gone ? S_OK : SELFREG_E_CLASS;
}

BOOL LyraHelpViewerWait(DWORD timeoutMs) {
    std::unique_lock<std::mutex> lock(lyra::help::gLaunchMutex);
    return lyra::help::gLaunchDone.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                            [] { return lyra::help::gLaunchesRunning == 0; })
               ? TRUE
               : FALSE;
}

} // extern "C"
