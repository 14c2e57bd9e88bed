#pragma once
// The pitch-bend view's work on the host's song: the selected note and its
// block, Insert, Connect and Monitor. The view owns one and calls it; message
// boxes are the message ids the operations answer (0: none), shown by the
// view with the title string as caption; the monitor's timer is the view's,
// started and killed as TimerRunning() says.

#include <functional>
#include <optional>
#include <vector>

#include "bend/apply/BlockEvents.h"
#include "bend/list/CPosList1.h"
#include "bend/model/CurveModel.h"
#include "core/doc/CEditGroup.h"

namespace slurline {

class CStrumlineDoc;

struct NoteKey {
    DWORD track = 0;
    DWORD block = 0;
    DWORD event = 0;
    bool IsSet() const { return track != 0 && block != 0 && event != 0; }
    friend bool operator==(const NoteKey&, const NoteKey&) = default;
};

class CurveApplier {
public:
    // curve: the view's curve list, placed by model.
    CurveApplier(CStrumlineDoc& doc, CPosList1& curve, CurveModel& model);

    // ---- the host's time ------------------------------------------------------------
    // Gives the model the host's resolution (480 when the host cannot tell)
    // and the tick factor of the offset (the host's ticks for bar 1, beat 1,
    // tick 1; 1 when that is 0 or cannot be had).
    void ReadHostTime();

    // ---- the selected note -----------------------------------------------------
    // The first selected note of the host's blocks of kind 2, in the host's
    // order; the song position moves to it. The key stays clear without one.
    void FindSelectedNote();
    // Takes key as the selected note: the note list (every note of its block,
    // or in Connect mode the note and the next one), the bend list (every
    // pitch bend of the block), note start and end, and the model's placement.
    void TakeNote(NoteKey key);
    const NoteKey& Key() const { return key_; }
    void SetKey(NoteKey key) { key_ = key; }
    const CPosList1& NoteList() const { return notes_; }
    const CPosList1& BendList() const { return bends_; }

    BOOL IsConnectMode() const { return connect_; }
    // Sets the mode and takes the current note again.
    void SetConnectMode(BOOL connect);
    BOOL IsAddMode() const { return add_; }
    void SetAddMode(BOOL add) { add_ = add; }

    // ---- writing -------------------------------------------------------------------
    // Insert (monitor: the audition of it). Answers the message id to show.
    int InsertCurve(BOOL monitor);
    // Connect (monitor: the audition of it). Answers the message id to show.
    int ConnectNotes(BOOL monitor);
    // The buttons: Insert stops an audition first; Monitor stops a running one
    // or starts one.
    int OnInsert();
    int OnMonitor();

    // ---- bend ranges ------------------------------------------------------------
    // The last pitch-bend sensitivity set in the block (RPN 0 by control
    // changes, or a host RPN event), fallback when there is none.
    BYTE TrackBendRange(const std::vector<BlockEvent>& events, BYTE fallback) const;
    // The sensitivity the curve sets, FALSE when it sets none.
    BOOL CurveBendRange(BYTE* range) const;

    // ---- monitoring ---------------------------------------------------------------
    BOOL IsMonitoring() const { return monitoring_; }
    BOOL TimerRunning() const { return timer_; }
    LONG MonitorStart() const { return monitorStart_; }
    LONG MonitorEnd() const { return monitorEnd_; }
    // Stops the audition when the transport stopped or passed its end.
    void CheckMonitor();
    // Stops playing, takes the audition back and ends monitoring.
    void StopMonitor();

private:
    struct Flags {
        bool rangeBefore = false;
        bool rangeAfter = false;
        BYTE trackRange = 2;
        BYTE curveRange = 2;
    };
    // Where the curve lands on the selected note: from its first point to its
    // last (the centre point), in ticks from the block start, not below 0.
    struct Span {
        LONG start = 0;
        LONG end = 0;
    };
    // The placed times of the curve's first and last bend or control change.
    struct Bounds {
        LONG first = 0;
        LONG last = 0;
    };
    // The pitch bends of the curve without its centre point.
    struct CurveStatistics {
        int minimum = 0;
        int maximum = 0;
        int firstValue = 0;
        int lastValue = 0;
    };
    // How Connect bends from the first note to the second.
    struct Glide {
        int range = 12;     // semitones the bend spans
        int target = 0;     // the value that sounds the second note
        int existing = 0;   // the value the curve starts from
        int lastOffset = 0; // of the last bend up to the span's end
        CurveStatistics stats;
    };

