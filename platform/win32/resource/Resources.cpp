/*
 * Keeps one process-wide table from module handle to a resource set per language and answers
 * lookups from it. A lookup asks findResources for the one set that fits the user's language, then
 * scans the table of the wanted type for the id. Only pointers are stored and handed out, so a
 * registered set must outlive its registration and the use of its records.
 */
#include "platform/win32/resource/Resources.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

namespace lyra {

namespace {

// Neither pointer is owned; null means the module registered nothing in that language.
struct ModuleEntry {
    const ResourceSet* english = nullptr;
    const ResourceSet* japanese = nullptr;
};

std::mutex g_mutex;
// A function-local static, so modules registering during static initialization find the map
// already built. Callers hold g_mutex.
std::map<HMODULE, ModuleEntry>& registry() {
    static std::map<HMODULE, ModuleEntry> map;
    return map;
}
std::optional<Language> g_override;

} // namespace

void registerResources(HMODULE module, Language language, const ResourceSet* resources) {
    std::lock_guard lock(g_mutex);
    // Registering the same language again replaces its pointer and leaves the other language
    // alone.
    auto& entry = registry()[module];
    (language == Language::Japanese ? entry.japanese : entry.english) = resources;
}

void unregisterResources(HMODULE module) {
    std::lock_guard lock(g_mutex);
    registry().erase(module);
}

const ResourceSet* findResources(HMODULE module) {
    const Language language = userLanguage();
    std::lock_guard lock(g_mutex);
    auto it = registry().find(module);
    if (it == registry().end())
        return nullptr;
    const ModuleEntry& e = it->second;
    // The fallback is for a whole set: an id missing from the Japanese set is not then sought in
    // the English one.
    if (language == Language::Japanese)
        return e.japanese ? e.japanese : e.english;
    return e.english ? e.english : e.japanese;
}

Language userLanguage() {
    if (g_override)
        return *g_override;
    // The first variable that is set and not empty decides: LC_ALL=C with LANG=ja_JP.UTF-8 gives
    // English.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v)
            return std::string_view(v).starts_with("ja") ? Language::Japanese : Language::English;
    }
    return Language::English;
}

void setUserLanguageOverride(const Language* language) {
    if (language)
        g_override = *language;
    else
        g_override.reset();
}

} // namespace lyra

int LoadString(HMODULE module, UINT id, LPSTR buffer, int size) {
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = 0;
    const lyra::ResourceSet* set = lyra::findResources(module);
    if (!set)
        return 0;
    for (const auto& s : set->strings) {
        if (s.id != id)
            continue;
        const std::size_t len = std::strlen(s.text);
        // One byte is kept for the terminator. With "aあい" (7 bytes) and size 6, n starts at 5,
        // inside the last character, and backs up to 4, so "aあ" is copied and 4 returned.
        std::size_t n = len < static_cast<std::size_t>(size - 1) ? len : static_cast<std::size_t>(size - 1);
        // Never cut a UTF-8 sequence in half.
        while (n > 0 && n < len && (static_cast<unsigned char>(s.text[n]) & 0xC0) == 0x80)
            --n;
        std::memcpy(buffer, s.text, n);
        buffer[n] = 0;
        return static_cast<int>(n);
    }
    return 0;
}

namespace lyra {

namespace {

// The member pointer picks the table; the first row with the id wins.
template <class T, class Member>
const T* findIn(HMODULE module, Member member, UINT id) {
    const ResourceSet* set = findResources(module);
    if (!set)
        return nullptr;
    for (const T& r : set->*member)
        if (r.id == id)
            return &r;
    return nullptr;
}

} // namespace

const MenuResource* findMenu(HMODULE module, UINT id) { return findIn<MenuResource>(module, &ResourceSet::menus, id); }
const AcceleratorResource* findAccelerators(HMODULE module, UINT id) {
    return findIn<AcceleratorResource>(module, &ResourceSet::accelerators, id);
}
const DialogResource* findDialog(HMODULE module, UINT id) {
    return findIn<DialogResource>(module, &ResourceSet::dialogs, id);
}
const ToolbarResource* findToolbar(HMODULE module, UINT id) {
    return findIn<ToolbarResource>(module, &ResourceSet::toolbars, id);
}
const BitmapResource* findBitmap(HMODULE module, UINT id) {
    return findIn<BitmapResource>(module, &ResourceSet::bitmaps, id);
}
// IconResource is the same type as BitmapResource, so only the member pointer keeps icons and
// bitmaps apart.
const IconResource* findIcon(HMODULE module, UINT id) { return findIn<IconResource>(module, &ResourceSet::icons, id); }

} // namespace lyra
