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

// A menu as a flat table, one row per item in menu order; depth 0 rows are the
// top-level items, a row with MF_POPUP opens a sub-menu that holds the rows of
// the next depth below it. A separator is {depth, nullptr, 0, MF_SEPARATOR}.
struct MenuItemResource {
    int depth;
    const char* text; // UTF-8, "&" before the mnemonic, "\t" before a key hint
    UINT id;
    UINT flags = 0; // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED ...
};
struct MenuResource {
    UINT id;
    std::span<const MenuItemResource> items;
};

// An accelerator row is {flags, key, command}, as in the ACCEL record.
struct AcceleratorEntry {
    BYTE flags;
    WORD key;
    WORD cmd;
};
struct AcceleratorResource {
    UINT id;
    std::span<const AcceleratorEntry> entries;
};

// Dialog templates: positions and sizes are dialog units (a quarter of the
// font's average character width, an eighth of its height).
struct DialogControlResource {
    const char* className; // "BUTTON", "STATIC", "EDIT", "msctls_trackbar32" ...
    const char* text;
    UINT id;
    short x, y, cx, cy;
    DWORD style;
    DWORD exStyle = 0;
};
struct DialogResource {
    UINT id;
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
    const char* caption;
    const char* fontFace; // null: the system font
    WORD fontPointSize;
    std::span<const DialogControlResource> controls;
};

// A toolbar: its button size and the command of each button in order, 0 for a
// separator. Its images are the bitmap resource of the same id, one button
// width each from the left.
struct ToolbarResource {
    UINT id;
    WORD buttonWidth;
    WORD buttonHeight;
    std::span<const UINT> commands;
};

// A bitmap is drawn by code or given as pixel art: each row a string of
// characters, each character looked up in the palette.
struct PaletteEntry {
    char symbol;
    DWORD rgb; // 0x00RRGGBB
};
struct BitmapResource {
    UINT id;
    int width;
    int height;
    std::span<const char* const> rows; // pixel art, height rows of width characters
    std::span<const PaletteEntry> palette;
    void (*paint)(DWORD* pixels, int width, int height) = nullptr; // used when rows is empty
};
// Icons are bitmaps; their transparent pixels are the palette symbol ' '.
using IconResource = BitmapResource;

// What one module offers in one language. Grows by one table per resource
// type; a module leaves out what it does not have.
// Declared with designated initializers: {.strings = kStrings, .menus = kMenus}.
struct ResourceSet {
    std::span<const StringResource> strings{};
    std::span<const MenuResource> menus{};
    std::span<const AcceleratorResource> accelerators{};
    std::span<const DialogResource> dialogs{};
    std::span<const ToolbarResource> toolbars{};
    std::span<const BitmapResource> bitmaps{};
    std::span<const IconResource> icons{};
};

// Lookups in the set findResources picks; null when absent.
const MenuResource* findMenu(HMODULE module, UINT id);
const AcceleratorResource* findAccelerators(HMODULE module, UINT id);
const DialogResource* findDialog(HMODULE module, UINT id);
const ToolbarResource* findToolbar(HMODULE module, UINT id);
const BitmapResource* findBitmap(HMODULE module, UINT id);
const IconResource* findIcon(HMODULE module, UINT id);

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