    // Insert and Connect, each step its own function; the steps both take
    // are shared.
    // The selected note, its block's start and events, and the span; answers
    // the message to show, 0 when all is there.
    int readSpan(std::vector<BlockEvent>* events, Span* span);
    Flags rangeFlags(const std::vector<BlockEvent>& events) const;
    // Opens the undo step, or for an audition the preview; false when the
    // host takes neither (nothing is then written).
    bool openStep(std::optional<CEditGroup>* group, BOOL monitor);
    // Deletes the span's bends and, when the curve brings its own range, the
    // range settings in it.
    void clearSpan(const std::vector<BlockEvent>& events, const Span& span, const Flags& flags);
    Bounds curveBounds() const;
    // With Add: the bends already there within bounds, led by the value in
    // force at the first point.
    void copyExistingBends(CPosList1* insertion, const Bounds& bounds) const;
    // The shaped curve's bends (and its control changes when it brings its
    // own range), each after the records not later than it.
    void addCurvePoints(CPosList1* insertion, const Flags& flags) const;
    // Every bend of the list carries the latest offsets of the curve and of
    // the bends already there.
    static void mergeOffsets(CPosList1* insertion);
    void writeInsertion(const CPosList1& insertion, const Bounds& bounds, const Flags& flags);
    // Connect: the first and the second note of the note list, read again.
    int readConnectNotes(BlockEvent* first, BlockEvent* second);
    // False for a curve without two different bend values.
    bool curveStatistics(CurveStatistics* stats) const;
    // The first note lasts to the second's end; the second goes.
    void mergeNotes(const BlockEvent& first, const BlockEvent& second);
    // The curve mapped onto the way from the existing bend to the target.
    void writeGlide(const Span& span, const Glide& glide, const Flags& flags);
    // The bends after the curve move with the target; answers where the
    // return to the centre goes.
    LONG rebaseBendsAfter(const std::vector<BlockEvent>& events, const Span& span, const Glide& glide,
                          const BlockEvent& second, const Flags& flags);
    void returnToCentre(LONG endOut, const Flags& flags);

    // For an audition: opens the host's preview; FALSE when the host takes
    // neither form (nothing is then written).
    bool beginPreview();
    // Ends the preview, discarding its changes; the older form is taken back
    // by undo.
    void endPreview();
    void deleteBends(const std::vector<BlockEvent>& events, LONG start, LONG end);
    void deleteRangeSettings(const std::vector<BlockEvent>& events, LONG start, LONG end);
    bool addEvent(DWORD kind, LONG time, BYTE data1, BYTE data2);
    bool addBend(LONG time, int value);
    // The range setting 101, 100, 6 at time, +10 and +20.
    void setRangeAfter(LONG time, BYTE range);
    void startMonitor(LONG start, LONG end);
    bool readNote(const NoteKey& at, BlockEvent* note);
    bool readBlockStart();
    // Reads the event, lets change alter the record and writes it back whole.
    bool rewriteEvent(DWORD handle, const std::function<void(SEQEVENT&)>& change);

    CStrumlineDoc& doc_;
    CPosList1& curve_;
    CurveModel& model_;
    NoteKey key_;
    CPosList1 notes_;
    CPosList1 bends_;
    BOOL connect_ = FALSE;
    BOOL add_ = FALSE;
    LONG blockStart_ = 0;

    BOOL monitoring_ = FALSE;
    BOOL timer_ = FALSE;
    BOOL olderPreview_ = FALSE;
    LONG monitorStart_ = 0;
    LONG monitorEnd_ = 0;
};

} // namespace slurline
