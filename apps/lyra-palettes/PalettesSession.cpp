/*
 * Drives the chord and bend palettes' own classes through a fixed list of edits on the host's song
 * and checks each edit from outside. runSession() builds a Session whose run() does chords() and
 * then bends(), stopping at the first failure. Each half picks a track, connects its document for
 * the length of that function, and records the undo depth and event counts before an edit.
 * expectStep() then compares these with the host's state and writes the report line. A failure
 * leaves its text in error_ and returns false up the chain, while edits already made stay in the
 * song.
 */
#include "apps/lyra-palettes/PalettesSession.h"

#include <array>
#include <cstdio>
#include <optional>

#include "bend/apply/CurveApplier.h"
#include "bend/curve/CurveLibrary.h"
#include "bend/doc/CStrumlineDoc.h"
#include "bend/resources/SlurlineStrings.h"
#include "chord/doc/CStrumlineDoc.h"
#include "chord/palette/NotePaletteValues.h"
#include "chord/profile/MemoryChordProfile.h"
#include "chord/resources/ChordWindowStrings.h"
#include "chord/view/ChordInput.h"
#include "chord/vocab/ChordVocabulary.h"
#include "host/SeqHost.h"
#include "host/player/HostPlayer.h"
#include "platform/afx/AfxModuleState.h"
#include "platform/com/OleString.h"
#include "platform/win32/Module.h"

namespace lyra::palettes {
namespace {

using host::SeqHost;

// ---- the chord view's surroundings ---------------------------------------------------

// The note palette set to quarter notes sounding 90 % of their value, mf.
class SessionPalette : public strumline::NotePalettePort {
public:
    // Fields not set here keep the values of kDefaultNotePalette.
    SessionPalette() {
        values_.gate = 90;
        values_.dynamic = 4;
    }
    void ReadValues(NOTEPALETTE* out) override { *out = values_; }
    // Replaces the whole set, so values written while one chord is entered still hold for the
    // next.
    void WriteValues(const NOTEPALETTE& in) override { values_ = in; }
    void SelectDynamic(BYTE dynamic) override { values_.dynamic = dynamic; }

private:
    NOTEPALETTE values_ = strumline::kDefaultNotePalette;
};

// The frame around the chord view: the guitar track and block selected, no
// recording, nothing to redraw.
class SessionSite : public strumline::ChordViewSite {
public:
    // The handles are fixed for the life of the site, so the chord view keeps the same target
    // whatever is selected in the host meanwhile.
    SessionSite(DWORD track, DWORD block) : track_(track), block_(block) {}
    bool HasFrame() const override { return true; }
    DWORD SelectedTrack() const override { return track_; }
    DWORD SelectedBlock() const override { return block_; }
    strumline::NotePalettePort& NotePalette() override { return palette_; }
    BOOL IsRecording() override { return FALSE; }
    void UpdateTrackAndBlockLists(const SEQNOTIFY&) override {}
    void ChordChanged() override {}
    void RedrawFretboard() override {}
    void PostWorkOffQueue() override {}

private:
    DWORD track_;
    DWORD block_;
    SessionPalette palette_;
};

// The chord window's strings, registered as the plug-in registers them, for
// the time of the session.
class ChordStrings {
public:
    // The set is filled before it is registered, and the current resource handle is saved before
    // it is replaced, so the destructor can put it back.
    ChordStrings() {
        set_.strings = strumline::ChordWindowStrings();
        registerResources(kModule, Language::Japanese, &set_);
        previous_ = AfxGetResourceHandle();
        AfxSetResourceHandle(kModule);
    }
    // The old handle is restored first, so the current resource handle does not name a module
    // whose strings are already unregistered.
    ~ChordStrings() {
        AfxSetResourceHandle(previous_);
        unregisterResources(kModule);
    }
    // A copy would unregister the same module a second time and restore the handle twice.
    ChordStrings(const ChordStrings&) = delete;
    ChordStrings& operator=(const ChordStrings&) = delete;

private:
    // One value registers, selects and unregisters the strings, so the calls must agree on it.
    inline static const HMODULE kModule = reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x57A1));
    ResourceSet set_{};
    HINSTANCE previous_ = nullptr;
};

// ---- documents -----------------------------------------------------------------------

