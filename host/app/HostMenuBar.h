#pragma once
// The host window's menu bar: a strip of the top-level items of a menu, each
// opening a drop-down of its own. Before a drop-down opens, the owner gets
// WM_INITMENUPOPUP for it (so Undo and Redo carry the step names and items
// are enabled as they apply); a chosen item reaches the owner as WM_COMMAND.
// While a drop-down is open it holds the mouse capture: a click outside
// closes it, a click on another bar item opens that one, Esc closes it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/app/AppWindow.h"

namespace lyra::host::app {

class HostMenuBar;

class MenuDropDown final : public AppWindow {
public:
    MenuDropDown(HostMenuBar& bar, HMENU menu);
    bool open(POINT screenTopLeft);
    HMENU menu() const { return menu_; }
    int itemCount() const { return static_cast<int>(items_.size()); }
    // In screen coordinates; empty for a bad index.
    RECT itemRect(int index) const;
    // The item whose text (without "&", the key text after a tab and a
    // trailing "...") is name, ignoring case; -1 when none.
    int findItem(std::string_view name) const;

private:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void paint();
    int itemAt(POINT client) const;
    void choose(int index);

    HostMenuBar& bar_;
    HMENU menu_;
    std::vector<RECT> items_; // client coordinates
    int hot_ = -1;
    HFONT font_ = nullptr;
};

class HostMenuBar final : public AppWindow {
public:
    static constexpr const char* kClassName = "LyraHostMenuBar";

    // The bar shows menu (kept and destroyed by the bar) and tells owner.
    HostMenuBar(HWND owner, HMENU menu);
    ~HostMenuBar() override;
    bool create(HWND parent, const RECT& rect);
    static int height();

    HMENU menu() const { return menu_; }
    int itemCount() const;
    // Screen coordinates of a top-level item.
    RECT itemRect(int index) const;
    int findItem(std::string_view name) const;
    // The open drop-down, or null.
    MenuDropDown* dropDown() const { return dropDown_.get(); }

    void openItem(int index);
    void closeMenus();
    // From the drop-down: an item was chosen.
    void carryOut(UINT id);
    // From the drop-down: the mouse went down outside it at this screen point.
    void clickOutside(POINT screen);
    HWND owner() const { return owner_; }

private:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void layout();
    void paint();

    HWND owner_;
    HMENU menu_;
    std::vector<RECT> items_; // client coordinates
    int open_ = -1;
    std::unique_ptr<MenuDropDown> dropDown_;
    std::unique_ptr<MenuDropDown> closing_; // destroyed once its messages are over
    HFONT font_ = nullptr;
};

// The text of a menu item as a user reads it: without "&", without the key
// text after a tab, without a trailing "...".
std::string menuItemName(HMENU menu, int index);
bool sameMenuName(std::string_view a, std::string_view b);

} // namespace lyra::host::app
