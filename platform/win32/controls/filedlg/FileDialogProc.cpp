// GetOpenFileName and GetSaveFileName: a modal dialog with a name field, the
// files of the folder that match the chosen type, the sub-folders with the
// way up, and OK/Cancel.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/win32/controls/filedlg/FileDialog.h"

namespace lyra {

namespace {

// Runs the open and save dialogs from template to result. run checks the caller's record, builds
// the controls and a Session on its stack, and blocks in the modal call; fileDialogProc finds that
// Session again through DWLP_USER. Folder, type and pattern changes update the Session and then
// refill the lists from it, while accept checks the name and writes the path back into the record.
// This per-thread error code is cleared at the start of a run, set where something fails, and read
// by CommDlgExtendedError.
thread_local DWORD t_lastError = 0;

// Both tables fill these fields by position, so a new field must go at the same place in each. The
// three message patterns go to snprintf with a single string argument and must keep exactly one
// %s.
struct Texts {
    const char* openTitle;
    const char* saveTitle;
    const char* name;
    const char* folders;
    const char* types;
    const char* open;
    const char* save;
    const char* cancel;
    const char* notFound;  // %s: the path
    const char* noPath;    // %s: the path
    const char* overwrite; // %s: the name
    const char* face;
    WORD points;
};
constexpr Texts kEnglish{"Open",
                         "Save As",
                         "File &name:",
                         "&Folders:",
                         "Files of &type:",
                         "&Open",
                         "&Save",
                         "Cancel",
                         "%s\nFile not found.\nCheck the file name and try again.",
                         "%s\nPath does not exist.\nCheck the path and try again.",
                         "%s already exists.\nDo you want to replace it?",
                         "MS Sans Serif",
                         8};
constexpr Texts kJapanese{"開く",
                          "名前を付けて保存",
                          "ファイル名(&N):",
                          "フォルダ(&F):",
                          "ファイルの種類(&T):",
                          "開く(&O)",
                          "保存(&S)",
                          "キャンセル",
                          "%s\nファイルが見つかりません。\nファイル名を確認してください。",
                          "%s\nパスが存在しません。\nパスを確認してください。",
                          "%s は既に存在します。\n上書きしますか?",
                          "ＭＳ Ｐゴシック",
                          9};
const Texts& texts() { return userLanguage() == Language::Japanese ? kJapanese : kEnglish; }

// What one run of the dialog works on.
struct Session {
    // The caller's record, not a copy: the result is written straight into it.
    OPENFILENAME* ofn;
    bool save;
    std::vector<FileFilter> filters;
    // Counts from 0, whereas nFilterIndex in the record counts from 1.
    std::size_t filter = 0;
    std::string folder;
    std::vector<std::string> typedPatterns; // a pattern typed into the name field wins over the type
};

// The first snprintf only measures; the second writes into a buffer with one extra byte for the
// terminator, which the last resize removes. A negative result from the measuring call gives an
// empty string.
std::string format(const char* pattern, const std::string& value) {
    const int n = std::snprintf(nullptr, 0, pattern, value.c_str());
    std::string out(static_cast<std::size_t>(std::max(n, 0)) + 1, '\0');
    std::snprintf(out.data(), out.size(), pattern, value.c_str());
    out.resize(static_cast<std::size_t>(std::max(n, 0)));
    return out;
}

std::string itemText(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    std::string text(static_cast<std::size_t>(GetWindowTextLength(item)) + 1, '\0');
    // The count GetWindowText returns leaves out the terminator, so the resize cuts the spare
    // byte.
    text.resize(static_cast<std::size_t>(GetWindowText(item, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::string selectedListText(HWND dialog, int id) {
    const LRESULT i = SendDlgItemMessage(dialog, id, LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL gives LB_ERR, which is negative, when nothing is selected; callers then see an
    // empty string.
    if (i < 0)
        return {};
    std::string text(static_cast<std::size_t>(SendDlgItemMessage(dialog, id, LB_GETTEXTLEN, i, 0)) + 1, '\0');
    SendDlgItemMessage(dialog, id, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

// Rebuilds both lists from the Session, so folder, filter and typedPatterns must be up to date
// before the call.
void fillLists(HWND dialog, Session& s) {
    SetDlgItemText(dialog, kFolderPath, s.folder.c_str());
    SendDlgItemMessage(dialog, kFolderList, LB_RESETCONTENT, 0, 0);
    for (const std::string& f : listFolders(s.folder)) {
        // openSelectedFolder strips these brackets again, so the two must change together.
        const std::string shown = "[" + f + "]";
        SendDlgItemMessage(dialog, kFolderList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
    SendDlgItemMessage(dialog, kFileList, LB_RESETCONTENT, 0, 0);
    // The index is valid because parseFileFilter returns at least one filter and both places that
    // set s.filter check the range.
    const auto& patterns = s.typedPatterns.empty() ? s.filters[s.filter].patterns : s.typedPatterns;
    for (const std::string& f : listFiles(s.folder, patterns))
        SendDlgItemMessage(dialog, kFileList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
}

// Typed patterns are left alone, so a pattern typed by the user still applies in the next folder.
void goToFolder(HWND dialog, Session& s, const std::string& folder) {
    s.folder = normalPath(folder);
    fillLists(dialog, s);
}

void openSelectedFolder(HWND dialog, Session& s) {
    const std::string shown = selectedListText(dialog, kFolderList);
    // Covers the empty string of a missing selection. "[docs]" has 6 characters, so substr(1, 4)
    // gives "docs"; "[..]" gives "..", which joinPath turns into the parent.
    if (shown.size() < 2)
        return;
    goToFolder(dialog, s, joinPath(s.folder, shown.substr(1, shown.size() - 2)));
}

bool hasExtension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    // The dot must lie in the last part and not open it: in "/a/b.txt" the slash is at 2 and the
    // dot at 4, so 4 > 3 holds, but "/a/.rc" has its dot at 3 and fails. A closing dot, as in
    // "b.", counts as an extension.
    return dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
}

// Gives the chosen path back through the record; false when it does not fit.
bool giveBack(OPENFILENAME& ofn, const std::string& path) {
    // The extra 1 is the terminator, which must fit in nMaxFile as well.
    if (!ofn.lpstrFile || path.size() + 1 > ofn.nMaxFile) {
        t_lastError = FNERR_BUFFERTOOSMALL;
        if (ofn.lpstrFile && ofn.nMaxFile >= 2) {
            // On a short buffer the caller finds the needed size, terminator included, in the
            // first two bytes, capped at 0xFFFF. memcpy is used because a char buffer need not be
            // aligned for a WORD.
            const auto needed = static_cast<WORD>(std::min<std::size_t>(path.size() + 1, 0xFFFF));
            std::memcpy(ofn.lpstrFile, &needed, sizeof needed);
        }
        return false;
    }
    std::memcpy(ofn.lpstrFile, path.c_str(), path.size() + 1);
    const std::size_t slash = path.find_last_of('/');
    // Both offsets count from the start of the path: "/a/b.txt" gives a file offset of 3 and an
    // extension offset of 5, just past the dot.
    ofn.nFileOffset = static_cast<WORD>(slash == std::string::npos ? 0 : slash + 1);
    const std::size_t dot = path.find_last_of('.');
    ofn.nFileExtension = static_cast<WORD>(hasExtension(path) ? dot + 1 : 0);
    if (ofn.lpstrFileTitle && ofn.nMaxFileTitle > 0) {
        const std::string title = path.substr(ofn.nFileOffset);
        // A title that is too long is cut to nMaxFileTitle - 1 characters and does not make the
        // call fail.
        const std::size_t n = std::min<std::size_t>(title.size(), ofn.nMaxFileTitle - 1);
        std::memcpy(ofn.lpstrFileTitle, title.c_str(), n);
        ofn.lpstrFileTitle[n] = 0;
    }
    return true;
}

// Borrows the dialog's own title for the message box and puts the focus back on the name field;
// the dialog stays open.
void warn(HWND dialog, const std::string& text) {
    char title[128] = {};
    GetWindowText(dialog, title, sizeof title);
    MessageBox(dialog, text.c_str(), title, MB_OK | MB_ICONEXCLAMATION);
    SetFocus(GetDlgItem(dialog, kFileName));
}

// OK: a pattern filters the list, a folder is entered, a file ends the
// dialog once the checks the flags ask for are passed.
void accept(HWND dialog, Session& s) {
    // Enter presses the default button even while the folder list has the focus, so there it opens
    // the selected folder instead of taking the name.
    if (GetFocus() == GetDlgItem(dialog, kFolderList)) {
        openSelectedFolder(dialog, s);
        return;
    }
    const std::string typed = itemText(dialog, kFileName);
    if (typed.empty())
        return;
    if (hasWildcard(typed)) {
        // Wraps the typed text as a one-pair filter so the same parser splits it: "*.A;*.B"
        // becomes two patterns. The description "typed" is only a filler and is thrown away.
        s.typedPatterns = parseFileFilter((std::string("typed") + '\0' + typed + '\0' + '\0').c_str()).front().patterns;
        fillLists(dialog, s);
        return;
    }
    std::string path = joinPath(s.folder, typed);
    // Tested before the default extension is added, so typing the name of a sub-folder enters it.
    if (isFolder(path)) {
        goToFolder(dialog, s, path);
        SetDlgItemText(dialog, kFileName, "");
        return;
    }
    const DWORD flags = s.ofn->Flags;
    // Done before the checks below, so they test the name that will be returned: "/a/b" with "txt"
    // becomes "/a/b.txt".
    if (!hasExtension(path) && s.ofn->lpstrDefExt && *s.ofn->lpstrDefExt)
        path += std::string(".") + s.ofn->lpstrDefExt;
    const std::string folder = parentFolder(path);
    // Either flag requires the folder to exist; the file itself is checked only when opening.
    if ((flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !isFolder(folder)) {
        warn(dialog, format(texts().noPath, folder));
        return;
    }
    if (!s.save && (flags & OFN_FILEMUSTEXIST) && !isFile(path)) {
        warn(dialog, format(texts().notFound, path));
        return;
    }
    if (s.save && (flags & OFN_OVERWRITEPROMPT) && isFile(path)) {
        char title[128] = {};
        GetWindowText(dialog, title, sizeof title);
        const std::string name = path.substr(path.find_last_of('/') + 1);
        // Any answer but Yes keeps the dialog open with the name still in its field.
        if (MessageBox(dialog, format(texts().overwrite, name).c_str(), title, MB_YESNO | MB_ICONEXCLAMATION) !=
            IDYES) {
            SetFocus(GetDlgItem(dialog, kFileName));
            return;
        }
    }
    s.ofn->nFilterIndex = static_cast<DWORD>(s.filter + 1);
    // When the path does not fit, giveBack has already set the error code, and -1 makes run report
    // failure.
    EndDialog(dialog, giveBack(*s.ofn, path) ? IDOK : -1);
}

void initialise(HWND dialog, Session& s) {
    const Texts& t = texts();
    if (s.ofn->lpstrTitle)
        SetWindowText(dialog, s.ofn->lpstrTitle);
    SetDlgItemText(dialog, IDOK, s.save ? t.save : t.open);
    for (const FileFilter& f : s.filters)
        SendDlgItemMessage(dialog, kTypeList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.description.c_str()));
    // Setting the selection from code sends no LBN_SELCHANGE, so the lists are not filled here but
    // by goToFolder at the end.
    SendDlgItemMessage(dialog, kTypeList, LB_SETCURSEL, s.filter, 0);

    // The folder: the initial one, else the one the initial name holds, else the current one.
    std::string name = s.ofn->lpstrFile ? normalPath(s.ofn->lpstrFile) : std::string();
    std::error_code error;
    // The error_code overload reports failure without throwing.
    std::string folder = std::filesystem::current_path(error).string();
    if (s.ofn->lpstrInitialDir && isFolder(normalPath(s.ofn->lpstrInitialDir)))
        folder = normalPath(s.ofn->lpstrInitialDir);
    if (const std::size_t slash = name.find_last_of('/'); slash != std::string::npos) {
        // A folder inside the initial name is resolved against the one found so far and replaces
        // it if it exists: "sub/a.chd" with "/x" gives "/x/sub". For "/a.chd" the slash is at 0,
        // and taking one character keeps the root.
        const std::string part = joinPath(folder, name.substr(0, slash == 0 ? 1 : slash));
        if (isFolder(part))
            folder = part;
        name = name.substr(slash + 1);
    }
    // Has to come before goToFolder, which fills the file list by these patterns.
    if (hasWildcard(name))
        s.typedPatterns = parseFileFilter((std::string("typed") + '\0' + name + '\0' + '\0').c_str()).front().patterns;
    SetDlgItemText(dialog, kFileName, name.c_str());
    goToFolder(dialog, s, folder);
}

INT_PTR fileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* s = reinterpret_cast<Session*>(GetWindowLongPtr(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        // Stored before initialise runs, so that a WM_COMMAND arriving while the controls are
        // being filled finds the Session.
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        initialise(dialog, *reinterpret_cast<Session*>(lParam));
        return TRUE;
    case WM_COMMAND:
        if (!s)
            return FALSE;
        switch (LOWORD(wParam)) {
        case IDOK:
            accept(dialog, *s);
            return TRUE;
        case IDCANCEL:
            // Leaves the error code at 0, which lets the caller tell a cancel from a failure.
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        case kFileList:
            if (HIWORD(wParam) == LBN_SELCHANGE || HIWORD(wParam) == LBN_DBLCLK) {
                // The name is copied before accept reads the field, so a double click takes the
                // entry just clicked.
                SetDlgItemText(dialog, kFileName, selectedListText(dialog, kFileList).c_str());
                if (HIWORD(wParam) == LBN_DBLCLK)
                    accept(dialog, *s);
            }
            return TRUE;
        case kFolderList:
            if (HIWORD(wParam) == LBN_DBLCLK)
                openSelectedFolder(dialog, *s);
            return TRUE;
        case kTypeList:
            if (HIWORD(wParam) == LBN_SELCHANGE) {
                const LRESULT i = SendDlgItemMessage(dialog, kTypeList, LB_GETCURSEL, 0, 0);
                // The sign is tested before the cast, as LB_ERR would turn into a huge index.
                if (i >= 0 && static_cast<std::size_t>(i) < s->filters.size()) {
                    s->filter = static_cast<std::size_t>(i);
                    // Without this a pattern typed earlier would keep winning over the newly
                    // chosen type.
                    s->typedPatterns.clear();
                    fillLists(dialog, *s);
                }
            }
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

BOOL run(LPOPENFILENAME ofn, bool save) {
    t_lastError = 0;
    // The size is checked before other fields of the record are read.
    if (!ofn || ofn->lStructSize != sizeof(OPENFILENAME)) {
        t_lastError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    const Texts& t = texts();
    // The order is the tab order, and a label's "&" key moves to the control after it, so labels
    // stay right before their fields. LBS_NOTIFY is what makes the lists send the LBN_ messages
    // handled above. The type list must stay without LBS_SORT, since its row numbers index
    // s.filters; the folder list does without it to keep ".." on top.
    const DialogControlResource controls[] = {
        {"Static", t.name, 0xFFFF, 6, 6, 130, 8, SS_LEFT | WS_VISIBLE},
        {"Edit", "", kFileName, 6, 16, 130, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP | WS_VISIBLE},
        {"ListBox", "", kFileList, 6, 32, 130, 78,
         LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE},
        {"Static", t.folders, 0xFFFF, 144, 6, 130, 8, SS_LEFT | WS_VISIBLE | WS_GROUP},
        {"Static", "", kFolderPath, 144, 16, 130, 10, SS_LEFTNOWORDWRAP | SS_NOPREFIX | WS_VISIBLE},
        {"ListBox", "", kFolderList, 144, 32, 130, 78, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE},
        {"Static", t.types, 0xFFFF, 6, 114, 130, 8, SS_LEFT | WS_VISIBLE | WS_GROUP},
        {"ListBox", "", kTypeList, 6, 124, 130, 22, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE},
        {"Button", save ? t.save : t.open, IDOK, 224, 114, 50, 14,
         BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP | WS_VISIBLE},
        {"Button", t.cancel, IDCANCEL, 224, 132, 50, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE},
    };
    const DialogResource dialogTemplate{0,       WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER,
                                        0,       0,
                                        0,       280,
                                        150,     save ? t.saveTitle : t.openTitle,
                                        t.face,  t.points,
                                        controls};
    Session s{ofn, save, parseFileFilter(ofn->lpstrFilter), 0, {}, {}};
    // An index of 2 selects filters[1]; 0 or one past the end leaves the first filter chosen.
    if (ofn->nFilterIndex > 0 && ofn->nFilterIndex <= s.filters.size())
        s.filter = ofn->nFilterIndex - 1;
    // Returns only once the dialog has ended, so the Session and the template can live on this
    // stack.
    const INT_PTR result = DialogBoxIndirectParam(ofn->hInstance, &dialogTemplate, ofn->hwndOwner, fileDialogProc,
                                                  reinterpret_cast<LPARAM>(&s));
    // A -1 comes either from giveBack, which has set its own code, or from a dialog that could not
    // be created, which has not.
    if (result == -1 && !t_lastError)
        t_lastError = CDERR_DIALOGFAILURE;
    return result == IDOK ? TRUE : FALSE;
}

} // namespace

} // namespace lyra

BOOL GetOpenFileName(LPOPENFILENAME ofn) { return lyra::run(ofn, false); }
BOOL GetSaveFileName(LPOPENFILENAME ofn) { return lyra::run(ofn, true); }
// Holds the outcome of this thread's latest dialog until its next one starts.
DWORD CommDlgExtendedError() { return lyra::t_lastError; }