// A plug-in document created as its factory creates it and connected to the
// host for as long as it lives.
template <class Doc>
class ConnectedDocument {
public:
    explicit ConnectedDocument(SeqHost& host) : host_(host), doc_(static_cast<Doc*>(Doc::CreateObject())) {
        // If the document does not offer the interface, plugin_ stays null and the object counts
        // as not connected.
        doc_->ExternalQueryInterface(&InterfaceId<ISeqPlugin>::value, plugin_.putVoid());
        // Callers must test connected() before they use the document, since a refusal by the host
        // is not reported in any other way.
        connected_ = plugin_ && host_.connect(plugin_.get()) == S_OK;
    }
    // Undoes the constructor in reverse. plugin_ is reset by hand because members are destroyed
    // after this body, which would release the interface after the document's own reference had
    // gone.
    ~ConnectedDocument() {
        if (connected_)
            host_.disconnect(plugin_.get());
        plugin_.reset();
        doc_->ExternalRelease();
    }
    ConnectedDocument(const ConnectedDocument&) = delete;
    ConnectedDocument& operator=(const ConnectedDocument&) = delete;

    bool connected() const { return connected_; }
    Doc& operator*() const { return *doc_; }

private:
    SeqHost& host_;
    Doc* doc_;
    ComPtr<ISeqPlugin> plugin_;
    bool connected_ = false;
};

// ---- reading the song ----------------------------------------------------------------

struct Tally {
    std::size_t notes = 0, chordNames = 0, bends = 0, controls = 0, total = 0;
};

// Counts over the whole song, not just the edited track, so the difference of two tallies also
// shows changes an edit made elsewhere. The comparisons add 0 or 1.
Tally tally(const host::Song& song) {
    Tally t;
    for (const auto& track : song.tracks())
        for (const auto& block : track->blocks)
            for (const auto& [key, e] : block->events) {
                ++t.total;
                t.notes += e.kind == SEQEV_NOTE;
                t.bends += e.kind == SEQEV_PITCHBEND;
                t.controls += e.kind == SEQEV_CONTROL;
                // A chord name is a meta event whose data begins 7F 43. The length is tested
                // first, so the bytes are looked at only when there are at least six of them.
                t.chordNames += e.kind == SEQEV_META && e.dataLength() >= 6 && e.bytes[0] == 0x7F && e.bytes[1] == 0x43;
            }
    return t;
}

std::string difference(const Tally& before, const Tally& after) {
    // The counts are unsigned, so they are made signed before subtracting: 5 then 3 gives "-2",
    // and no change gives "+0".
    const auto delta = [](std::size_t a, std::size_t b) {
        const long long d = static_cast<long long>(b) - static_cast<long long>(a);
        return (d >= 0 ? "+" : "") + std::to_string(d);
    };
    return "notes " + delta(before.notes, after.notes) + ", chord names " + delta(before.chordNames, after.chordNames) +
           ", pitch bends " + delta(before.bends, after.bends) + ", control changes " +
           delta(before.controls, after.controls);
}

// The MIDI track named name, else the first (or last) one holding notes.
const host::Track* findTrack(const host::Song& song, std::u16string_view name, bool last) {
    const host::Track* chosen = nullptr;
    for (const auto& track : song.tracks()) {
        // The song's first track is passed over, as are tracks without blocks. Callers rely on the
        // latter when they take blocks.front() of the result.
        if (track.get() == song.tracks().front().get() || track->props.kind != SEQKIND_MIDI || track->blocks.empty())
            continue;
        // A matching name wins at once, even if that track holds no notes or a candidate was found
        // earlier.
        if (track->props.name == name)
            return track.get();
        // Only the first block is searched, the same one that the callers work on.
        bool hasNotes = false;
        for (const auto& [key, e] : track->blocks.front()->events)
            hasNotes = hasNotes || e.kind == SEQEV_NOTE;
        // With last set, each later candidate replaces the one before; otherwise the first is
        // kept.
        if (hasNotes && (last || !chosen))
            chosen = track.get();
    }
    return chosen;
}

// Holds copies, not pointers into the block, so a note chosen before an edit can still be
// described after it.
struct NoteAt {
    SEQKEY key{};
    INT64 time = 0;
    DWORD duration = 0;
    BYTE note = 0;
};

// Needs a track with at least one block. The notes come in the order the block holds its events,
// and bends() takes the next element as the note that follows.
std::vector<NoteAt> notesOf(const host::Track& track) {
    std::vector<NoteAt> notes;
    const host::Block& block = *track.blocks.front();
    for (const auto& [key, e] : block.events)
        if (e.kind == SEQEV_NOTE)
            notes.push_back({{track.handle, block.handle, key.handle}, key.time, e.value, e.data1});
    return notes;
}

