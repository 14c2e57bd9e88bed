/*
 * Runs a window that paints its own menu bar, text samples, XOR lines, masked dots, edges and a
 * status line. WM_CREATE fills the shared state g with the menu, fonts and bitmaps; input handlers
 * change g and invalidate the window, and WM_PAINT draws everything again from g. Painting also
 * lays out the bar rectangles that clicks and openDemoMenu rely on, so no menu opens before the
 * first paint. The resources and the window class must be registered before createDemoWindow is
 * called.
 */
#include "DemoWindow.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "DemoResources.h"
#include "MenuPopup.h"

namespace demo {

namespace {

const char* const kClass = "LyraWinDemo";

// Item data of an owner-drawn menu item: its text, kept while the menu lives.
struct ItemData {
    std::string text;
};

struct State {
    HINSTANCE instance = nullptr;
    HMENU menu = nullptr;
    // The menu keeps raw pointers to these items. Holding them by unique_ptr keeps their addresses
    // fixed when the vector grows.
    std::vector<std::unique_ptr<ItemData>> itemData;
    // Bar entries in client coordinates, rebuilt at every paint and empty until the first one.
    std::vector<RECT> barItems;
    // Position of the bar entry whose popup is open, drawn sunken; -1 for none.
    int openIndex = -1;
    HWND popup = nullptr;
    // Distance in pixels from the left edge of kXorBox; the arrow keys keep it between 0 and the
    // box width, 320.
    int marker = 130;
    bool dots = true;
    // Centres of the dots, relative to the top left corner of kDotBox.
    std::vector<POINT> placed{{40, 30}, {70, 52}};
    std::string lastKey = "none";
    std::string lastClick = "none";
    HFONT western = nullptr;
    HFONT japanese = nullptr;
    HFONT arial = nullptr;
    HFONT menuFont = nullptr;
    HBITMAP dot = nullptr;
    HBITMAP dotMask = nullptr;
};

State g; // one demo window per process

// Layout of the client area.
constexpr RECT kTextBox{16, 36, 700, 150};
constexpr RECT kXorBox{16, 170, 336, 330};
constexpr RECT kDotBox{356, 170, 700, 330};
constexpr RECT kEdgeBox{16, 350, 700, 420};

// A negative height asks for that character height, without the internal leading that a positive
// cell height includes.
HFONT font(const char* face, int height, LONG weight = FW_NORMAL) {
    return CreateFont(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, face);
}

int menuBarHeight() { return GetSystemMetrics(SM_CYMENU) + 2; }

// Measures with the font selected in dc, so the caller must select the menu font first. Text 40
// pixels wide gives an entry of 56, from x = 4 to 60, and the next one starts at 60.
void layoutMenuBar(HDC dc) {
    g.barItems.clear();
    int x = 4;
    char text[128];
    for (int i = 0; i < GetMenuItemCount(g.menu); ++i) {
        GetMenuString(g.menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        RECT r{0, 0, 0, 0};
        DrawText(dc, text, -1, &r, DT_CALCRECT | DT_SINGLELINE);
        const int w = r.right + 16;
        g.barItems.push_back(RECT{x, 1, x + w, menuBarHeight() - 1});
        x += w;
    }
}

// Makes every item of the sub-menus owner-drawn, its text kept as item data.
void makeOwnerDrawn(HMENU menu) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        // Read before the item is modified, so that its check mark and grayed state can be carried
        // over below.
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (state & MF_SEPARATOR)
            continue;
        char text[128];
        GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        // The text has to be copied out first: once the item is owner-drawn, the menu holds a
        // pointer in place of the string.
        g.itemData.push_back(std::make_unique<ItemData>(ItemData{text}));
        const UINT id = GetMenuItemID(menu, i);
        // With MF_OWNERDRAW the last argument is the item data that comes back in the measure and
        // draw messages. The unchanged id keeps commands working.
        ModifyMenu(menu, static_cast<UINT>(i), MF_BYPOSITION | MF_OWNERDRAW | (state & (MF_CHECKED | MF_GRAYED)), id,
                   reinterpret_cast<LPCSTR>(g.itemData.back().get()));
    }
}

void paintMenuBar(HDC dc) {
    RECT bar{0, 0, 4000, menuBarHeight()};
    FillRect(dc, &bar, GetSysColorBrush(COLOR_3DFACE));
    HGDIOBJ old = SelectObject(dc, g.menuFont);
    // Laid out after the font is selected and at every paint, so the click areas match what is
    // drawn.
    layoutMenuBar(dc);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
    char text[128];
    for (std::size_t i = 0; i < g.barItems.size(); ++i) {
        RECT r = g.barItems[i];
        GetMenuString(g.menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        if (static_cast<int>(i) == g.openIndex) {
            DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
            OffsetRect(&r, 1, 1);
        }
        DrawText(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    SelectObject(dc, old);
}

void paintText(HDC dc) {
    RECT box = kTextBox;
    DrawEdge(dc, &box, EDGE_ETCHED, BF_RECT);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    HGDIOBJ old = SelectObject(dc, g.western);
    TextOut(dc, 28, 46, "MS Sans Serif: The quick brown fox jumps over the lazy dog. 0123456789", -1);
    SelectObject(dc, g.japanese);
    // TextOut prints the "&" as it stands, while DrawText below takes it as the mark to underline
    // the next letter.
    TextOut(dc, 28, 70, "ＭＳ Ｐゴシック: いろはにほへと　ショートカットキー　元に戻す（&U）", -1);
    SelectObject(dc, g.arial);
    TextOut(dc, 28, 94, "Arial with Japanese glyphs: メニュー、設定、ヘルプ", -1);
    SelectObject(dc, g.western);
    RECT centred{28, 118, 688, 142};
    FillRect(dc, &centred, GetSysColorBrush(COLOR_WINDOW));
    DrawText(dc, "DrawText: centred on one line, with a &mnemonic", -1, &centred,
             DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
}

void paintXor(HDC dc) {
    RECT box = kXorBox;
    // A background with some colour to show what XOR does to it.
    for (int y = box.top; y < box.bottom; y += 20) {
        // Over the eight bands red climbs from 40 to 180 and blue falls from 120 to 50, so the
        // components stay within 0 to 255.
        HBRUSH b = CreateSolidBrush(RGB(40 + (y - box.top), 60, 120 - (y - box.top) / 2));
        RECT band{box.left, y, box.right, std::min<LONG>(y + 20, box.bottom)};
        FillRect(dc, &band, b);
        DeleteObject(b);
    }
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
    // Each pen is XORed with what is there: green (0, 255, 0) over the first band (40, 60, 120)
    // gives (40, 195, 120).
    SetROP2(dc, R2_XORPEN);
    HPEN green = CreatePen(PS_SOLID, 2, RGB(0, 255, 0));
    HPEN yellow = CreatePen(PS_SOLID, 1, RGB(255, 255, 0));
    HPEN red = CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
    SelectObject(dc, green);
    // Start points move down by 20 while end points move up by 20, so the lines all cross at the
    // centre of the box, (176, 250).
    for (int i = 0; i < 8; ++i) {
        MoveToEx(dc, box.left, box.top + i * 20, nullptr);
        LineTo(dc, box.right, box.bottom - i * 20);
    }
    SelectObject(dc, yellow);
    // Apart from the two ends, these are fixed client coordinates; they must be changed along with
    // kXorBox if it moves.
    POINT steps[] = {{box.left, 300}, {80, 300},  {80, 260},  {160, 260},
                     {160, 220},      {240, 220}, {240, 250}, {box.right, 250}};
    Polyline(dc, steps, 8);
    SelectObject(dc, red);
    MoveToEx(dc, box.left + g.marker, box.top, nullptr);
    LineTo(dc, box.left + g.marker, box.bottom);
    // Puts the old pen back before the three are deleted, since a pen must not be deleted while
    // selected. It also lifts the clipping, which would cut off the frame drawn 2 pixels outside
    // the box.
    RestoreDC(dc, saved);
    for (HPEN p : {green, yellow, red})
        DeleteObject(p);
    RECT frame = kXorBox;
    InflateRect(&frame, 2, 2);
    DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT);
}

// The order matters: the AND blackens the dot's shape and keeps the rest, then the OR adds the
// colours. On 0xC0C0C0 an 'x' pixel goes to 0 and then 0xE02020, while a '.' pixel stays as it
// was. The offset of 6 puts the middle of the 13 pixels on the given point.
void drawDot(HDC dc, HDC image, HDC mask, POINT at) {
    BitBlt(dc, at.x - 6, at.y - 6, 13, 13, mask, 0, 0, SRCAND);
    BitBlt(dc, at.x - 6, at.y - 6, 13, 13, image, 0, 0, SRCPAINT);
}

void paintDots(HDC dc) {
    const RECT box = kDotBox;
    // A checkerboard, so that the mask's work shows.
    for (int y = box.top; y < box.bottom; y += 16)
        for (int x = box.left; x < box.right; x += 16) {
            // The box is 344 pixels wide, 21 cells of 16 and a half one, so the last column is cut
            // to 8 pixels.
            RECT cell{x, y, std::min<LONG>(x + 16, box.right), std::min<LONG>(y + 16, box.bottom)};
            FillRect(dc, &cell,
                     GetSysColorBrush(((x - box.left) / 16 + (y - box.top) / 16) % 2 ? COLOR_WINDOW : COLOR_3DLIGHT));
        }
    if (g.dots) {
        HDC image = CreateCompatibleDC(dc), mask = CreateCompatibleDC(dc);
        HGDIOBJ oldImage = SelectObject(image, g.dot), oldMask = SelectObject(mask, g.dotMask);
        const int saved = SaveDC(dc);
        // A dot placed near the edge reaches up to 6 pixels beyond its centre and would otherwise
        // spill over the frame.
        IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
        for (const POINT& p : g.placed)
            drawDot(dc, image, mask, POINT{box.left + p.x, box.top + p.y});
        RestoreDC(dc, saved);
        // The bitmaps are taken out before their contexts go, because the next paint selects the
        // same ones again.
        SelectObject(image, oldImage);
        SelectObject(mask, oldMask);
        DeleteDC(image);
        DeleteDC(mask);
    }
    RECT frame = kDotBox;
    InflateRect(&frame, 2, 2);
    DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT);
}

void paintEdges(HDC dc) {
    const UINT edges[] = {EDGE_RAISED, EDGE_SUNKEN, EDGE_ETCHED, EDGE_BUMP};
    const char* names[] = {"Raised", "Sunken", "Etched", "Bump"};
    SelectObject(dc, g.western);
    SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < 4; ++i) {
        RECT r{kEdgeBox.left + i * 140, kEdgeBox.top, kEdgeBox.left + i * 140 + 120, kEdgeBox.top + 40};
        // BF_ADJUST shrinks r to the area inside the edge, so the label is centred there and does
        // not touch the border.
        DrawEdge(dc, &r, edges[i], BF_RECT | BF_MIDDLE | BF_ADJUST);
        DrawText(dc, names[i], -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    RECT focus{kEdgeBox.left + 568, kEdgeBox.top + 4, kEdgeBox.left + 684, kEdgeBox.top + 36};
    DrawText(dc, "Focus", -1, &focus, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The focus rectangle is drawn with XOR: a second call at the same place would remove it.
    DrawFocusRect(dc, &focus);
    const char* grayed = "Disabled text";
    DrawState(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(grayed), 0, kEdgeBox.left + 4, kEdgeBox.top + 50, 0, 0,
              DST_TEXT | DSS_DISABLED);
}

void paintStatus(HWND hwnd, HDC dc) {
    RECT client;
    GetClientRect(hwnd, &client);
    RECT status{2, client.bottom - 24, client.right - 2, client.bottom - 2};
    DrawEdge(dc, &status, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    FillRect(dc, &status, GetSysColorBrush(COLOR_3DFACE));
    char text[256];
    std::snprintf(text, sizeof text, "Last key: %s    Last click: %s    Marker: %d", g.lastKey.c_str(),
                  g.lastClick.c_str(), g.marker);
    SelectObject(dc, g.western);
    InflateRect(&status, -4, 0);
    // DT_NOPREFIX shows an "&" in a key name as a character instead of underlining the next one.
    DrawText(dc, text, -1, &status, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void onPaint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    // The paint functions leave fonts, colours and modes set in dc. Restoring it at the end frees
    // the fonts of g from the context, so that WM_DESTROY can delete them.
    const int saved = SaveDC(dc);
    paintMenuBar(dc);
    paintText(dc);
    paintXor(dc);
    paintDots(dc);
    paintEdges(dc);
    paintStatus(hwnd, dc);
    RestoreDC(dc, saved);
    EndPaint(hwnd, &ps);
}

// The owner-drawn menu items: check mark column, label, key text.
void onMeasureItem(HWND hwnd, MEASUREITEMSTRUCT& m) {
    const auto* item = reinterpret_cast<const ItemData*>(m.itemData);
    if (m.CtlType != ODT_MENU || !item)
        return;
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, g.menuFont);
    RECT r{0, 0, 0, 0};
    // The font and the expanded tab make the width cover both label and key text, with a gap
    // between them.
    DrawText(dc, item->text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    // Of the 56 extra pixels, onDrawItem uses 22 on the left for the check mark column and 16 on
    // the right; the rest widens the gap before the key text.
    m.itemWidth = static_cast<UINT>(r.right + 16 + 40);
    m.itemHeight = static_cast<UINT>(GetSystemMetrics(SM_CYMENU));
}

void onDrawItem(const DRAWITEMSTRUCT& d) {
    const auto* item = reinterpret_cast<const ItemData*>(d.itemData);
    if (d.CtlType != ODT_MENU || !item)
        return;
    HDC dc = d.hDC;
    const bool selected = (d.itemState & ODS_SELECTED) != 0;
    const bool grayed = (d.itemState & ODS_GRAYED) != 0;
    RECT r = d.rcItem;
    FillRect(dc, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    if (d.itemState & ODS_CHECKED) {
        // Three parallel strokes, one pixel apart.
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        HGDIOBJ old = SelectObject(dc, pen);
        // Centres a mark area 16 pixels high in the row. In a row of 18, y is top + 1 and the
        // first stroke runs from (left + 6, top + 7) through (left + 8, top + 9) to (left + 13,
        // top + 4), inside the 22-pixel column.
        const int x = r.left + 2, y = r.top + (r.bottom - r.top - 16) / 2;
        for (int k = 0; k < 3; ++k) {
            MoveToEx(dc, x + 4, y + 6 + k, nullptr);
            LineTo(dc, x + 6, y + 8 + k);
            LineTo(dc, x + 11, y + 3 + k);
        }
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    SelectObject(dc, g.menuFont);
    SetBkMode(dc, TRANSPARENT);
    std::string label = item->text, keys;
    // "&Dots\tD" splits into the label "&Dots" and the keys "D". Without a tab, keys stays empty
    // and draws nothing.
    if (auto tab = label.find('\t'); tab != std::string::npos) {
        keys = label.substr(tab + 1);
        label.resize(tab);
    }
    RECT text{r.left + 22, r.top, r.right - 16, r.bottom};
    if (grayed && !selected) {
        // DrawState takes a position rather than a rectangle to centre in, so the label's height
        // is measured first.
        RECT measure{0, 0, 0, 0};
        DrawText(dc, label.c_str(), -1, &measure, DT_CALCRECT | DT_SINGLELINE);
        DrawState(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(label.c_str()), 0, text.left,
                  text.top + (r.bottom - r.top - measure.bottom) / 2, measure.right, measure.bottom,
                  DST_PREFIXTEXT | DSS_DISABLED);
        return;
    }
    SetTextColor(dc, GetSysColor(grayed ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    DrawText(dc, label.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    DrawText(dc, keys.c_str(), -1, &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
}

// Menu choices and shortcuts both arrive here, so the D key and the menu item act alike. Unknown
// ids change nothing and cause no repaint.
void onCommand(HWND hwnd, UINT id) {
    switch (id) {
    case ID_DOTS:
        g.dots = !g.dots;
        // Keeps the check mark in the menu in step with g.dots.
        CheckMenuItem(g.menu, ID_DOTS, MF_BYCOMMAND | (g.dots ? MF_CHECKED : MF_UNCHECKED));
        break;
    case ID_CLEAR:
        g.placed.clear();
        break;
    case ID_JAPANESE:
        g.lastClick = "日本語の項目";
        break;
    case ID_ABOUT:
        g.lastClick = "About";
        break;
    case ID_EXIT:
        DestroyWindow(hwnd);
        // The window is already destroyed at this point, so the repaint below must be skipped.
        return;
    default:
        return;
    }
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Bits 16 to 23 of lParam hold the scan code and bit 24 the extended flag: 0x014B0001 gives "scan
// 0x4B, extended". A key without a name leaves name empty.
std::string keyText(WPARAM vk, LPARAM lParam) {
    char name[32] = "";
    GetKeyNameText(static_cast<LONG>(lParam), name, sizeof name);
    char text[96];
    std::snprintf(text, sizeof text, "%s (VK 0x%02X, scan 0x%02X%s)", name, static_cast<unsigned>(vk),
                  static_cast<unsigned>((lParam >> 16) & 0xFF), (lParam & (1 << 24)) ? ", extended" : "");
    return text;
}

LRESULT demoProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        g.instance = cs->hInstance;
        g.menu = LoadMenu(g.instance, MAKEINTRESOURCE(IDM_MAIN));
        // Returning -1 from WM_CREATE makes window creation fail, so createDemoWindow returns
        // null.
        if (!g.menu)
            return -1;
        for (int i = 0; i < GetMenuItemCount(g.menu); ++i)
            makeOwnerDrawn(GetSubMenu(g.menu, i));
        g.western = font("MS Sans Serif", -11);
        g.japanese = font("ＭＳ Ｐゴシック", -12);
        g.arial = font("Arial", -14, FW_BOLD);
        NONCLIENTMETRICS m{};
        // The size must be filled in before the call, which uses it to tell the layout of the
        // structure.
        m.cbSize = sizeof m;
        SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0);
        g.menuFont = CreateFontIndirect(&m.lfMenuFont);
        g.dot = LoadBitmap(g.instance, MAKEINTRESOURCE(IDB_DOT));
        g.dotMask = LoadBitmap(g.instance, MAKEINTRESOURCE(IDB_DOT_MASK));
        return 0;
    }
    case WM_PAINT:
        onPaint(hwnd);
        return 0;
    case WM_MEASUREITEM:
        onMeasureItem(hwnd, *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_DRAWITEM:
        onDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND:
        // The high word tells a shortcut from a menu choice; dropping it sends both the same way.
        onCommand(hwnd, LOWORD(wParam));
        return 0;
    case WM_MENUPOPUPCLOSED:
        g.popup = nullptr;
        g.openIndex = -1;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_KEYDOWN:
        // While a popup is open it gets the keys, and neither the marker nor the last key changes.
        if (g.popup) {
            menuPopupKey(g.popup, static_cast<UINT>(wParam));
            return 0;
        }
        g.lastKey = keyText(wParam, lParam);
        if (wParam == VK_LEFT)
            g.marker = std::max(0, g.marker - 10);
        else if (wParam == VK_RIGHT)
            g.marker = std::min(static_cast<int>(kXorBox.right - kXorBox.left), g.marker + 10);
        else if (wParam == VK_F10)
            openDemoMenu(hwnd, 0);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SYSKEYDOWN:
        g.lastKey = "Alt+" + keyText(wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        if (wParam == VK_F10) {
            openDemoMenu(hwnd, 0);
            return 0;
        }
        // Other Alt keys go on to DefWindowProc, which is what lets Alt+F4 close the window. F10
        // returns above to keep the default menu handling out.
        break;
    case WM_LBUTTONDOWN: {
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        SetFocus(hwnd);
        // The bar is tested first, so a click that opens a menu is neither recorded nor turned
        // into a dot.
        for (std::size_t i = 0; i < g.barItems.size(); ++i)
            if (PtInRect(&g.barItems[i], p)) {
                openDemoMenu(hwnd, static_cast<int>(i));
                return 0;
            }
        char text[64];
        std::snprintf(text, sizeof text, "(%d, %d)", static_cast<int>(p.x), static_cast<int>(p.y));
        g.lastClick = text;
        // A click at (400, 200) is stored as (44, 30), and paintDots adds the corner of the box
        // again. Dots can be placed while hidden and appear when switched on.
        if (PtInRect(&kDotBox, p))
            g.placed.push_back(POINT{p.x - kDotBox.left, p.y - kDotBox.top});
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case WM_DESTROY:
        for (HGDIOBJ o :
             {static_cast<HGDIOBJ>(g.western), static_cast<HGDIOBJ>(g.japanese), static_cast<HGDIOBJ>(g.arial),
              static_cast<HGDIOBJ>(g.menuFont), static_cast<HGDIOBJ>(g.dot), static_cast<HGDIOBJ>(g.dotMask)})
            DeleteObject(o);
        // The menu goes before the item data because its items still point there.
        DestroyMenu(g.menu);
        g.itemData.clear();
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

void registerDemoWindowClass(HINSTANCE instance) {
    WNDCLASS wc{};
    // With this style the second press of a double click arrives as a different message, which
    // demoProc leaves to the default, so a double click places one dot.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = demoProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // A system colour is given as its index plus one, so that index 0 is not taken for no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
    wc.lpszClassName = kClass;
    RegisterClass(&wc);
    registerMenuPopupClass(instance);
}

HWND createDemoWindow(HINSTANCE instance, int x, int y, int width, int height) {
    char caption[128];
    LoadString(instance, IDS_CAPTION, caption, sizeof caption);
    return CreateWindowEx(0, kClass, caption, WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, width, height, nullptr, nullptr,
                          instance, nullptr);
}

// Closes the popup that is open, then opens the one at index. An index outside the laid-out bar,
// such as -1, opens nothing.
void openDemoMenu(HWND window, int index) {
    if (g.popup) {
        DestroyWindow(g.popup);
        g.popup = nullptr;
    }
    if (index < 0 || index >= static_cast<int>(g.barItems.size()))
        return;
    g.openIndex = index;
    // The popup hangs from the lower left corner of its bar entry, converted from client to screen
    // coordinates.
    POINT at{g.barItems[static_cast<std::size_t>(index)].left, g.barItems[static_cast<std::size_t>(index)].bottom};
    ClientToScreen(window, &at);
    g.popup = openMenuPopup(window, GetSubMenu(g.menu, index), at);
    InvalidateRect(window, nullptr, TRUE);
}

// The shortcuts take effect when the message loop translates its messages with this table, which
// turns them into WM_COMMAND.
HACCEL demoAccelerators(HINSTANCE instance) { return LoadAccelerators(instance, MAKEINTRESOURCE(IDA_MAIN)); }

} // namespace demo
