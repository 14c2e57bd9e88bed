#pragma once
// What a plug-in's library offers its page as resources, assembled the same
// way for both plug-ins: the page's menu (resource 4015) with the Edit, Setup
// and Help items both share, the string table joined from its parts, and the
// default keys, the Shortcut Key dialog and the About box.

#include <initializer_list>
#include <span>
#include <vector>

#include "platform/win32/resource/Resources.h"

namespace lyra {

// The plug-in's own parts of its menu, in menu order around the shared
// items: [before] Edit (Undo, Redo, [editExtra]) [between] Setup
// ([setupExtra], Shortcut Key...) Help (Online Manual, Index, About).
struct PageMenuParts {
    std::span<const MenuItemResource> before;     // top-level popups before Edit
    std::span<const MenuItemResource> editExtra;  // items after Undo and Redo
    std::span<const MenuItemResource> between;    // top-level popups between Edit and Setup
    std::span<const MenuItemResource> setupExtra; // items before Shortcut Key...
    const char* about;                            // the About item, whose wording differs
};

// The whole menu in one language.
std::vector<MenuItemResource> BuildPageMenu(Language language, const PageMenuParts& parts);

// The help prompts of the shared Help commands (About, Online Manual,
// Index).
std::span<const StringResource> HelpPromptStrings(Language language);

// What a plug-in adds of its own beside the shared parts: its views' and
// dialogs' templates, its toolbars and its bitmaps.
struct PageOwnResources {
    std::span<const DialogResource> dialogs{};
    std::span<const ToolbarResource> toolbars{};
    std::span<const BitmapResource> bitmaps{};
};

// One language's resource set. It keeps what its set points at, so it must
// live as long as the set is registered (a plug-in keeps it for the
// process). A plug-in's set also holds the shared dialogs (Shortcut Key,
// About) in its language and the plug-in's icons (the About box shows
// IDI_PLUGIN); a set made without a language has neither.
class PageResources {
public:
    PageResources(std::initializer_list<std::span<const StringResource>> strings, std::vector<MenuItemResource> menu,
                  std::span<const AcceleratorResource> accelerators);
    PageResources(Language language, std::initializer_list<std::span<const StringResource>> strings,
                  std::vector<MenuItemResource> menu, std::span<const AcceleratorResource> accelerators,
                  std::span<const IconResource> icons, std::initializer_list<PageOwnResources> own = {});
    PageResources(const PageResources&) = delete;
    PageResources& operator=(const PageResources&) = delete;

    const ResourceSet* Set() const { return &set_; }
    std::span<const StringResource> Strings() const { return strings_; }

private:
    std::vector<StringResource> strings_;
    std::vector<MenuItemResource> menuItems_;
    MenuResource menu_{};
    std::vector<DialogResource> dialogs_;
    std::vector<ToolbarResource> toolbars_;
    std::vector<BitmapResource> bitmaps_;
    ResourceSet set_{};
};

} // namespace lyra
