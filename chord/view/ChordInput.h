#pragma once
// Entering the current chord into the song and sounding it: the press and
// release of an input (a key or an input button), the strings it enters as
// one undo step, the chord-name event, stepping the song position by one
// note value, and the monitor that sounds the chord while a key is held.

#include <vector>

#include "chord/resources/ChordWindowStrings.h"
#include "chord/view/ChordViewModel.h"

namespace strumline {

// Input indices: 0..5 one string, 6 strings 4 to 6, 7 all strings, 8 the
// monitor only.
inline constexpr int kInputFourToSix = 6;
inline constexpr int kInputAll = 7;
inline constexpr int kInputMonitor = 8;

enum NameMode : int {
    kNameNone = -1,     // no press pending
    kNameWithout = 0,   // notes only
    kNameSharp = 1,     // chord name in sharps, then the notes
    kNameFlat = 2,      // chord name in flats, then the notes
    kNameOnlySharp = 3, // the chord name alone
    kNameOnlyFlat = 4,
};

// The name mode of a mouse press on an input button, from the keys held:
// Ctrl gives the sharp spelling, else Alt the flat one, else no name.
int NameModeForKeys(bool ctrlDown, bool altDown);

class ChordInput {
public:
    ChordInput(COMPSDoc& doc, ChordViewModel& view, ChordViewSite& site);
    ~ChordInput();
    ChordInput(const ChordInput&) = delete;
    ChordInput& operator=(const ChordInput&) = delete;

    // Commands 32800..32825, 4065, 40300 and 40301; FALSE for others.
    BOOL OnCommand(UINT id);

    // An input pressed: starts sounding its strings and notes the song
    // position. A press while one is held only changes the pending input and
    // name mode.
    void Press(int input, int nameMode);
    // Its release: stops the sound; in step input enters the strings at the
    // song position and steps on, under recording enters them where they
    // were pressed for as long as they were held.
    void Release(int input);
    // A key release the view sees first: releases the pending input (TRUE,
    // the message is consumed), else stops the key monitor (FALSE).
    BOOL OnKeyRelease();
    // Releases the pending input, if any.
    void ReleasePending();
    // Command 4065: all strings until a key is released; repeats are ignored.
    void KeyMonitor();
    // Commands 32824 and 32825: the chord name alone at the song position,
    // then a step.
    void ChordNameOnly(int nameMode);
    void StepSongPosition(bool forward);

    // The strings of an input entered at start (a song position) with length
    // ticks, 0 for the note palette's gated length. One edit group.
    void EnterStrings(int input, LONG start, LONG length);

    void StartMonitor(int input);
    void StopMonitor();
    const std::vector<SEQEVENT>& SoundingNotes() const { return sounding_; }

    LONG PressTime() const { return pressTime_; }
    int PressedInput() const { return pressedInput_; }
    int NameModeNow() const { return nameMode_; }
    bool KeyMonitorOn() const { return keyMonitor_; }

private:
    NOTEPALETTE ReadPalette();
    DWORD TicksPerQuarter();
    BOOL InsertChordName(LONG time);
    void InsertNote(LONG start, BYTE note, BYTE velocity, int channel, LONG length);
    void ClearPress();

    COMPSDoc& doc_;
    ChordViewModel& view_;
    ChordViewSite& site_;
    LONG pressTime_ = -1;
    int pressedInput_ = -1;
    int nameMode_ = kNameNone;
    bool keyMonitor_ = false;
    std::vector<SEQEVENT> sounding_;
};

} // namespace strumline
