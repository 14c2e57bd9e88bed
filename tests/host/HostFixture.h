#pragma once
// What the host's tests share: a host with one connection, as a plug-in
// document would hold it, and a sink that records what the host announces.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/host/SeqInterfaces.h"
#include "host/SeqHost.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/TaskMemory.h"

namespace lyra::host::test {

// Records every notification and position it is given. Counts its own
// references so tests can see that the host releases it.
class RecordingSink final : public ISeqNotifySink, public ISeqPositionSink {
public:
    STDMETHOD(QueryInterface)(REFIID riid, void** object) override {
        if (riid == IID_IUnknown || riid == IID_ISeqNotifySink)
            *object = static_cast<ISeqNotifySink*>(this);
        else if (riid == IID_ISeqPositionSink)
            *object = static_cast<ISeqPositionSink*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
    STDMETHOD_(ULONG, Release)() override { return --refs; }
    STDMETHOD(OnNotify)(const SEQNOTIFY* record) override {
        std::lock_guard lock(mutex);
        notes.push_back(*record);
        if (onNotify)
            onNotify(*record);
        return S_OK;
    }
    STDMETHOD(OnPosition)(LONG ticks, LONG) override {
        std::lock_guard lock(mutex);
        positions.push_back(ticks);
        threads.push_back(std::this_thread::get_id());
        positioned.notify_all();
        return S_OK;
    }
    // Waits until the sink has had COUNT position calls; false when the
    // limit passes first (only a generous bound against a hang).
    bool waitForPositions(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        std::unique_lock lock(mutex);
        return positioned.wait_for(lock, limit, [&] { return positions.size() >= count; });
    }

    std::vector<SEQNOTIFY> objectNotes() const {
        std::vector<SEQNOTIFY> out;
        for (const auto& n : notes)
            if (n.id == SEQNOTIFY_OBJECT)
                out.push_back(n);
        return out;
    }
    int count(const GUID& id) const {
        int n = 0;
        for (const auto& r : notes)
            n += r.id == id;
        return n;
    }
    void clear() {
        std::lock_guard lock(mutex);
        notes.clear();
        positions.clear();
        threads.clear();
    }

    std::atomic<ULONG> refs{0};
    std::recursive_mutex mutex;
    std::condition_variable_any positioned;
    std::vector<SEQNOTIFY> notes;
    std::vector<LONG> positions;
    std::vector<std::thread::id> threads;
    std::function<void(const SEQNOTIFY&)> onNotify;
};

// The interfaces of one connection, and its sink advised on both points.
struct Connection {
    explicit Connection(SeqHost& host) : unknown(host.newConnection()) {
        song = unknown.query<ISeqSong>();
        props = unknown.query<ISeqProperties>();
        time = unknown.query<ISeqTime>();
        auto container = unknown.query<IConnectionPointContainer>();
        if (container) {
            container->FindConnectionPoint(IID_ISeqNotifySink, notifyPoint.put());
            container->FindConnectionPoint(IID_ISeqPositionSink, positionPoint.put());
        }
        if (notifyPoint)
            notifyPoint->Advise(static_cast<ISeqNotifySink*>(&sink), &notifyCookie);
        if (positionPoint)
            positionPoint->Advise(static_cast<ISeqNotifySink*>(&sink), &positionCookie);
    }
    ~Connection() {
        if (notifyCookie)
            notifyPoint->Unadvise(notifyCookie);
        if (positionCookie)
            positionPoint->Unadvise(positionCookie);
    }
    ComPtr<IUnknown> unknown;
    ComPtr<ISeqSong> song;
    ComPtr<ISeqProperties> props;
    ComPtr<ISeqTime> time;
    ComPtr<IConnectionPoint> notifyPoint;
    ComPtr<IConnectionPoint> positionPoint;
    DWORD notifyCookie = 0;
    DWORD positionCookie = 0;
    RecordingSink sink;
};

// The least a plug-in document does: keeps the host's interfaces from
// Connect and lets them go at Disconnect.
class FakePlugin final : public ISeqPlugin {
public:
    STDMETHOD(QueryInterface)(REFIID riid, void** object) override {
        if (riid == IID_IUnknown || riid == IID_ISeqPlugin) {
            *object = static_cast<ISeqPlugin*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
    STDMETHOD_(ULONG, Release)() override { return --refs; }
    STDMETHOD(Connect)(IUnknown* host, ISeqPlayer* player, DWORD flags, DWORD, DWORD* caps) override {
        if (!(flags & 1))
            return E_FAIL;
        hostObject = ComPtr<IUnknown>(host);
        song = hostObject.query<ISeqSong>();
        props = hostObject.query<ISeqProperties>();
        this->player = ComPtr<ISeqPlayer>(player);
        *caps |= 0x11;
        return failConnect ? E_FAIL : S_OK;
    }
    STDMETHOD(Disconnect)() override {
        song.reset();
        props.reset();
        player.reset();
        hostObject.reset();
        return S_OK;
    }
    std::atomic<ULONG> refs{0};
    bool failConnect = false;
    ComPtr<IUnknown> hostObject;
    ComPtr<ISeqSong> song;
    ComPtr<ISeqProperties> props;
    ComPtr<ISeqPlayer> player;
};

// A song of one MIDI track "Guitar" on channel 2 with one block [0, 7680)
// holding four quarter notes, a pitch bend and a meta text event.
struct SongFixture : ::testing::Test {
    SeqHost host;
    DWORD track = 0, block = 0;
    std::vector<DWORD> notes;
    DWORD bend = 0, text = 0;

    void SetUp() override {
        track = host.addTrack({SEQKIND_MIDI, u"Guitar", 2, 77});
        block = host.addBlock(track, {SEQKIND_MIDI, 1920, 1920 + 7680, u"Verse"});
        for (int i = 0; i < 4; ++i)
            notes.push_back(host.addEvent(track, block, EventDesc::note(i * 480, BYTE(60 + i), 100, 240, 2)));
        bend = host.addEvent(track, block, EventDesc::pitchBend(240, 10240));
        text = host.addEvent(track, block, EventDesc::meta(960, 0x01, {'h', 'i'}));
    }
    SEQKEY key(DWORD event) const { return {track, block, event}; }
};

// Task memory live now; tests compare it before and after.
inline std::size_t liveTaskBlocks() { return taskMemoryStats().liveBlocks; }

inline SEQEVENT noteRecord(INT64 time, BYTE key, BYTE velocity, DWORD duration, DWORD channel = 0) {
    SEQEVENT r{};
    r.kind = SEQEV_NOTE;
    r.time = time;
    r.unit = SEQUNIT_TICKS;
    r.channel = channel;
    r.u40.duration = duration;
    r.u44.bytes = {key, velocity, 64};
    return r;
}

inline SEQEVENT bendRecord(INT64 time, int value) {
    SEQEVENT r{};
    r.kind = SEQEV_PITCHBEND;
    r.time = time;
    r.unit = SEQUNIT_TICKS;
    r.u44.bytes = {BYTE(value & 0x7F), BYTE(value >> 7), 0};
    return r;
}

// Frees what a read handed out.
inline void dropRecord(SEQEVENT& r) {
    if (r.kind == SEQEV_SYSTEM)
        CoTaskMemFree(r.u40.systemData);
    else if (r.kind & SEQEV_DATAKINDS)
        CoTaskMemFree(r.u44.data);
    if (r.object)
        r.object->Release();
    r = {};
}

} // namespace lyra::host::test
