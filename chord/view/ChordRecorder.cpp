/*
 * Ties a recording flag to the document's transport: Toggle and Stop change both together, and
 * Toggle and IsActive drop the flag when the play bit turns out to be gone.
 */
#include "chord/view/ChordRecorder.h"

#include "core/doc/COMPSDoc.h"
#include "core/host/SeqIds.h"

namespace strumline {
namespace {

constexpr DWORD kPlaying = 0x1;
constexpr DWORD kRunningBits = 0x3;

} // namespace

DWORD ChordRecorder::Transport() {
    DWORD state = 0;
    doc_.GetTransport(&state);
    return state;
}

BOOL ChordRecorder::Toggle() {
    DWORD state = Transport();
    // Playback may have ended by other means; dropping the stale flag makes this command start a
    // new recording instead of ending a finished one.
    if (recording_ && !(state & kPlaying)) {
        recording_ = FALSE;
    }
    if (recording_) {
        doc_.SetTransport(state & ~kRunningBits);
        recording_ = FALSE;
        return FALSE;
    }
    // Bits outside the mask survive: 0x5 becomes 0x4 here and 0x5 again when playback starts.
    state &= ~kRunningBits;
    doc_.SetTransport(state);
    lyra::ComPtr<ISeqProperties> properties;
    if (SUCCEEDED(doc_.GetHostInterface(IID_ISeqProperties, properties.putVoid())) && properties) {
        properties->SetProperty(SEQPROP_BEFOREPLAY, 0, 0, 0, nullptr);
    }
    doc_.SetTransport(state | kPlaying);
    recording_ = TRUE;
    return TRUE;
}

BOOL ChordRecorder::IsActive() {
    if (recording_) {
        DWORD state = 0;
        if (doc_.GetTransport(&state) && !(state & kPlaying)) {
            recording_ = FALSE;
        }
    }
    return recording_;
}

void ChordRecorder::Stop() {
    if (recording_) {
        doc_.SetTransport(Transport() & ~kRunningBits);
        recording_ = FALSE;
    }
}

} // namespace strumline
