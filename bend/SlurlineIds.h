/*
 * Gives the palette's dialog items, commands and messages the numbers that code and resources
 * share. The curve operations return a message number directly as their result and use 0 for
 * nothing to report, so a message must not be numbered 0.
 */
#pragma once
// Resource and control identifiers of the pitch-bend palette.

namespace slurline {

// Dialog 1501, the curve view, and its items.
constexpr int IDD_PBVIEW = 1501;
constexpr int IDC_PB_FOLDERS = 1502;
constexpr int IDC_PB_FILES = 1503;
constexpr int IDC_PB_CURVE = 1504;
constexpr int IDC_PB_DISPLAY = 1505;
constexpr int IDC_PB_OFFSET_SLIDER = 1506;
constexpr int IDC_PB_OFFSET_EDIT = 1507;
constexpr int IDC_PB_OFFSET_SPIN = 1508;
constexpr int IDC_PB_RATE_SLIDER = 1509;
constexpr int IDC_PB_RATE_EDIT = 1510;
constexpr int IDC_PB_RATE_SPIN = 1511;
constexpr int IDC_PB_VRATE_SLIDER = 1512;
constexpr int IDC_PB_VRATE_EDIT = 1513;
constexpr int IDC_PB_VRATE_SPIN = 1514;
constexpr int IDC_PB_VOFFSET_SLIDER = 1515;
constexpr int IDC_PB_VOFFSET_EDIT = 1516;
constexpr int IDC_PB_VOFFSET_SPIN = 1517;
constexpr int IDC_PB_CONNECT = 1518;
constexpr int IDC_PB_ADD = 1519;
constexpr int IDC_PB_RESET = 1520;
constexpr int IDC_PB_MONITOR = 1521;
constexpr int IDC_PB_INSERT = 1522;
constexpr int IDC_PB_ZOOMOUT = 1523;
constexpr int IDC_PB_ZOOMIN = 1524;
constexpr int ID_PB_TOGGLE_CONNECT = 1525;
constexpr int ID_PB_TOGGLE_ADD = 57668;
constexpr int IDB_PB_BACKGROUND = 1530;
constexpr int IDB_PB_BACKGROUND_FOCUS = 1531;

// Strings: the messages the operations answer, and the undo step names.
constexpr int IDS_PB_TITLE = 1;
// Also the answer when the note's block can no longer be read.
constexpr int IDS_PB_SELECT_NOTE = 1588;
constexpr int IDS_PB_NO_NOTE_TO_CONNECT = 1589;
// Connecting reaches 24 semitones at most: an interval of 25 makes connectRange answer 0, which
// leads to this message.
constexpr int IDS_PB_TOO_LARGE_DIFFERENCE = 1590;
constexpr int IDS_PB_SELECT_FILE = 1591;
// Names both the undo step and the preview of an audition.
constexpr int IDS_PB_INSERT_STEP = 1592;
constexpr int IDS_PB_AUDITION_TAKEN_BACK = 1593;

} // namespace slurline
