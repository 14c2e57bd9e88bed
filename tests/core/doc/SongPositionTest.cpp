#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/doc/DocHostFixture.h"

namespace lyra::doctest {
namespace {

// A host that offers only ISeqProperties and records what is written to it,
// to see the bytes of the song position.
class RecordingProperties final : public ISeqProperties {
public:
    // Refusing the other interfaces is what leaves the document without a song to read. The
    // reference added belongs to the caller.
    STDMETHOD(QueryInterface)(REFIID iid, void** object) override {
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_ISeqProperties) {
            *object = static_cast<ISeqProperties*>(this);
            AddRef();
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
    // Never deletes: the object is on the test's stack and starts with that one reference.
    STDMETHOD_(ULONG, Release)() override { return --refs; }
    STDMETHOD(Reserved3)() override { return E_NOTIMPL; }
    STDMETHOD(GetNames)(LPOLESTR*, LPOLESTR*) override { return E_NOTIMPL; }
    STDMETHOD(GetProperty)(REFGUID id, DWORD, DWORD, DWORD, DWORD size, void* buffer) override {
        if (id != SEQPROP_SONGPOS || size != sizeof(SEQTIME))
            return E_INVALIDARG;
        auto* time = static_cast<SEQTIME*>(buffer);
        // The unit is input: the caller sets it in the buffer before asking.
        unitAsked = time->unit;
        time->value = 0x123456789LL; // more than 32 bits
        return S_OK;
    }
    STDMETHOD(SetProperty)(REFGUID id, DWORD, DWORD, DWORD size, const void* data) override {
        if (id != SEQPROP_SONGPOS)
            return E_INVALIDARG;
        written.assign(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
        return S_OK;
    }
    ULONG refs = 1;
    DWORD unitAsked = 0;
    std::vector<BYTE> written;
};

TEST(SongPosition, IsWrittenSignExtendedInTicksAndReadAsItsLow32Bits) {
    RecordingProperties host;
    {
        DocRef<COMPSDoc> doc;
        DWORD caps = 0;
        ASSERT_EQ(doc.query<ISeqPlugin>()->Connect(&host, nullptr, 1, 0, &caps), S_OK);

        // Tells sign extension from zero extension, which would give 0x00000000FFFFFFFF.
        ASSERT_TRUE(doc->SetSongPosition(-1));
        ASSERT_EQ(host.written.size(), sizeof(SEQTIME));
        SEQTIME written{};
        std::memcpy(&written, host.written.data(), sizeof written);
        EXPECT_EQ(static_cast<UINT64>(written.value), 0xFFFFFFFFFFFFFFFFull) << "0xFFFFFFFF in both halves";
        EXPECT_EQ(written.unit, SEQUNIT_TICKS);
        EXPECT_EQ(written.reserved, 0u);

        LONG ticks = 0;
        ASSERT_TRUE(doc->GetSongPosition(&ticks));
        EXPECT_EQ(host.unitAsked, SEQUNIT_TICKS);
        // 0x123456789 without the bit above the low 32.
        EXPECT_EQ(ticks, 0x23456789);

        EXPECT_FALSE(doc->BeginRead()) << "no song interface";
        EXPECT_EQ(doc->PlayNow(nullptr, 1), S_OK) << "without a player nothing sounds";
        doc.query<ISeqPlugin>()->Disconnect();
    }
    EXPECT_EQ(host.refs, 1u);
}

} // namespace
} // namespace lyra::doctest
