#pragma once
// How a test makes the host refuse or fail, to drive the plug-ins' failure
// paths against the real host code. Also holds the options that make the
// host behave like other hosts (times in milliseconds, no conversion).

#include <array>
#include <cstddef>

#include "platform/win32/WinTypes.h"

namespace lyra::host {

enum class HostMethod : std::size_t {
    GetFirst,
    GetNext,
    GetItem,
    ModifyEvent,
    InsertEvent,
    DeleteEvent,
    Lock,
    Unlock,
    GetUndoName,
    UndoRedo,
    GetNames,
    GetProperty,
    SetProperty,
    ConvertTime,
    ConvertPosition,
    GetTimebase,
    SendEvent,
    GetStaff,
    GetEventSource,
    Advise,
    Count
};

class HostFaults {
public:
    // Interfaces QueryInterface leaves out of a connection.
    bool refuseTime = false;
    bool refuseProperties = false;
    bool refuseStaffAccess = false;
    bool refuseConnectionPoints = false;
    // Advise on any of the host's connection points fails.
    bool refuseAdvise = false;
    // Lock(1, name) fails.
    bool refuseEditGroups = false;
    // SEQPROP_PREVIEW is unknown, as to an older host; the simple form stays.
    bool refusePreview = false;
    bool refusePreviewSimple = false;
    // Starting the transport fails.
    bool refusePlay = false;
    // Block and event times are handed out in milliseconds (unit 1).
    bool timesInMilliseconds = false;
    // ConvertTime fails.
    bool refuseConversion = false;

    // The nth call of the method from now fails (1 = the next), once.
    void failCall(HostMethod method, unsigned nth = 1);
    // Every call of the method fails until clearFailures.
    void failEveryCall(HostMethod method);
    void clearFailures();

    // Counts a call of the method and answers whether it is to fail. A failed
    // call does nothing and answers E_FAIL.
    bool failsNow(HostMethod method);
    // How many calls of the method the host has seen.
    unsigned calls(HostMethod method) const { return calls_[index(method)]; }

private:
    static std::size_t index(HostMethod m) { return static_cast<std::size_t>(m); }
    static constexpr std::size_t kCount = static_cast<std::size_t>(HostMethod::Count);
    std::array<unsigned, kCount> calls_{};
    std::array<unsigned, kCount> countdown_{};
    std::array<bool, kCount> every_{};
};

} // namespace lyra::host
