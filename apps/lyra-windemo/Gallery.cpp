// lyra-windemo --gallery [--lang en|ja] [--screenshot FILE]
//
// Every standard and common control in one dialog built from a template, in
// English or Japanese: buttons of every kind, static controls, edit, list
// box, combo box, scroll bar, trackbars (flat and upright), up-down, hot key,
// list view, a toolbar with its tooltip and a rebar. With --screenshot the
// dialog is made on the headless desktop, the mouse rests on a toolbar button
// until its tip shows, and the screen is written as a PNG file; otherwise it
// runs on the X display until closed.

#include "Gallery.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win32/CommCtrl.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/display/X11Display.h"
#include "platform/win32/input/Input.h"
#include "platform/win32/message/Clock.h"

namespace demo {

namespace {

using lyra::DialogControlResource;
using lyra::DialogResource;

// One text in both languages; tr() picks the one in use.
struct Text {
    const char* english;
    const char* japanese;
};
// Has to be set before the first text is asked for. runGallery sets it from the arguments before
// it builds the template, and nothing changes it while the dialog is open.
bool g_japanese = false;
// The answer points to a string literal and not into the Text, so it stays good even when the Text
// is a temporary, as in tr({"Band", "バンド"}).
const char* tr(const Text& t) { return g_japanese ? t.japanese : t.english; }

// Numbers start at 10 to stay clear of IDOK and IDCANCEL, which are 1 and 2. kRadio1 and kRadio2
// have to be neighbours because CheckRadioButton works on a range.
enum : UINT {
    kPush = 10,
    kDefault,
    kCheck,
    kThree,
    kRadio1,
    kRadio2,
    kConnect,
    kAdd,
    kOwner,
    kDisabled,
    kBitmapButton,
    kBitmapStatic = 30,
    kEdit = 40,
    kList,
    kCombo,
    kScroll,
    kTrack = 50,
    kBuddy,
    kSpin,
    kHotKey,
    kListView,
    kToolbar,
    kRebar,
    kTrackVert,
    kTrackPlain,
};

// The tools' commands follow one another without a gap, because the tip text is found by
// subtracting kToolNew.
enum : UINT { kToolNew = 1001, kToolLoop, kToolLocked };

constexpr Text kTitle{"Control gallery", "コントロール一覧"};
constexpr Text kItems[] = {
    {"First", "一番目"}, {"Second", "二番目"}, {"Third", "三番目"}, {"Fourth", "四番目"}, {"Fifth", "五番目"}};

// The template's rows, texts in the chosen language.
std::vector<DialogControlResource> controls() {
    const DWORD v = WS_VISIBLE;
    auto t = [](const Text& text) { return tr(text); };
    // The order of the rows is also the tab order. WS_GROUP starts a group that lasts until the
    // next control with that style: the radio buttons' group begins at kRadio1 and ends before
    // kConnect, so the arrow keys stay within the pair. Controls numbered 0xFFFF are not addressed
    // by the code. CCS_NORESIZE keeps the toolbar and the rebar where the template puts them;
    // without it they would lay themselves out along the parent's edge.
    return {
        {"Button", t({"Buttons", "ボタン"}), 0xFFFF, 4, 4, 124, 142, BS_GROUPBOX | v},
        {"Button", t({"&Push", "プッシュ(&P)"}), kPush, 12, 16, 52, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP | v},
        {"Button", t({"&Default", "既定(&D)"}), kDefault, 68, 16, 52, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | v},
        {"Button", t({"&Check box", "チェック(&C)"}), kCheck, 12, 36, 108, 10,
         BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP | v},
        {"Button", t({"&Three states", "3 状態(&T)"}), kThree, 12, 48, 108, 10, BS_AUTO3STATE | WS_TABSTOP | v},
        {"Button", t({"&Radio one", "ラジオ 1(&R)"}), kRadio1, 12, 60, 108, 10,
         BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP | v},
        {"Button", t({"Radio t&wo", "ラジオ 2(&W)"}), kRadio2, 12, 72, 108, 10, BS_AUTORADIOBUTTON | v},
        {"Button", t({"Connect", "結合"}), kConnect, 12, 86, 52, 14,
         BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP | WS_GROUP | v},
        {"Button", t({"Add", "加算"}), kAdd, 68, 86, 52, 14, BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP | v},
        {"Button", "", kOwner, 12, 104, 52, 14, BS_OWNERDRAW | WS_TABSTOP | v},
        {"Button", t({"Disabled", "無効"}), kDisabled, 68, 104, 52, 14, BS_PUSHBUTTON | WS_DISABLED | WS_TABSTOP | v},
        {"Button", "", kBitmapButton, 12, 124, 52, 16, BS_PUSHBUTTON | BS_BITMAP | WS_TABSTOP | v},

        {"Button", t({"Static", "スタティック"}), 0xFFFF, 132, 4, 124, 142, BS_GROUPBOX | v},
        {"Static", t({"Left text", "左寄せ"}), 0xFFFF, 140, 16, 108, 8, SS_LEFT | v},
        {"Static", t({"Centred text", "中央揃え"}), 0xFFFF, 140, 28, 108, 8, SS_CENTER | v},
        {"Static", t({"Right text", "右寄せ"}), 0xFFFF, 140, 40, 108, 8, SS_RIGHT | v},
        {"Static", t({"Sunken", "くぼみ"}), 0xFFFF, 140, 52, 108, 11, SS_LEFT | SS_SUNKEN | v},
        {"Static", "", 0xFFFF, 140, 68, 108, 2, SS_ETCHEDHORZ | v},
        {"Static", "", 0xFFFF, 140, 74, 30, 18, SS_BLACKFRAME | v},
        {"Static", "", 0xFFFF, 176, 74, 30, 18, SS_GRAYRECT | v},
        {"Static", "", 0xFFFF, 212, 74, 36, 18, SS_ETCHEDFRAME | v},
        {"Static", "", kBitmapStatic, 140, 98, 16, 16, SS_BITMAP | SS_CENTERIMAGE | v},
        {"Static", t({"A label long enough to wrap onto a second line.", "二行に折り返すほど長いラベルの例です。"}),
         0xFFFF, 160, 98, 88, 24, SS_LEFT | v},
        {"Static", t({"Disabled label", "無効のラベル"}), 0xFFFF, 140, 128, 108, 8, SS_LEFT | WS_DISABLED | v},

        {"Button", t({"Lists", "リスト"}), 0xFFFF, 260, 4, 184, 142, BS_GROUPBOX | v},
        {"Edit", t({"Edit text", "エディット"}), kEdit, 268, 16, 168, 12,
         ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP | v},
        {"ListBox", "", kList, 268, 32, 168, 50, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | v},
        {"ComboBox", "", kCombo, 268, 88, 168, 60, CBS_DROPDOWNLIST | WS_TABSTOP | v},
        {"ScrollBar", "", kScroll, 268, 108, 168, 10, SBS_HORZ | v},

        {"Button", t({"Common controls", "コモンコントロール"}), 0xFFFF, 4, 150, 440, 96, BS_GROUPBOX | v},
        {"msctls_trackbar32", "", kTrack, 12, 162, 120, 20, TBS_AUTOTICKS | WS_TABSTOP | WS_GROUP | v},
        {"Edit", "", kBuddy, 140, 164, 40, 12, ES_NUMBER | WS_BORDER | WS_TABSTOP | v},
        {"msctls_updown32", "", kSpin, 180, 164, 10, 12, UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | v},
        {"msctls_hotkey32", "", kHotKey, 196, 164, 80, 12, WS_BORDER | WS_TABSTOP | v},
        {"SysListView32", "", kListView, 12, 188, 264, 52,
         LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | v},
        {"ToolbarWindow32", "", kToolbar, 284, 162, 104, 20,
         CCS_NODIVIDER | CCS_NORESIZE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | v},
        {"ReBarWindow32", "", kRebar, 284, 186, 104, 18, CCS_NODIVIDER | CCS_NORESIZE | RBS_BANDBORDERS | v},
        {"msctls_trackbar32", "", kTrackVert, 396, 162, 20, 78, TBS_VERT | TBS_BOTH | TBS_AUTOTICKS | WS_TABSTOP | v},
        {"msctls_trackbar32", "", kTrackPlain, 420, 162, 16, 78, TBS_VERT | TBS_NOTICKS | WS_TABSTOP | v},
        {"Button", "OK", IDOK, 284, 208, 50, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP | v},
        {"Button", t({"Cancel", "キャンセル"}), IDCANCEL, 338, 208, 50, 14, BS_PUSHBUTTON | WS_TABSTOP | v},
    };
}

// A small picture drawn by code: a green square with a yellow diamond.
HBITMAP makeBitmap(int size, int count) {
    // The pictures lie side by side in one bitmap, so a row is size * count pixels long. A size of
    // 16 and a count of 3 give 48 by 16, or 768 pixels.
    std::vector<DWORD> pixels(static_cast<std::size_t>(size * count * size));
    for (int n = 0; n < count; ++n)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // The sum of the distances from the middle, across and down, gives a diamond. With
                // size 16 the limit is 5, so the offset 2,2 is inside and 3,2 is already outside.
                const int cx = std::abs(x - size / 2), cy = std::abs(y - size / 2);
                const DWORD colours[] = {0x2E8B57, 0x4169E1, 0xB22222};
                // The ground colour changes with the picture: green for the first, then blue, then
                // red, then green again.
                DWORD c = cx + cy < size / 3 ? 0xFFD700 : colours[n % 3];
                // The dark edge comes last, so it wins over the ground and the diamond.
                if (x == 0 || y == 0 || x == size - 1 || y == size - 1)
                    c = 0x202020;
                // Row first, then picture, then column: with size 16 and count 3, column 2 of row
                // 1 in picture 2 is 1 * 48 + 2 * 16 + 2 = 82.
                pixels[static_cast<std::size_t>(y * size * count + n * size + x)] = c;
            }
    // CreateBitmap copies the pixels, so the vector may go when the function returns. The caller
    // owns the bitmap.
    return CreateBitmap(size * count, size, 1, 32, pixels.data());
}

// The controls only use these bitmaps and do not own them, so the handles are kept here until
// runGallery deletes them after the dialog is gone.
HBITMAP g_bitmap = nullptr;
HBITMAP g_strip = nullptr;

// Gives each control its content and state. It runs from WM_INITDIALOG, when the template's
// controls exist but the dialog has not been shown yet.
void fill(HWND dialog) {
    CheckDlgButton(dialog, kCheck, BST_CHECKED);
    CheckDlgButton(dialog, kThree, BST_INDETERMINATE);
    // Checks the last argument's button and clears the others from kRadio1 to kRadio2.
    CheckRadioButton(dialog, kRadio1, kRadio2, kRadio1);
    CheckDlgButton(dialog, kConnect, BST_CHECKED);
    g_bitmap = makeBitmap(14, 1);
    // The button and the static control share one bitmap, so it must stay until both are
    // destroyed.
    SendDlgItemMessage(dialog, kBitmapButton, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(g_bitmap));
    SendDlgItemMessage(dialog, kBitmapStatic, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(g_bitmap));

    for (const Text& item : kItems) {
        SendDlgItemMessage(dialog, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(tr(item)));
        SendDlgItemMessage(dialog, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(tr(item)));
    }
    SendDlgItemMessage(dialog, kList, LB_SETCURSEL, 1, 0);
    SendDlgItemMessage(dialog, kCombo, CB_SETCURSEL, 0, 0);
    // In order: range 0 to 100, page 20, position 30. The page shortens the way of the thumb: the
    // highest position a user can reach is 100 - 20 + 1 = 81.
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 100, 20, 30, 0};
    SetScrollInfo(GetDlgItem(dialog, kScroll), SB_CTL, &si, TRUE);

