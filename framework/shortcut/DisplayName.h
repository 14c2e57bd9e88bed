#pragma once
// How the Shortcut Key dialog shows a genre's or command's name: without its
// mnemonic markers ("&Edit" shows as "Edit", "編集(&E)" as "編集(E)"), "&&"
// standing for one "&".

#include "platform/afx/CString.h"

CString AccelDisplayName(const CString& name);
