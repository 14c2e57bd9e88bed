#pragma once
// Real-time chord recording: the chord frame's flag that makes released
// inputs enter their strings where they were pressed, for as long as they
// were held, while the host plays. It ends with the command, when playback
// is found stopped, or when the page loses activation.

#include "platform/win32/WinTypes.h"

class COMPSDoc;

namespace strumline {

class ChordRecorder {
public:
    explicit ChordRecorder(COMPSDoc& doc) : doc_(doc) {}

    // Command 32773. Starting stops the transport, prepares the host for
    // playing and starts it; TRUE when recording started (the chord view
    // then shows the chord in force at the song position).
    BOOL Toggle();
    // The flag after checking it against the transport.
    BOOL IsActive();
    // Stops playback and recording, when recording.
    void Stop();

private:
    DWORD Transport();

    COMPSDoc& doc_;
    BOOL recording_ = FALSE;
};

} // namespace strumline
