#pragma once
// A chord view's logic against the stand-in host: a connected document, a
// guitar track with one block as the frame's selection, a site that records
// what the logic asks of the window layer, and a profile in memory.

#include <string>
#include <vector>

#include "chord/StrumlineIds.h"
#include "chord/profile/MemoryChordProfile.h"
#include "chord/resources/ChordWindowStrings.h"
#include "chord/view/ChordInput.h"
#include "chord/view/ChordRecorder.h"
#include "core/doc/DocHostFixture.h"
#include "host/player/HostPlayer.h"
#include "host/transport/Transport.h"
#include "platform/afx/AfxModuleState.h"

namespace strumline::test {

// The note palette's component, holding the palette's own values.
class FakePalette : public NotePalettePort {
public:
    void ReadValues(NOTEPALETTE* out) override { *out = values; }
    void WriteValues(const NOTEPALETTE& in) override { values = in; }
    void SelectDynamic(BYTE dynamic) override { values.dynamic = dynamic; }

    NOTEPALETTE values = kDefaultNotePalette;
};

class FakeSite : public ChordViewSite {
public:
    bool HasFrame() const override { return hasFrame; }
    DWORD SelectedTrack() const override { return track; }
    DWORD SelectedBlock() const override { return block; }
    NotePalettePort& NotePalette() override { return palette; }
    // Without a linked recorder the site reports that nothing is being recorded.
    BOOL IsRecording() override { return recorder ? recorder->IsActive() : FALSE; }
    void UpdateTrackAndBlockLists(const SEQNOTIFY& notify) override { listUpdates.push_back(notify); }
    void ChordChanged() override { ++chordChanges; }
    void RedrawFretboard() override { ++fretboardRedraws; }
    void PostWorkOffQueue() override { ++workOffPosts; }

    bool hasFrame = true;
    // 0 stands for no selection, which is why set-up insists that the block it adds has another
    // id.
    DWORD track = 0;
    DWORD block = 0;
    FakePalette palette;
    ChordRecorder* recorder = nullptr;
    std::vector<SEQNOTIFY> listUpdates;
    int chordChanges = 0;
    int fretboardRedraws = 0;
    int workOffPosts = 0;
};

// The view's OnUpdate hands the document's hints to the logic.
class ForwardingView : public CView {
public:
    void OnUpdate(CView*, LPARAM, CObject* hint) override {
        // The view exists before set-up links the model, so a hint arriving earlier is dropped.
        if (model) {
            model->OnHint(hint);
        }
    }
    // Posted messages are reported as accepted but go nowhere, as no message loop runs here.
    BOOL PostMessage(UINT, WPARAM, LPARAM) override { return TRUE; }

    ChordViewModel* model = nullptr;
};

struct NoteSeen {
    INT64 time;
    BYTE key;
    DWORD duration;
    BYTE velocity;
    BYTE channel;
    // Equality covers all the fields, so a test that compares note lists also checks duration,
    // velocity and channel.
    friend bool operator==(const NoteSeen&, const NoteSeen&) = default;
};

struct ChordNameSeen {
    INT64 time;
    std::vector<BYTE> data;
    friend bool operator==(const ChordNameSeen&, const ChordNameSeen&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const NoteSeen& n) {
    // BYTE values are cast to int because a stream would print them as characters.
    return out << "{t " << n.time << " key " << int(n.key) << " dur " << n.duration << " vel " << int(n.velocity)
               << " ch " << int(n.channel) << "}";
}

inline std::ostream& operator<<(std::ostream& out, const ChordNameSeen& n) {
    out << "{t " << n.time << " data";
    for (BYTE b : n.data) {
        // The stream keeps its number base, so it is set back to decimal after each byte;
        // otherwise later numbers in the same failure report would come out in hex.
        out << ' ' << std::hex << int(b) << std::dec;
    }
    return out << "}";
}

class ChordHostTest : public lyra::doctest::ConnectedDoc<COMPSDoc> {
protected:
    static constexpr UINT kInputOne = ID_FIRST_INPUT;
    static constexpr UINT kInputFourToSixKey = ID_FIRST_INPUT + 6;
    static constexpr UINT kInputAllKey = ID_FIRST_INPUT + 7;
    // The flat and sharp command ranges use the same offsets as the plain one, so 7 means all
    // strings in each.
    static constexpr UINT kAltAll = ID_FIRST_FLAT_INPUT + 7;
    static constexpr UINT kCtrlAll = ID_FIRST_SHARP_INPUT + 7;
    static constexpr UINT kNameOnlySharp = ID_NAME_ONLY_SHARP;
    static constexpr UINT kNameOnlyFlat = ID_NAME_ONLY_FLAT;

