/*
 * Forwards the chord window's named values to the application object's profile, all under one
 * section name. Each method tests the pointer itself, so callers need no check of their own.
 */
#include "chord/profile/AppChordProfile.h"

#include "platform/afx/CWinApp.h"

namespace strumline {

// For example, -5 comes back as 4294967291, and the cast makes it -5 again.
int AppChordProfile::GetInt(const char* name, int defaultValue) const {
    // The profile keeps a DWORD: a stored negative number comes back as such.
    return app_ ? static_cast<int>(app_->GetProfileInt(kProfileSection, name, defaultValue)) : defaultValue;
}

void AppChordProfile::WriteInt(const char* name, int value) {
    if (app_) {
        app_->WriteProfileInt(kProfileSection, name, value);
    }
}

std::string AppChordProfile::GetString(const char* name, const char* defaultValue) const {
    if (!app_) {
        return defaultValue;
    }
    // The CString owns the characters, so they are copied into the result before it goes out of
    // scope.
    const CString value = app_->GetProfileString(kProfileSection, name, defaultValue);
    return std::string(static_cast<LPCSTR>(value));
}

void AppChordProfile::WriteString(const char* name, const std::string& value) {
    if (app_) {
        app_->WriteProfileString(kProfileSection, name, value.c_str());
    }
}

} // namespace strumline
