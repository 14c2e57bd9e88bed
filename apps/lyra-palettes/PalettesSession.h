#pragma once
// A scripted session with both palettes on a song loaded into the stand-in
// host: chords entered with the chord palette's input logic, a pitch-bend
// curve inserted over a melody note and a glide between two melody notes with
// the bend palette's logic. Every change goes through the palettes' own
// classes and the host's interfaces, so each step is one undo step of the host.

#include <string>
#include <vector>

#include "core/host/SeqRecords.h"

namespace lyra::host {
class SeqHost;
}

namespace lyra::palettes {

struct SessionOptions {
    // The folder holding "Pb", with its trailing separator (the plug-ins' module folder).
    std::string moduleFolder;
    std::string bendCategory = "Bend Up";
    std::string bendFile = "Whole Step.mid";
    std::string glideCategory = "Glide";
    std::string glideFile = "Smooth.mid";
};

// What the session did, for the summary and for checking the result.
struct SessionReport {
    std::vector<std::string> lines; // the readable summary, one line a step
    std::vector<std::u16string> undoSteps;
    INT64 chordStart = 0;            // the first chord's tick: the bar after the song's last one
    std::size_t monitorMessages = 0; // MIDI messages the chord audition sent to the player
    SEQKEY bentNote{};               // the note the curve went over
    SEQKEY glideFrom{};              // the two notes the glide joined (the second is merged away)
    SEQKEY glideTo{};
};

// Runs the session on the host's song. FALSE with *error naming the step that
// failed; the steps done before it stay in the song (and in its undo history).
bool runSession(host::SeqHost& host, const SessionOptions& options, SessionReport* report, std::string* error);

// The executable's folder with a trailing '/', "" when it cannot be told.
std::string moduleFolder();

} // namespace lyra::palettes
