// Dock states kept in archives and in the profile: what goes in comes back,
// damaged data loads what is whole, and screen positions follow the screen.

#include <gtest/gtest.h>

#include <vector>

#include "platform/afx/CWinApp.h"
#include "platform/afx/bars/CDockState.h"
#include "platform/afx/file/CArchive.h"
#include "platform/afx/file/CMemFile.h"
#include "platform/registry/Registry.h"
#include "platform/win32/display/Desktop.h"
#include "support/ScratchDir.h"

namespace {

// Appends a blank record and returns it to be filled in. The record then belongs to the state; the
// tests do not delete it.
CControlBarInfo* addBar(CDockState& state, UINT id) {
    auto* info = new CControlBarInfo;
    info->m_nBarID = id;
    state.m_arrBarInfo.Add(info);
    return info;
}

// A frame's state: a toolbar docked at the top with a remembered floating
// place, a floating palette, and the top dock bar that holds the toolbar and
// a hidden bar on a second row.
void fillSample(CDockState& state) {
    CControlBarInfo* toolbar = addBar(state, 0xE800);
    toolbar->m_bVisible = TRUE;
    toolbar->m_bHorz = TRUE;
    toolbar->m_pointPos = {12, 0};
    // Says that the four remembered-place fields below count. Without it expectSameBar does not
    // compare them.
    toolbar->m_bDocking = TRUE;
    // The id of the dock bar added last in this function.
    toolbar->m_uMRUDockID = 0xE81B;
    toolbar->m_rectMRUDockPos = {12, 0, 212, 26};
    toolbar->m_dwMRUFloatStyle = 0x2000;
    toolbar->m_ptMRUFloatPos = {300, 220};

    CControlBarInfo* palette = addBar(state, 0xE807);
    palette->m_bVisible = TRUE;
    palette->m_bFloating = TRUE;
    palette->m_pointPos = {400, 150};
    palette->m_nMRUWidth = 96;

    CControlBarInfo* dock = addBar(state, 0xE81B);
    dock->m_bVisible = TRUE;
    dock->m_bHorz = TRUE;
    dock->m_bDockBar = TRUE;
    // A zero starts a row, so the list reads: row, toolbar, row, hidden bar. The hidden bar is
    // entry 3, which the profile test reads back as Bar#3.
    for (DWORD id : {0u, 0xE800u, 0u, 0xE808u | CControlBarInfo::kHiddenBarFlag})
        dock->m_arrBarID.Add(id);
}

void expectSameBar(const CControlBarInfo& a, const CControlBarInfo& b) {
    EXPECT_EQ(a.m_nBarID, b.m_nBarID);
    EXPECT_EQ(a.m_bVisible, b.m_bVisible);
    EXPECT_EQ(a.m_bFloating, b.m_bFloating);
    EXPECT_EQ(a.m_bHorz, b.m_bHorz);
    EXPECT_EQ(a.m_bDockBar, b.m_bDockBar);
    EXPECT_EQ(a.m_pointPos.x, b.m_pointPos.x);
    EXPECT_EQ(a.m_pointPos.y, b.m_pointPos.y);
    EXPECT_EQ(a.m_nMRUWidth, b.m_nMRUWidth);
    EXPECT_EQ(a.m_bDocking, b.m_bDocking);
    if (a.m_bDocking) {
        EXPECT_EQ(a.m_uMRUDockID, b.m_uMRUDockID);
        EXPECT_TRUE(EqualRect(&a.m_rectMRUDockPos, &b.m_rectMRUDockPos));
        EXPECT_EQ(a.m_dwMRUFloatStyle, b.m_dwMRUFloatStyle);
        EXPECT_EQ(a.m_ptMRUFloatPos.x, b.m_ptMRUFloatPos.x);
        EXPECT_EQ(a.m_ptMRUFloatPos.y, b.m_ptMRUFloatPos.y);
    }
    // Stops here on different lengths, since the loop would otherwise index past the end of the
    // shorter list.
    ASSERT_EQ(a.m_arrBarID.GetSize(), b.m_arrBarID.GetSize());
    for (INT_PTR i = 0; i < a.m_arrBarID.GetSize(); ++i)
        EXPECT_EQ(a.m_arrBarID[i], b.m_arrBarID[i]);
}

void expectSameState(const CDockState& a, const CDockState& b) {
    ASSERT_EQ(a.m_arrBarInfo.GetSize(), b.m_arrBarInfo.GetSize());
    for (INT_PTR i = 0; i < a.m_arrBarInfo.GetSize(); ++i) {
        // Adds the bar's index to a failure reported inside expectSameBar, which does not know it.
        SCOPED_TRACE(i);
        expectSameBar(*static_cast<const CControlBarInfo*>(a.m_arrBarInfo[i]),
                      *static_cast<const CControlBarInfo*>(b.m_arrBarInfo[i]));
    }
}

// Returns the archived form of the state. The archive buffers what it is given, so it is closed
// before the file's bytes are copied out.
std::vector<BYTE> store(CDockState& state) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        state.Serialize(ar);
        EXPECT_TRUE(ar.Close());
    }
    return std::vector<BYTE>(file.GetData(), file.GetData() + file.GetLength());
}

