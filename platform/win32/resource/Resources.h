#pragma once
// Per-module resources. Each module declares its resource tables in its own
// source, one set per language, and registers them under its module handle;
// the functions that load resources (LoadString and the others) look them up
// there. The user's language picks the set; a module without a set in that
// language falls back to the other one.

#include <span>

#include "platform/win32/WinError.h"

namespace lyra {

enum class Language { English, Japanese };

struct StringResource {
    UINT id;
    const char* text; // UTF-8
};

// What one module offers in one language. Grows by one table per resource
// type; a module leaves out what it does not have.
struct ResourceSet {
    std::span<const StringResource> strings;
};

void registerResources(HMODULE module, Language language, const ResourceSet* resources);
void unregisterResources(HMODULE module);
// The set to load from: the user's language, else the other one; null when
// the module registered none.
const ResourceSet* findResources(HMODULE module);

// The user's language: LANG (or LC_ALL, LC_MESSAGES) starting with "ja"
// selects Japanese, anything else English; tests override it.
Language userLanguage();
void setUserLanguageOverride(const Language* language); // null: follow the locale

} // namespace lyra

// Copies the string into buffer (truncated, always terminated) and answers
// its length in bytes; 0 when the module has no such string.
int LoadString(HMODULE module, UINT id, LPSTR buffer, int size);
