#pragma once
// How the pitch-bend view follows the host's note selection: the host's
// notifications arrive as hints, what needs reading waits in a queue, and
// the queue is worked off later through the view's private message, so that
// a burst of notifications costs one reload of the selected note.

#include "core/access/CNotifyQueue.h"

class CObject;

namespace slurline {

class CStrumlineDoc;
class CurveApplier;

class SelectionFollower {
public:
    SelectionFollower(CStrumlineDoc& doc, CurveApplier& applier);

    // The view's OnUpdate. Answers TRUE when the view must now post itself
    // WM_USER+80 (once until the queue has been worked off).
    BOOL OnHint(const CObject* hint);
    // WM_USER+80: works the queue off in order; a refresh mark reloads the
    // selected note when something changed.
    void ProcessQueue();

    BOOL IsDirty() const { return dirty_; }
    BOOL IsPostPending() const { return postPending_; }
    const CNotifyQueue& Queue() const { return queue_; }

private:
    // What a notification asks of the view.
    enum class Action { Ignore, Post };
    Action take(const SEQNOTIFY& n);
    void queue(const SEQNOTIFY& n, REFGUID kind);
    void processEntry(const CNotifyObjScr& entry);
    void clearKey();

    CStrumlineDoc& doc_;
    CurveApplier& applier_;
    CNotifyQueue queue_;
    BOOL dirty_ = FALSE;
    BOOL postPending_ = FALSE;
};

} // namespace slurline