void load(CDockState& state, const std::vector<BYTE>& bytes) {
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    // Writing left the position at the end; loading has to begin at the first byte.
    file.Seek(0, CFile::begin);
    CArchive ar(&file, CArchive::load);
    state.Serialize(ar);
}

TEST(DockStateArchive, EveryFieldOfEveryBarComesBack) {
    CDockState saved;
    fillSample(saved);
    CDockState loaded;
    addBar(loaded, 1); // replaced, not added to
    load(loaded, store(saved));
    expectSameState(saved, loaded);
}

TEST(DockStateArchive, TheBytesFollowTheDocumentedLayout) {
    // The screen size is part of the stored bytes, so the test fixes it first.
    lyra::Desktop::instance().setSize(800, 600);
    CDockState state;
    CControlBarInfo* bar = addBar(state, 0xE800);
    bar->m_bVisible = TRUE;
    bar->m_bHorz = TRUE;
    bar->m_pointPos = {-1, 2};
    bar->m_arrBarID.Add(7);
    // Numbers are stored low byte first: 800 is 0x0320 and becomes 20 03 00 00. The header takes
    // 12 bytes and this one record 27, of which the last 4 are its single id.
    const std::vector<BYTE> expected = {
        0x02, 0x00,                         // version
        0x20, 0x03, 0x00, 0x00,             // screen width 800
        0x58, 0x02, 0x00, 0x00,             // screen height 600
        0x01, 0x00,                         // one bar
        0x00, 0xE8, 0x00, 0x00,             // its id
        0x01, 0x00, 0x01, 0x00,             // visible, floating, horizontal, dock bar
        0xFF, 0xFF, 0xFF, 0xFF,             // x -1
        0x02, 0x00, 0x00, 0x00,             // y 2
        0xFF, 0x7F, 0x00, 0x00,             // last floating width 32767
        0x00,                               // no remembered places
        0x01, 0x00, 0x07, 0x00, 0x00, 0x00, // one id in it: 7
    };
    EXPECT_EQ(store(state), expected);
}

TEST(DockStateArchive, DataCutAnywhereLoadsOnlyTheWholeRecordsBeforeTheCut) {
    CDockState saved;
    fillSample(saved);
    const std::vector<BYTE> bytes = store(saved);
    // Where each record ends: find it by storing the first n records.
    std::vector<std::size_t> ends;
    // The header has a fixed size, so the length of an archive with n bars is also the offset
    // where record n ends in the full one.
    for (INT_PTR n = 1; n <= saved.m_arrBarInfo.GetSize(); ++n) {
        CDockState prefix;
        for (INT_PTR i = 0; i < n; ++i) {
            auto* copy = new CControlBarInfo;
            const auto* from = static_cast<CControlBarInfo*>(saved.m_arrBarInfo[i]);
            copy->m_nBarID = from->m_nBarID;
            // Besides the id, only what changes a record's length is copied: the flag that adds
            // the remembered places, and the id list. The palette has neither and takes 23 bytes;
            // the dock bar with its four ids takes 23 + 16 = 39.
            copy->m_bDocking = from->m_bDocking;
            copy->m_arrBarID.Copy(from->m_arrBarID);
            prefix.m_arrBarInfo.Add(copy);
        }
        ends.push_back(store(prefix).size());
    }
    // Tries every shorter length, from no bytes at all through cuts inside the header to one byte
    // short of the end.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        CDockState loaded;
        load(loaded, std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
        INT_PTR whole = 0;
        // Counts the records that end at or before the cut. A cut exactly at ends[0] leaves one
        // whole record, and one byte less leaves none.
        while (whole < static_cast<INT_PTR>(ends.size()) && ends[static_cast<std::size_t>(whole)] <= cut)
            ++whole;
        EXPECT_EQ(loaded.m_arrBarInfo.GetSize(), whole) << "cut at " << cut;
    }
}

TEST(DockStateArchive, AnotherVersionLoadsNothing) {
    CDockState saved;
    fillSample(saved);
    std::vector<BYTE> bytes = store(saved);
    // Changes the low byte of the version from 2 to 3 and leaves the rest as it was stored.
    bytes[0] = 3;
    CDockState loaded;
    load(loaded, bytes);
    EXPECT_EQ(loaded.m_arrBarInfo.GetSize(), 0);
}