    // The range is packed with the minimum in the low word and the maximum in the high word, here
    // 0 to 10.
    SendDlgItemMessage(dialog, kTrack, TBM_SETRANGE, TRUE, MAKELONG(0, 10));
    SendDlgItemMessage(dialog, kTrack, TBM_SETPOS, TRUE, 4);
    SendDlgItemMessage(dialog, kTrackVert, TBM_SETRANGE, TRUE, MAKELONG(0, 8));
    SendDlgItemMessage(dialog, kTrackVert, TBM_SETPOS, TRUE, 2);
    SendDlgItemMessage(dialog, kTrackPlain, TBM_SETRANGE, TRUE, MAKELONG(0, 8));
    SendDlgItemMessage(dialog, kTrackPlain, TBM_SETPOS, TRUE, 6);
    // The buddy comes first: with UDS_SETBUDDYINT the up-down writes its position into the buddy,
    // so the 42 set below appears in the edit box. The range also has to come before the position,
    // which is held within it.
    SendDlgItemMessage(dialog, kSpin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(dialog, kBuddy)), 0);
    SendDlgItemMessage(dialog, kSpin, UDM_SETRANGE32, 0, 100);
    SendDlgItemMessage(dialog, kSpin, UDM_SETPOS32, 0, 42);
    // The low byte is the key and the high byte the modifiers, so the control shows Ctrl+Z.
    SendDlgItemMessage(dialog, kHotKey, HKM_SETHOTKEY, MAKEWORD('Z', HOTKEYF_CONTROL), 0);

    HWND lv = GetDlgItem(dialog, kListView);
    // A mask of 0 in wParam means that the styles in lParam are set as they stand.
    SendMessage(lv, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
    RECT r{};
    GetClientRect(lv, &r);
    const Text columns[] = {{"Command", "コマンド"}, {"Key", "キー"}};
    for (int i = 0; i < 2; ++i) {
        LVCOLUMN c{};
        c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        // Two thirds and one third of the client width. For 300 pixels that is 200 and 100;
        // rounding down keeps the sum within the width, so no horizontal scroll bar is needed.
        c.cx = i == 0 ? r.right * 2 / 3 : r.right / 3;
        c.pszText = const_cast<LPSTR>(tr(columns[i]));
        c.iSubItem = i;
        SendMessage(lv, LVM_INSERTCOLUMN, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&c));
    }
    const Text rows[][2] = {{{"Undo", "元に戻す"}, {"Ctrl+Z", "Ctrl+Z"}},
                            {{"Redo", "やり直し"}, {"Ctrl+Y", "Ctrl+Y"}},
                            {{"Insert", "挿入"}, {"I", "I"}}};
    // The rows go in from 0 upwards, so each insertion lands at index i, and the text of the
    // second column can then be set for that same index.
    for (int i = 0; i < 3; ++i) {
        LVITEM item{};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = const_cast<LPSTR>(tr(rows[i][0]));
        SendMessage(lv, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
        // The structure is used again for column 1. LVM_SETITEMTEXT takes the row from wParam and
        // only the column and the text from the structure.
        item.iSubItem = 1;
        item.pszText = const_cast<LPSTR>(tr(rows[i][1]));
        SendMessage(lv, LVM_SETITEMTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    LVITEM selected{};
    // The mask limits the change to the selection bit; wParam 0 is the first row.
    // LVS_SHOWSELALWAYS in the template keeps the selection visible while another control has the
    // focus.
    selected.stateMask = LVIS_SELECTED;
    selected.state = LVIS_SELECTED;
    SendMessage(lv, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&selected));

    HWND rebar = GetDlgItem(dialog, kRebar);
    HWND bandChild = CreateWindowEx(0, "Edit", tr({"Band", "バンド"}), WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 60, 18,
                                    rebar, nullptr, nullptr, nullptr);
    // The template gives its font only to the controls it makes itself. This edit box is created
    // by hand as the rebar's child, so it is handed the dialog's font.
    SendMessage(bandChild, WM_SETFONT, SendMessage(dialog, WM_GETFONT, 0, 0), FALSE);
    REBARBANDINFO band{};
    band.cbSize = sizeof band;
    // The rebar reads only the fields named in this mask, so a field filled in below has no effect
    // unless its flag is here.
    band.fMask = RBBIM_STYLE | RBBIM_TEXT | RBBIM_CHILD | RBBIM_CHILDSIZE;
    band.fStyle = RBBS_GRIPPERALWAYS;
    band.lpText = const_cast<LPSTR>(tr({"Rebar", "リバー"}));
    band.hwndChild = bandChild;
    band.cxMinChild = 40;
    band.cyMinChild = 18;
    // An index of -1 appends the band at the end.
    SendMessage(rebar, RB_INSERTBAND, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));

    HWND toolbar = GetDlgItem(dialog, kToolbar);
    // The toolbar has to know the size of TBBUTTON before buttons are added, and the size of a
    // picture before the strip is added, since it cuts the strip by that size.
    SendMessage(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessage(toolbar, TB_SETBITMAPSIZE, 0, MAKELONG(16, 16));
    g_strip = makeBitmap(16, 3);
    // With a null instance the second field is a bitmap handle and not a resource number. The 3 in
    // the message below is the number of pictures in the strip.
    TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(g_strip)};
    SendMessage(toolbar, TB_ADDBITMAP, 3, reinterpret_cast<LPARAM>(&add));
    // A plain button, a checked one, a separator and a disabled one.
    TBBUTTON buttons[] = {{0, kToolNew, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
                          {1, kToolLoop, TBSTATE_ENABLED | TBSTATE_CHECKED, BTNS_CHECK, {}, 0, 0},
                          {0, 0, 0, BTNS_SEP, {}, 0, 0},
                          {2, kToolLocked, 0, BTNS_BUTTON, {}, 0, 0}};
    // The count has to match the array above. A separator is counted as well, although it has no
    // command.
    SendMessage(toolbar, TB_ADDBUTTONS, 4, reinterpret_cast<LPARAM>(buttons));
}

// Paints the whole face of the button, because a button with BS_OWNERDRAW draws nothing by itself.
// The state flags tell whether it is pressed and whether it has the focus.
void drawOwner(const DRAWITEMSTRUCT& d) {
    const bool pressed = (d.itemState & ODS_SELECTED) != 0;
    HBRUSH brush = CreateSolidBrush(pressed ? RGB(0, 90, 160) : RGB(0, 120, 215));
    FillRect(d.hDC, &d.rcItem, brush);
    // The brush was only passed to FillRect and never selected, so it can be deleted at once.
    DeleteObject(brush);
    SetBkMode(d.hDC, TRANSPARENT);
    SetTextColor(d.hDC, RGB(255, 255, 255));
    RECT r = d.rcItem;
    DrawText(d.hDC, tr({"Owner-drawn", "オーナー描画"}), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (d.itemState & ODS_FOCUS) {
        InflateRect(&r, -2, -2);
        DrawFocusRect(d.hDC, &r);
    }
}

// TRUE means that the message is dealt with, FALSE leaves it to the dialog's default handling.
// TRUE for WM_INITDIALOG also lets the dialog manager put the focus on the first control that can
// take it.
INT_PTR galleryProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        fill(dialog);
        return TRUE;
    case WM_DRAWITEM:
        // For WM_DRAWITEM wParam is the number of the control, so drawing requests from other
        // controls are passed on.
        if (wParam == kOwner) {
            drawOwner(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        }
        return FALSE;
    case WM_NOTIFY: {
        // Each notification starts with the same header. Only that header is read until the code
        // shows that this is a tooltip asking for its text.
        auto* tip = reinterpret_cast<NMTTDISPINFO*>(lParam);
        if (tip->hdr.code != TTN_NEEDTEXT)
            return FALSE;
        const Text tips[] = {{"New pattern", "新しいパターン"}, {"Loop", "ループ"}, {"Locked", "ロック"}};
        // The command number gives the index: kToolLoop is 1002, less 1001 is 1, "Loop". The array
        // goes away on return, but the literals its entries point to stay, so the tip can go on
        // using the text.
        if (tip->hdr.idFrom >= kToolNew && tip->hdr.idFrom <= kToolLocked)
            tip->lpszText = const_cast<LPSTR>(tr(tips[tip->hdr.idFrom - kToolNew]));
        return TRUE;
    }
    case WM_COMMAND:
        // IDCANCEL comes from the Cancel button as well as from Escape and the caption's close
        // button, so they all end here.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            // The dialog is modeless, so it is destroyed directly and not with EndDialog. The quit
            // message then ends the loop in runGallery.
            DestroyWindow(dialog);
            PostQuitMessage(0);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

// Works off what is in the queue and returns without waiting, so the headless run can go on
// between injected events. IsDialogMessage handles Tab, arrows and mnemonics; a message it has
// taken must not be dispatched again.
void pump(HWND dialog) {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            return;
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

} // namespace

int runGallery(int argc, char** argv, HINSTANCE instance) {
    const char* screenshot = nullptr;
    // Starts at 2, because argv[1] is the --gallery switch that led here. Wrong arguments return
    // 2; a display, dialog or picture that fails returns 1.
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--lang") == 0 && i + 1 < argc) {
            const std::string lang = argv[++i];
            if (lang != "en" && lang != "ja") {
                std::fprintf(stderr, "lyra-windemo: --lang takes en or ja\n");
                return 2;
            }
            g_japanese = lang == "ja";
        } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            screenshot = argv[++i];
        } else {
            std::fprintf(stderr, "usage: lyra-windemo --gallery [--lang en|ja] [--screenshot FILE]\n");
            return 2;
        }
    }
    // Static because the override is given as a pointer. It is set here, after the arguments are
    // read, and keeps that value for the life of the program.
    static const lyra::Language language = g_japanese ? lyra::Language::Japanese : lyra::Language::English;
    lyra::setUserLanguageOverride(&language);
    // Registers the window classes named in the template: the first flag covers trackbar, up-down,
    // hot key, list view and toolbar, the second the rebar. A class that is not registered would
    // make the creation of the dialog fail.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_COOL_CLASSES};
    InitCommonControlsEx(&icc);

    if (!screenshot) {
        auto display = lyra::openDisplayFromEnvironment(840, 520);
        if (!display) {
            std::fprintf(stderr, "lyra-windemo: no X display; use --screenshot FILE for a headless picture\n");
            return 1;
        }
        lyra::Desktop::instance().setDisplay(std::move(display));
    } else {
        // With the manual clock the tooltip's delay passes by advanceClock below and not by
        // waiting.
        lyra::setManualClock(true);
        lyra::Desktop::instance().setSize(840, 520); // room for the Japanese dialog's larger font
    }

    const std::vector<DialogControlResource> rows = controls();
    // The size of 448 by 250 units leaves a margin of 4 around the group boxes: the right one ends
    // at 260 + 184 = 444 and the lower one at 150 + 96 = 246. Because the units follow the font,
    // the Japanese dialog at 9 points comes out larger from the same numbers.
    const DialogResource dialogTemplate{0,
                                        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME,
                                        0,
                                        8,
                                        8,
                                        448,
                                        250,
                                        tr(kTitle),
                                        g_japanese ? "ＭＳ Ｐゴシック" : "MS Sans Serif",
                                        static_cast<WORD>(g_japanese ? 9 : 8),
                                        rows};
    // WM_INITDIALOG is handled within this call, so when it returns the controls are filled and
    // both bitmaps exist.
    HWND dialog = CreateDialogIndirectParam(instance, &dialogTemplate, nullptr, galleryProc, 0);
    if (!dialog) {
        std::fprintf(stderr, "lyra-windemo: the gallery dialog could not be made\n");
        return 1;
    }
    int result = 0;
    if (screenshot) {
        pump(dialog);
        SetFocus(GetDlgItem(dialog, kCheck)); // shows a focus rectangle
        pump(dialog);
        // Rest the mouse on the first toolbar button until its tip shows.
        HWND toolbar = GetDlgItem(dialog, kToolbar);
        RECT button{};
        // The rectangle comes in the toolbar's client coordinates, so its centre is converted to
        // the screen before the mouse is moved there.
        SendMessage(toolbar, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&button));
        POINT over{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
        ClientToScreen(toolbar, &over);
        lyra::injectMouseMove(over);
        // The toolbar has to see the move before the clock is advanced, because that is what
        // starts the tip's delay. The delay is by default the double-click time, so at 500 ms the
        // clock moves 550, and the next pump delivers the timer that shows the tip.
        pump(dialog);
        lyra::advanceClock(static_cast<std::uint64_t>(GetDoubleClickTime()) + 50);
        pump(dialog);
        // A picture that misses the toolbar or its tip is no picture of the gallery.
        HWND tip = reinterpret_cast<HWND>(SendMessage(toolbar, TB_GETTOOLTIPS, 0, 0));
        if (!IsWindowVisible(toolbar) || !tip || !IsWindowVisible(tip)) {
            std::fprintf(stderr, "lyra-windemo: the toolbar's tooltip did not show\n");
            // The run goes on to the clean-up below, and only the exit code tells of the failure.
            result = 1;
        } else if (!lyra::Desktop::instance().saveScreenshot(screenshot)) {
            std::fprintf(stderr, "lyra-windemo: cannot write %s\n", screenshot);
            result = 1;
        }
        DestroyWindow(dialog);
        pump(nullptr);
    } else {
        MSG msg;
        // Ends at WM_QUIT, where GetMessage gives 0, and on an error, where it gives -1. The
        // dialog may already be destroyed while messages are still waiting, so IsWindow is asked
        // before its handle is used.
        while (GetMessage(&msg, nullptr, 0, 0) > 0)
            if (!IsWindow(dialog) || !IsDialogMessage(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        lyra::Desktop::instance().setDisplay(nullptr);
    }
    // Deleted only now, after both branches have finished with the dialog, because its controls
    // draw with these bitmaps as long as they live.
    DeleteObject(g_bitmap);
    DeleteObject(g_strip);
    return result;
}

} // namespace demo
