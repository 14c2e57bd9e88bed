#pragma once
// The pitch-bend view's work on the host's song: the selected note and its
// block, Insert, Connect and Monitor. The view owns one and calls it; message
// boxes are the message ids the operations answer (0: none), shown by the
// view with the title string as caption; the monitor's timer is the view's,
// started and killed as TimerRunning() says.

#include <functional>
#include <vector>

#include "bend/apply/BlockEvents.h"
#include "bend/list/CPosList1.h"
#include "bend/model/CurveModel.h"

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
    Flags rangeFlags(const std::vector<BlockEvent>& events) const;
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
