#pragma once
// One command that can carry a shortcut key.

#include "platform/afx/CString.h"
#include "platform/win32/WinMenu.h"

// The key is the gray, extended twin of a keypad key (the arrows, Home, End,
// Page Up and Down, Insert, Delete) or Num Lock. It is our own bit beside
// the accelerator flags and never reaches an accelerator table.
constexpr BYTE FEXTKEY = 0x40;

class CAccelCommand {
public:
    CAccelCommand() = default;
    CAccelCommand(BYTE flags, WORD key, WORD cmd, const CString& name)
        : m_fVirt(flags), m_key(key), m_cmd(cmd), m_strName(name) {}

    BYTE m_fVirt = 0;  // FVIRTKEY, FNOINVERT, FSHIFT, FCONTROL, FALT, FEXTKEY; 0 when it never had a key
    WORD m_key = 0;    // virtual key, 0 for none
    WORD m_cmd = 0;    // the WM_COMMAND id
    CString m_strName; // as gathered, "&" markers included
};
