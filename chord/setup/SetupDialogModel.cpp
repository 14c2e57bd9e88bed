/*
 * Holds what the setup dialog shows for each string and turns it into a result on OK. The
 * constructor only stores its arguments; Initialize has to run next, as it brings the variation
 * into range before ShowVariation uses it as an index to fill the rows. Typed text and spin steps
 * change only their row, so choosing a variation again refills the rows from userNotes_ or the
 * preset. Ok leaves the model as it is.
 */
#include "chord/setup/SetupDialogModel.h"

#include <algorithm>

#include "chord/setup/NoteText.h"

namespace strumline {

SetupDialogModel::SetupDialogModel(const std::array<int, kStringCount>& channels, int variation,
                                   const Voicing& userNotes)
    : channels_(channels), variation_(variation), userNotes_(userNotes) {}

void SetupDialogModel::Initialize() {
    for (int& channel : channels_) {
        channel = std::clamp(channel, kMinChannel, kMaxChannel);
    }
    if (variation_ < 0 || variation_ >= kTuningCount) {
        variation_ = 0;
    }
    ShowVariation();
}

void SetupDialogModel::SelectVariation(int variation) {
    if (variation < 0 || variation >= kTuningCount) {
        return; // the list offers nothing else
    }
    variation_ = variation;
    ShowVariation();
}

void SetupDialogModel::ShowVariation() {
    for (size_t s = 0; s < kStringCount; ++s) {
        Row& row = rows_[s];
        const bool user = variation_ == kTuningUser;
        const BYTE note = user ? userNotes_[s] : TuningVariations()[static_cast<size_t>(variation_)].openNotes[s];
        // A muted string loses its controls; displayedNote and the read-only flag keep their
        // earlier values.
        if (note >= kMutedNote) {
            row.tuningText = "--";
            row.channelEnabled = false;
            row.tuningEditEnabled = false;
            row.tuningSpinEnabled = false;
            continue;
        }
        row.displayedNote = note;
        row.tuningText = NoteText(note);
        row.channelEnabled = true;
        if (user) {
            row.tuningEditEnabled = true;
            row.tuningSpinEnabled = true;
            row.tuningEditReadOnly = false;
        } else {
            row.tuningEditReadOnly = true;
            row.tuningSpinEnabled = false;
        }
    }
}

void SetupDialogModel::SetTuningText(int string, std::string text) {
    rows_[static_cast<size_t>(string)].tuningText = std::move(text);
}

void SetupDialogModel::StepTuning(int string, int delta) {
    Row& row = rows_[static_cast<size_t>(string)];
    // Text that is no note leaves displayedNote alone, and the step starts from there. "B8" is
    // 131, capped to 127, and a step down gives "F#8(126)".
    if (const auto parsed = ParseNoteText(row.tuningText)) {
        // A typed name can reach 131; the spin's range ends at 127.
        row.displayedNote = static_cast<BYTE>(std::min(*parsed, kMaxNote));
    }
    if (delta < 0) {
        // The range is checked before the change because a BYTE would wrap from 0 to 255.
        if (row.displayedNote > 0) {
            --row.displayedNote;
        }
    } else if (row.displayedNote < kMaxNote) {
        ++row.displayedNote;
    }
    row.tuningText = NoteText(row.displayedNote);
}

SetupDialogModel::Result SetupDialogModel::Ok(const std::array<SpinReading, kStringCount>& spins) const {
    Result result{channels_, variation_, userNotes_};
    for (size_t s = 0; s < kStringCount; ++s) {
        // An error becomes 17, which the clamp turns into 16.
        const int position = spins[s].error ? kMaxChannel + 1 : spins[s].position;
        result.channels[s] = std::clamp(position, kMinChannel, kMaxChannel);
    }
    // With a preset the user notes pass through as they were given to the constructor.
    if (variation_ == kTuningUser) {
        for (size_t s = 0; s < kStringCount; ++s) {
            const int note = ParseNoteText(rows_[s].tuningText).value_or(0);
            result.userNotes[s] = static_cast<BYTE>(std::min(note, kMaxNote));
        }
    }
    return result;
}

} // namespace strumline