std::string describe(const NoteAt& n) {
    return "note " + std::to_string(n.note) + " at tick " + std::to_string(n.time) + " (" + std::to_string(n.duration) +
           " ticks)";
}

// ---- the session ---------------------------------------------------------------------

class Session {
public:
    // Keeps references only, so the host, options and report must outlive the session.
    Session(SeqHost& host, const SessionOptions& options, SessionReport& report)
        : host_(host), options_(options), report_(report) {}

    bool run(std::string* error) {
        // When chords() fails, bends() is not started. *error is written only on failure.
        if (!chords() || !bends()) {
            *error = error_;
            return false;
        }
        return true;
    }

private:
    // Returns false so that a caller can store the reason and leave in one statement.
    bool fail(std::string what) {
        error_ = std::move(what);
        return false;
    }

    // After an edit: one more undo step, reported with what it changed.
    bool expectStep(const std::string& what, std::size_t depthBefore, const Tally& before) {
        // Exactly one step is accepted: from a depth of 3 the edit must lead to 4. An edit that
        // was split into two steps fails here just as one that recorded none.
        if (host_.undoDepth() != depthBefore + 1)
            return fail(what + ": no undo step was recorded");
        const std::u16string name = host_.undoName(false).value_or(u"");
        report_.undoSteps.push_back(name);
        report_.lines.push_back(what + ": undo step \"" + utf16ToUtf8(name) + "\", " +
                                difference(before, tally(host_.song())));
        return true;
    }

    // ---- chords -----------------------------------------------------------------
    bool chords() {
        const host::Track* guitar = findTrack(host_.song(), u"Guitar", false);
        if (!guitar)
            return fail("chords: the song has no guitar track (a MIDI track with notes)");
        // Declared before the view and the input that use it, so it is destroyed after them and
        // they do not outlive the connection.
        ConnectedDocument<strumline::CStrumlineDoc> doc(host_);
        if (!doc.connected())
            return fail("chords: the host refused to connect the chord document");

        // Registered before the view is built and, by the order of declaration, removed after the
        // view is gone.
        ChordStrings strings;
        // The settings the chord logic reads; a session starts from the
        // defaults.
        strumline::MemoryChordProfile profile;
        SessionSite site(guitar->handle, guitar->blocks.front()->handle);
        strumline::ChordViewModel view(*doc, site, profile);
        strumline::ChordInput input(*doc, view, site);
        view.Start();

        // The bar after the song's last one.
        const INT64 bar = 4 * static_cast<INT64>(host_.song().ticksPerQuarter());
        // Rounds the end up to a multiple of four quarters, whatever the song's time signature. At
        // 480 ticks a quarter a bar is 1920, so an end at 5000 gives 6919 / 1920 = 3, hence 5760.
        // An end already on a multiple, such as 3840, stays there.
        report_.chordStart = (host_.song().endTick() + bar - 1) / bar * bar;
        if (host_.setSongPosition(report_.chordStart) != S_OK)
            return fail("chords: the host refused the song position");
        report_.lines.push_back("chords: on track \"" + utf16ToUtf8(guitar->props.name) + "\" from tick " +
                                std::to_string(report_.chordStart));

        struct Entry {
            BYTE root, type, position;
            UINT command; // the key's command
            const char* how;
        };
        // Ctrl+8: the chord name in sharps, then all strings; 8: all strings;
        // Ctrl+Shift+N: the chord name alone.
        constexpr UINT kSharpAll = 32823, kAll = 32807, kNameOnlySharp = 32825;
        const Entry entries[] = {
            {9, 8, strumline::kPositionHi, kSharpAll, "chord name in sharps and all strings"},
            {4, 19, strumline::kPositionHi, kAll, "all strings"},
            {0, 0, strumline::kPositionHi, kNameOnlySharp, "chord name only"},
        };
        for (const Entry& e : entries) {
            view.SelectPosition(e.position);
            view.SelectRoot(e.root);
            view.SelectType(e.type);
            const std::string chord = std::string(strumline::RootLabelName(e.root)) +
                                      std::string(strumline::TypeCaption(e.type)) + " " +
                                      std::string(strumline::PositionCaption(e.position));
            // Position, depth and counts are taken before the command, because the checks below
            // compare against them.
            const INT64 at = host_.songPosition();
            const std::size_t depth = host_.undoDepth();
            const Tally before = tally(host_.song());
            if (!input.OnCommand(e.command))
                return fail("chords: the chord input refused command " + std::to_string(e.command));
            // The key is released before anything is checked, so whatever either half of the key
            // stroke recorded falls within the one expected step.
            input.OnKeyRelease();
            if (!expectStep("chord " + chord + " at tick " + std::to_string(at) + " (" + e.how + ")", depth, before))
                return false;
            // The next entry starts from the position this one leaves, so without an advance the
            // chords would pile up on the same tick.
            if (host_.songPosition() <= at)
                return fail("chords: the song position did not step on after " + chord);
        }

        // An audition of the last chord: sounds while the key is held, enters nothing.
        view.SelectRoot(9);
        // The position is not selected again; it is still kPositionHi from the last entry, which
        // is why the report line says Hi.
        view.SelectType(8);
        // The player's log is not cleared, so its size is noted here and the audition's share is
        // found by subtraction.
        const std::size_t sent = host_.playerObject().log().messages().size();
        const std::size_t depth = host_.undoDepth();
        input.OnCommand(4065);
        input.OnKeyRelease();
        // Taken after the release, so messages sent on letting go of the key are counted too.
        report_.monitorMessages = host_.playerObject().log().messages().size() - sent;
        if (report_.monitorMessages == 0 || host_.undoDepth() != depth)
            return fail("chords: the monitor did not sound the chord, or it changed the song");
        report_.lines.push_back("monitor: A m Hi sounded, " + std::to_string(report_.monitorMessages) +
                                " MIDI messages to the player, song unchanged");
        return true;
    }

