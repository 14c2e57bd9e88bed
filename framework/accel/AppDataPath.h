#pragma once
// A folder of our own below one of the user's special folders.

#include "platform/afx/CString.h"

// path = the special folder (created when missing) + "\" + each "\"-separated
// component of subPath, each created when missing, + "\". FALSE for an empty
// subPath, a special folder that cannot be had, or a component that cannot
// be made (an existing one is fine); path is then unspecified.
BOOL MakeAppDataPath(CString& path, LPCSTR subPath, int folder);
