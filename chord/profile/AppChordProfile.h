#pragma once
// The chord window's profile values in the application object's profile.

#include "chord/profile/ChordProfile.h"

class CWinApp;

namespace strumline {

class AppChordProfile : public ChordProfile {
public:
    // app may be null: reads then give the defaults and writes do nothing.
    explicit AppChordProfile(CWinApp* app) : app_(app) {}

    int GetInt(const char* name, int defaultValue) const override;
    void WriteInt(const char* name, int value) override;
    std::string GetString(const char* name, const char* defaultValue) const override;
    void WriteString(const char* name, const std::string& value) override;

private:
    CWinApp* app_;
};

} // namespace strumline