    // ---- pitch bends ---------------------------------------------------------------
    bool loadCurve(slurline::CurveModel& model, const std::string& category, const std::string& file) {
        // The order matters: a folder must be selected before the file list is filled, and a file
        // before its path can be asked for.
        slurline::CurveLibrary library(options_.moduleFolder);
        library.FillFolderList();
        // Selects the entry whose text equals the wanted one exactly; false when there is none or
        // the list refuses the selection.
        const auto select = [](slurline::SortedList& list, const std::string& text) {
            for (int i = 0; i < list.GetCount(); ++i)
                if (list.GetText(i) == text)
                    return list.SetCurSel(i);
            return false;
        };
        std::string root;
        // The root is needed only for the error text.
        library.GetLibraryRoot(&root);
        if (!select(library.Folders(), category))
            return fail("bends: no curve category \"" + category + "\" in " + root);
        library.FillFileList();
        std::string path;
        if (!select(library.Files(), file) || !library.GetCurvePath(&path))
            return fail("bends: no curve \"" + file + "\" in category \"" + category + "\"");
        if (!model.LoadCurve(path.c_str()))
            return fail("bends: cannot read the curve " + path);
        report_.lines.push_back("curve: " + category + "/" + file);
        return true;
    }

    // The host's selection becomes that note, and the bend view takes it.
    bool takeSelected(slurline::CurveApplier& applier, const NoteAt& note) {
        // Goes through the host's selection as a user would, then compares the key the applier
        // found with the wanted one, so that the coming edit cannot land on another note.
        if (host_.selectOnly(note.key) != S_OK)
            return fail("bends: the host refused to select the " + describe(note));
        applier.FindSelectedNote();
        const slurline::NoteKey key = applier.Key();
        if (!(key == slurline::NoteKey{note.key.track, note.key.block, note.key.event}))
            return fail("bends: the bend view did not find the selected " + describe(note));
        applier.TakeNote(key);
        return true;
    }

