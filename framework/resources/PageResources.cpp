/*
 * Builds a page's resource tables in memory from shared and plug-in parts. The menu is a flat list
 * whose order and level numbers carry the nesting, and the strings, dialogs, toolbars and bitmaps
 * are joined into vectors owned by the object. The resource set is then pointed at those vectors,
 * so each one must be complete before its span is taken and must not grow afterwards.
 */
#include "framework/resources/PageResources.h"

#include "framework/FrameworkIds.h"
#include "framework/about/AboutDialogResource.h"
#include "framework/shortcut/ShortcutKeyDialogResource.h"
#include "platform/win32/WinMenu.h"

namespace lyra {
namespace {

// One language's wording of the shared items. The tables below fill it by position, so a new field
// must go in the same place in both.
struct SharedMenuTexts {
    const char* edit;
    const char* undo;
    const char* redo;
    const char* setup;
    const char* shortcutKey;
    const char* help;
    const char* manual;
    const char* index;
};

constexpr SharedMenuTexts kEnglishMenu = {"&Edit", "&Undo",          "&Redo", "&Setup", "&Shortcut Key...",
                                          "&Help", "Online &Manual", "&Index"};
constexpr SharedMenuTexts kJapaneseMenu = {
    "編集(&E)",   "元に戻す（&U）",           "やり直し（&R）", "設定(&S)", "ショートカットキー(&S)...",
    "ヘルプ(&H)", "オンラインマニュアル(&M)", "キーワード(&N)"};

constexpr StringResource kHelpPromptsEnglish[] = {
    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    {ID_HELP_MANUAL, "Show Help topics\nOnline Manual"},
    {ID_HELP_INDEX, "Keyword"},
};
constexpr StringResource kHelpPromptsJapanese[] = {
    {ID_APP_ABOUT, "プログラム情報、バージョンおよび著作権を表示します。"},
    {ID_HELP_MANUAL, "ヘルプトピックの一覧を表示します。"},
    {ID_HELP_INDEX, "キーワードで検索"},
};

void append(std::vector<MenuItemResource>& menu, std::span<const MenuItemResource> items) {
    menu.insert(menu.end(), items.begin(), items.end());
}

} // namespace

// The leading number is the level: 0 starts a popup, and the level 1 entries after it belong to it
// until the next 0. Extras must therefore be appended exactly where they stand. With two editExtra
// items, Edit holds Undo, Redo and those two, and the first level 0 entry of between ends it.
std::vector<MenuItemResource> BuildPageMenu(Language language, const PageMenuParts& parts) {
    const SharedMenuTexts& t = language == Language::Japanese ? kJapaneseMenu : kEnglishMenu;
    std::vector<MenuItemResource> menu;
    append(menu, parts.before);
    menu.push_back({0, t.edit, 0, MF_POPUP});
    menu.push_back({1, t.undo, ID_EDIT_UNDO});
    menu.push_back({1, t.redo, ID_EDIT_REDO});
    append(menu, parts.editExtra);
    append(menu, parts.between);
    menu.push_back({0, t.setup, 0, MF_POPUP});
    append(menu, parts.setupExtra);
    menu.push_back({1, t.shortcutKey, ID_SHORTCUT_KEY});
    menu.push_back({0, t.help, 0, MF_POPUP});
    menu.push_back({1, t.manual, ID_HELP_MANUAL});
    menu.push_back({1, t.index, ID_HELP_INDEX});
    menu.push_back({1, nullptr, 0, MF_SEPARATOR});
    menu.push_back({1, parts.about, ID_APP_ABOUT});
    return menu;
}

// The spans refer to constant tables with static storage, so callers may keep them. Any language
// other than Japanese gets the English prompts.
std::span<const StringResource> HelpPromptStrings(Language language) {
    if (language == Language::Japanese)
        return kHelpPromptsJapanese;
    return kHelpPromptsEnglish;
}

PageResources::PageResources(std::initializer_list<std::span<const StringResource>> strings,
                             std::vector<MenuItemResource> menu, std::span<const AcceleratorResource> accelerators)
    : menuItems_(std::move(menu)) {
    // All parts are joined before set_.strings is taken below, because a growing vector can move
    // its elements and leave an earlier span dangling.
    for (std::span<const StringResource> part : strings)
        strings_.insert(strings_.end(), part.begin(), part.end());
    menu_ = {IDR_ACCEL_MENU, menuItems_};
    set_.strings = strings_;
    // The set holds a pointer to this object's own menu_, which is one reason the class can't be
    // copied.
    set_.menus = std::span<const MenuResource>(&menu_, 1);
    // Unlike the strings, the accelerators aren't gathered into a member here, so the caller's
    // array has to outlive the set.
    set_.accelerators = accelerators;
}

PageResources::PageResources(Language language, std::initializer_list<std::span<const StringResource>> strings,
                             std::vector<MenuItemResource> menu, std::span<const AcceleratorResource> accelerators,
                             std::span<const IconResource> icons, std::initializer_list<PageOwnResources> own)
    : PageResources(strings, std::move(menu), accelerators) {
    // The shared dialogs come first and are present even when own is empty. This assignment
    // replaces the vector's contents, so it has to precede the loop.
    dialogs_ = {ShortcutKeyDialogResource(language), AboutDialogResource(language)};
    for (const PageOwnResources& part : own) {
        dialogs_.insert(dialogs_.end(), part.dialogs.begin(), part.dialogs.end());
        toolbars_.insert(toolbars_.end(), part.toolbars.begin(), part.toolbars.end());
        bitmaps_.insert(bitmaps_.end(), part.bitmaps.begin(), part.bitmaps.end());
    }
    // Taken only after the loop, when the three vectors have reached their final size.
    set_.dialogs = dialogs_;
    set_.toolbars = toolbars_;
    set_.bitmaps = bitmaps_;
    set_.icons = icons;
}

} // namespace lyra