    void SetUp() override {
        ConnectedDoc::SetUp();
        strings_.strings = ChordWindowStrings();
        lyra::registerResources(kStrings, lyra::Language::Japanese, &strings_);
        // The current resource handle is kept so that TearDown can put it back for whatever runs
        // next.
        previousResources_ = AfxGetResourceHandle();
        AfxSetResourceHandle(kStrings);

        lyra::host::TrackProps guitar;
        guitar.name = u"Guitar";
        track = host.addTrack(guitar);
        lyra::host::BlockProps span;
        span.start = 0;
        // 64 quarter notes of 480 ticks, 30720 in all, which leaves room for the positions the
        // tests use.
        span.end = 480 * 64;
        block = host.addBlock(track, span);
        ASSERT_NE(block, 0u);
        // Adding the track and block must not count as undo steps, since tests compare undoDepth
        // with exact numbers.
        host.clearHistory();
        site.track = track;
        site.block = block;
        site.recorder = &recorder;
        // The model is linked before the view joins the document, so no hint sent from then on is
        // missed.
        view.model = &model;
        doc->AddView(&view);
        // Taken last, so that what set-up itself allocated belongs to the baseline and does not
        // look like a leak.
        baseline = host.counters();
    }

    void TearDown() override {
        // Sounding notes are stopped first, while the host is still connected.
        input.StopMonitor();
        // The view is a member of the fixture, so the document must let go of it before the
        // fixture is destroyed.
        doc->RemoveView(&view);
        // The old handle goes back before the strings are unregistered, so the current handle
        // never refers to a removed set.
        AfxSetResourceHandle(previousResources_);
        lyra::unregisterResources(kStrings);
        ConnectedDoc::TearDown();
    }

    // Nothing the logic read or wrote is left in task memory or referenced.
    void ExpectBalanced() {
        // Memory blocks and references are compared with the baseline, because the fixture holds
        // some itself. Edit groups and read locks must be back at zero.
        const auto now = host.counters();
        EXPECT_EQ(now.liveTaskMemoryBlocks, baseline.liveTaskMemoryBlocks);
        EXPECT_EQ(now.liveObjectReferences, baseline.liveObjectReferences);
        EXPECT_EQ(now.openEditGroups, 0);
        EXPECT_EQ(now.readLocks, 0);
    }

    // A chord-name event in the first track, as another program writes it.
    DWORD AddChordName(INT64 tick, BYTE rootByte, BYTE typeByte) {
        return host.addEvent(
            host.conductorTrack(), host.conductorBlock(),
            lyra::host::EventDesc::meta(tick, 0x7F, {0x43, 0x7B, 0x01, rootByte, typeByte, 0x7F, 0x7F}));
    }

    std::vector<NoteSeen> Notes() const {
        std::vector<NoteSeen> notes;
        // Reads the fixture's own block, not site.block; a test that selects another block has to
        // look into that one itself.
        const lyra::host::Block* b = host.song().block(track, block);
        for (const auto& [key, event] : b->events) {
            if (event.kind == SEQEV_NOTE) {
                notes.push_back({key.time, event.data1, event.value, event.data2, event.channel});
            }
        }
        return notes;
    }

    std::vector<ChordNameSeen> ChordNames() const {
        std::vector<ChordNameSeen> names;
        const lyra::host::Block* b = host.song().block(host.conductorTrack(), host.conductorBlock());
        for (const auto& [key, event] : b->events) {
            // Byte 0 is the meta type and the data starts at byte 1. The length test comes first
            // so that shorter events are never indexed.
            if (event.kind == SEQEV_META && event.dataLength() >= 4 && event.bytes[0] == 0x7F &&
                event.bytes[1] == 0x43) {
                // The bytes are copied, so the list stays valid when the song is edited
                // afterwards.
                names.push_back({key.time, std::vector<BYTE>(event.bytes.get(), event.bytes.get() + event.value)});
            }
        }
        return names;
    }

    LONG Position() const { return static_cast<LONG>(host.songPosition()); }
    // A failed ASSERT leaves just this helper; the calling test goes on.
    void SetPosition(LONG ticks) { ASSERT_EQ(host.setSongPosition(ticks), S_OK); }

    // Presses an input by its command and releases it as the key goes up.
    void Strike(UINT command) {
        ASSERT_TRUE(input.OnCommand(command));
        EXPECT_TRUE(input.OnKeyRelease());
    }

    std::vector<lyra::host::MidiMessage> PlayerMessages() const { return host.playerObject().log().messages(); }

    // The number serves as a key: the same value is registered with the strings and set as the
    // current resource handle.
    inline static const HMODULE kStrings = reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x57F0));
    lyra::ResourceSet strings_{};
    HINSTANCE previousResources_ = nullptr;

    DWORD track = 0;
    DWORD block = 0;
    MemoryChordProfile profile;
    FakeSite site;
    // Members are built in this order and destroyed in reverse. The model takes the site and the
    // profile, and the input takes the model, so each must be declared after what it is given.
    ChordViewModel model{*doc.get(), site, profile};
    ChordRecorder recorder{*doc.get()};
    ChordInput input{*doc.get(), model, site};
    ForwardingView view;
    lyra::host::HostCounters baseline{};
};

} // namespace strumline::test
