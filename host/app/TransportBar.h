#pragma once
// The transport bar: Play, Stop, Rewind and Record buttons (their commands
// go to the host window) and the song position in bars:beats:ticks and in
// minutes, seconds and milliseconds.

#include "host/app/AppWindow.h"

namespace lyra::host {
class SeqHost;
}

namespace lyra::host::app {

class TransportBar final : public AppWindow {
public:
    static constexpr const char* kClassName = "LyraTransportBar";
    static constexpr int kHeight = 32;

    explicit TransportBar(SeqHost& host);
    bool create(HWND parent, const RECT& rect, const char* const labels[4], const UINT commands[4]);
    void setPosition(INT64 ticks);
    // "005:03:120" and "0:09.250" for the position shown.
    const char* positionText() const { return position_; }
    const char* timeText() const { return time_; }

private:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void paint();

    SeqHost& host_;
    char position_[32] = "001:01:000";
    char time_[32] = "0:00.000";
};

} // namespace lyra::host::app
