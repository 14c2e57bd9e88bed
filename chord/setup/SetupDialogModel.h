#pragma once
// The logic of the channel and tuning setup dialog: per string a MIDI
// channel (1-based, 1..16) and the open note, and the tuning variation. The
// dialog shows what Row() says and hands typed texts and spin steps back;
// OK turns the controls' contents into the result with clamping.

#include <array>
#include <string>

#include "chord/voicing/VoicingTables.h"

namespace strumline {

class SetupDialogModel {
public:
    static constexpr int kMinChannel = 1;
    static constexpr int kMaxChannel = 16;
    static constexpr int kMaxNote = 127;

    // What one string's row of controls shows. A state is changed only where
    // the variation's rule says so, as with the dialog's controls.
    struct Row {
        std::string tuningText;
        BYTE displayedNote = 0;
        bool channelEnabled = true; // channel edit and spin
        bool tuningEditEnabled = true;
        bool tuningEditReadOnly = false;
        bool tuningSpinEnabled = true;
    };

    // A channel spin's position as the up-down control reports it; error is
    // set when its buddy's text is not a number within the range.
    struct SpinReading {
        int position = kMinChannel;
        bool error = false;
    };

    struct Result {
        std::array<int, kStringCount> channels; // 1-based
        int variation;
        Voicing userNotes;
    };

    // channels 1-based as the view passes them (channel + 1).
    SetupDialogModel(const std::array<int, kStringCount>& channels, int variation, const Voicing& userNotes);

    // Dialog initialisation: channels clamped into 1..16, a variation outside
    // 0..8 becomes 0, and the variation shown.
    void Initialize();
    // A new selection in the "Tuning Variation" list.
    void SelectVariation(int variation);
    // The user typed into a string's tuning edit.
    void SetTuningText(int string, std::string text);
    // A tuning spin's step: negative steps down, anything else up, within
    // 0..127, from the note the edit's text gives.
    void StepTuning(int string, int delta);
    // OK: the channels from the spins, clamped into 1..16 (an error counts as
    // above 16); with "User Setting" the user notes parsed from the edits
    // (invalid gives 0, above 127 gives 127).
    Result Ok(const std::array<SpinReading, kStringCount>& spins) const;

    int Variation() const { return variation_; }
    int Channel(int string) const { return channels_[static_cast<size_t>(string)]; }
    const Row& RowAt(int string) const { return rows_[static_cast<size_t>(string)]; }

private:
    void ShowVariation();

    std::array<int, kStringCount> channels_;
    int variation_;
    Voicing userNotes_;
    std::array<Row, kStringCount> rows_;
};

} // namespace strumline
