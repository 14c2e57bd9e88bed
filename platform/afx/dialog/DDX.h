#pragma once
// Dialog data exchange between a window's members and its controls, called
// from DoDataExchange. Each DDX_ function prepares its control (so a
// validation failure puts the focus back there), then reads the control
// into the member when saving, or writes the member into the control.
// DDV_ functions check a member just read; a refused value is reported in a
// message box with the exclamation icon and ends the exchange.

#include "platform/afx/CString.h"
#include "platform/afx/dialog/CDataExchange.h"

class CWnd;

// Binds a member control to the dialog's item nIDC (subclassing it) the
// first time; afterwards nothing.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// A whole number in decimal, blanks around it allowed; anything else is
// refused with a message.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
// BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// The index of the checked button of the group that starts at nIDC (-1 for none).
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
