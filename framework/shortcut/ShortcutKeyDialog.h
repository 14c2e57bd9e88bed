#pragma once
// The Shortcut Key command (32782) of both plug-ins' pages.

#include "framework/accel/ShortcutKeyFile.h"

class CWnd;

// Shows the Shortcut Key dialog over pParent (null: no owner) on a working
// copy of the table, brought up to date with the resources of source, and
// the default table beside it. On OK the table takes the copy, rebuilds its
// accelerators and the settings file fileName is written at once. Answers
// whether OK was chosen; on Cancel the table is left as it was.
BOOL RunShortcutKeyDialog(CWnd* pParent, CAccelTable& table, const CommandTableSource& source, LPCSTR fileName,
                          const CString& moduleFolder);