    bool bends() {
        // Without a track of that name the last one with notes is taken, while chords() falls back
        // to the first. In a song with several such tracks and neither name, the two halves
        // therefore edit different tracks.
        const host::Track* melody = findTrack(host_.song(), u"Melody", true);
        if (!melody)
            return fail("bends: the song has no melody track (a MIDI track with notes)");
        const LONG quarter = static_cast<LONG>(host_.song().ticksPerQuarter());
        const std::vector<NoteAt> notes = notesOf(*melody);

        // The curve goes over the first note of a quarter or longer; the glide
        // joins the next such note after it to the note that follows, when
        // that is at most an octave away.
        std::optional<NoteAt> bent;
        std::optional<std::pair<NoteAt, NoteAt>> glide;
        // With a quarter of 480, take notes at 0 (480 long), 480 (240 long), 720 (960 long, pitch
        // 60) and 1680 (pitch 64). The first is bent, the second is too short, and the third
        // starts after the bent note ends and has a later follower 4 semitones away, so the glide
        // runs from the third to the fourth.
        for (std::size_t i = 0; i < notes.size(); ++i) {
            if (notes[i].duration < static_cast<DWORD>(quarter))
                continue;
            if (!bent) {
                bent = notes[i];
            } else if (notes[i].time >= bent->time + bent->duration && i + 1 < notes.size() &&
                       std::abs(notes[i + 1].note - notes[i].note) <= 12 && notes[i + 1].time > notes[i].time) {
                // The follower must start later, which rules out a note of the same chord. The
                // first pair that fits is used.
                glide.emplace(notes[i], notes[i + 1]);
                break;
            }
        }
        // Both places are settled before the document is connected, so a melody with no pair to
        // glide between does not get the curve either.
        if (!bent || !glide)
            return fail("bends: the melody has no note of a quarter or longer followed by another to glide between");

        ConnectedDocument<slurline::CStrumlineDoc> doc(host_);
        if (!doc.connected())
            return fail("bends: the host refused to connect the bend document");
        slurline::CPosList1 curve;
        slurline::CurveModel model(curve);
        // The applier works with this model, so loading another curve into the model is enough to
        // change what its next edit writes.
        slurline::CurveApplier applier(*doc, curve, model);
        applier.ReadHostTime();
        model.SetUp(0, 0);

        // Insert Pitch Bend over one note.
        if (!takeSelected(applier, *bent) || !loadCurve(model, options_.bendCategory, options_.bendFile))
            return false;
        report_.bentNote = bent->key;
        // Taken after the note and the curve are in place, so the step and the counts cover the
        // insertion alone.
        std::size_t depth = host_.undoDepth();
        Tally before = tally(host_.song());
        // Zero means done; any other value is the number of the string that explains the refusal.
        if (const int message = applier.InsertCurve(FALSE))
            return fail(std::string("bends: Insert refused: ") + slurline::SlurlineString(message));
        if (!expectStep("insert curve over the " + describe(*bent), depth, before))
            return false;

        // Connect: a glide from one note into the next, merged into one note.
        if (!takeSelected(applier, glide->first))
            return false;
        // Comes after the first note has been taken, because connect mode adds the following note
        // to the applier's list.
        applier.SetConnectMode(TRUE);
        // The applier finds the second note by itself, so its choice is checked against the pair
        // picked above: two notes, the last being the expected event.
        if (applier.NoteList().GetCount() != 2 || applier.NoteList().GetTail()->m_event != glide->second.key.event)
            return fail("bends: the bend view did not take the note after the " + describe(glide->first));
        // Replaces the bend curve still loaded from the first edit.
        if (!loadCurve(model, options_.glideCategory, options_.glideFile))
            return false;
        // Both keys are noted before the merge, which removes the second note.
        report_.glideFrom = glide->first.key;
        report_.glideTo = glide->second.key;
        depth = host_.undoDepth();
        before = tally(host_.song());
        if (const int message = applier.ConnectNotes(FALSE))
            return fail(std::string("bends: Connect refused: ") + slurline::SlurlineString(message));
        return expectStep("glide from the " + describe(glide->first) + " to the " + describe(glide->second), depth,
                          before);
    }

    SeqHost& host_;
    const SessionOptions& options_;
    SessionReport& report_;
    std::string error_;
};

} // namespace

// Both pointers must be valid: report is used at once, and error is written on failure.
bool runSession(SeqHost& host, const SessionOptions& options, SessionReport* report, std::string* error) {
    return Session(host, options, *report).run(error);
}

std::string moduleFolder() {
    std::array<char, 4096> path{};
    // Asks for the module that contains this very function, so the answer does not depend on the
    // working directory.
    const DWORD length = GetModuleFileName(moduleFromAddress(reinterpret_cast<const void*>(&moduleFolder)), path.data(),
                                           static_cast<DWORD>(path.size()));
    // Zero means the call failed. A length of 4095 or more in the 4096-byte buffer is treated as a
    // path that may have been cut off, so the longest accepted is 4094.
    if (length == 0 || length >= path.size() - 1)
        return {};
    const std::string file(path.data(), length);
    const auto slash = file.find_last_of('/');
    // The slash is kept: "/opt/tools/app" gives "/opt/tools/".
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

} // namespace lyra::palettes
