#pragma once
// The chord window's values in the application profile, section
// "Strumline Setup". The view hands the logic an implementation over the
// application object's profile; tests hand it one in memory.

#include <string>

#include "platform/win32/WinTypes.h"

namespace strumline {

inline constexpr const char* kProfileSection = "Strumline Setup";

class ChordProfile {
public:
    virtual int GetInt(const char* name, int defaultValue) const = 0;
    virtual void WriteInt(const char* name, int value) = 0;
    virtual std::string GetString(const char* name, const char* defaultValue) const = 0;
    virtual void WriteString(const char* name, const std::string& value) = 0;

protected:
    ~ChordProfile() = default;
};

} // namespace strumline