TEST(DockStateArchive, FloatingPositionsAreScaledToAScreenOfAnotherSize) {
    lyra::Desktop::instance().setSize(800, 600);
    CDockState saved;
    fillSample(saved);
    const std::vector<BYTE> bytes = store(saved);
    // The archive remembers 800 by 600, so loading now scales x by 1600 / 800 = 2 and y by 900 /
    // 600 = 1.5.
    lyra::Desktop::instance().setSize(1600, 900);
    CDockState loaded;
    load(loaded, bytes);
    ASSERT_EQ(loaded.m_arrBarInfo.GetSize(), 3);
    const auto* toolbar = static_cast<CControlBarInfo*>(loaded.m_arrBarInfo[0]);
    const auto* palette = static_cast<CControlBarInfo*>(loaded.m_arrBarInfo[1]);
    EXPECT_EQ(toolbar->m_pointPos.x, 12) << "a place in a dock bar does not move";
    // The remembered floating place (300, 220) becomes (600, 330), although the toolbar itself is
    // docked. The floating palette goes from (400, 150) to (800, 225).
    EXPECT_EQ(toolbar->m_ptMRUFloatPos.x, 600);
    EXPECT_EQ(toolbar->m_ptMRUFloatPos.y, 330);
    EXPECT_EQ(palette->m_pointPos.x, 800);
    EXPECT_EQ(palette->m_pointPos.y, 225);
}

int anchor;

class DockStateProfile : public testing::Test {
protected:
    void SetUp() override {
        // Points the registry at a file in the scratch directory before the application sets its
        // key, so the profile is written there.
        lyra::setRegistryFilePath((dir / "registry.reg").string());
        app.SetRegistryKey("MERIDIAN\\LYRA");
        AfxWinInit(&app, nullptr);
    }
    void TearDown() override { lyra::setRegistryFilePath(""); }

    lyra::test::ScratchDir dir{"afx-dockstate"};
    AFX_MODULE_STATE module{TRUE, reinterpret_cast<HMODULE>(&anchor)};
    // Makes the module current for the whole test. It stands between module and app so that the
    // app is built with this state current, and the old state returns before module is destroyed.
    AFX_MAINTAIN_STATE inModule{&module};
    CWinApp app{&module, "Frames"};
};

TEST_F(DockStateProfile, EveryFieldComesBackAndFewerBarsLeaveNoStaleSections) {
    CDockState saved;
    fillSample(saved);
    saved.SaveState("Bars");
    CDockState loaded;
    loaded.LoadState("Bars");
    expectSameState(saved, loaded);
    // Sections count from zero, so Bars-Bar2 is the third record, the dock bar, and its last id
    // keeps the hidden flag.
    EXPECT_EQ(app.GetProfileInt("Bars-Bar2", "Bar#3", 0), 0xE808u | CControlBarInfo::kHiddenBarFlag);

    CDockState fewer;
    addBar(fewer, 0xE800)->m_bVisible = TRUE;
    fewer.SaveState("Bars");
    // 0 is the default passed in, and no sample bar has that id, so it means the value is no
    // longer stored.
    EXPECT_EQ(app.GetProfileInt("Bars-Bar1", "BarID", 0), 0u) << "the second bar's section went";
    EXPECT_EQ(app.GetProfileInt("Bars-Bar2", "BarID", 0), 0u);
    loaded.LoadState("Bars");
    expectSameState(fewer, loaded);
}

TEST_F(DockStateProfile, CountsBeyondAFramesBarsAreNotBelieved) {
    CDockState saved;
    fillSample(saved);
    saved.SaveState("Bars");
    // Overwrites the number of ids in the dock bar's own section. The toolbar and palette sections
    // stay valid and still load.
    app.WriteProfileInt("Bars-Bar2", "Bars", 1000000);
    CDockState loaded;
    loaded.LoadState("Bars");
    ASSERT_EQ(loaded.m_arrBarInfo.GetSize(), 2) << "the dock bar with the lying count is dropped";

    // This is the number of bars in the whole state. An unbelievable one loads nothing, and also
    // empties what loaded held before.
    app.WriteProfileInt("Bars-Summary", "Bars", 1000000);
    loaded.LoadState("Bars");
    EXPECT_EQ(loaded.m_arrBarInfo.GetSize(), 0);
    CDockState none;
    none.LoadState("Nothing");
    EXPECT_EQ(none.m_arrBarInfo.GetSize(), 0);
}

TEST(DockStateClass, IsCreatableAndSerialisableAtSchemaZero) {
    const CRuntimeClass* cls = RUNTIME_CLASS(CDockState);
    EXPECT_STREQ(cls->m_lpszClassName, "CDockState");
    // Zero is a valid schema; the class library marks classes that cannot be serialised with
    // 0xFFFF.
    EXPECT_EQ(cls->m_wSchema, 0u);
    CObject* made = cls->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsSerializable());
    delete made;
}

} // namespace
