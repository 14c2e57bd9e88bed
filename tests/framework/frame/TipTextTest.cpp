// Tip lines of command strings and the dock state's run-time class and
// archive form.

#include <gtest/gtest.h>

#include <memory>

#include "framework/frame/CTbDockState.h"
#include "framework/frame/CTipText.h"
#include "platform/afx/AfxModuleState.h"
#include "platform/afx/file/CArchive.h"
#include "platform/afx/file/CMemFile.h"
#include "platform/win32/resource/Resources.h"

namespace {

// Checks how a command string is cut down to its tip, first on plain text and then on strings
// loaded from a module's resources, and that a dock state survives being written and read back.
// The loading test registers its own resources and makes them current for one block only. The
// archive test stores to a memory file and loads from the same file.
TEST(TipText, KeepsTheLineAfterThePromptOrTheWholeText) {
    struct Case {
        const char* text;
        const char* tip;
    };
    // The tip runs from the first newline to the second or to the end. "Prompt\n\nSelect" has
    // nothing between the two, so its tip is empty; without a newline the whole text is the tip.
    const Case cases[] = {
        {"Reset\nReset\netc.", "Reset"},
        {"Changes the focus\nFocus change\nSelect", "Focus change"},
        {"Only a prompt", "Only a prompt"},
        {"Prompt\n", ""},
        {"Prompt\n\nSelect", ""},
        {"\nTip only", "Tip only"},
        {"", ""},
        {"コード\nコードを入力", "コードを入力"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lyra::TipLine(c.text), c.tip) << c.text;
}

TEST(TipText, LoadsTheTipLineOfTheCurrentModulesString) {
    static const lyra::StringResource strings[] = {{32807, "Enter the chord\nChord\nmore"}, {32808, "Plain"}};
    static lyra::ResourceSet set{};
    set.strings = strings;
    // Only the address matters: it serves as a module handle that no other module has.
    static int anchor;
    const auto module = reinterpret_cast<HMODULE>(&anchor);
    lyra::registerResources(module, lyra::Language::English, &set);
    AFX_MODULE_STATE state(TRUE, module);
    {
        // The state is current until the block ends, so it is switched back before the resources
        // are unregistered.
        AFX_MANAGE_STATE(&state);
        CTipText tip;
        EXPECT_TRUE(tip.LoadString(32807));
        EXPECT_STREQ(tip, "Chord");
        EXPECT_TRUE(tip.LoadString(32808));
        EXPECT_STREQ(tip, "Plain");
        // A missing string is not a tip: nothing is left of the last one.
        EXPECT_FALSE(tip.LoadString(1));
        EXPECT_STREQ(tip, "");
    }
    lyra::unregisterResources(module);
}

TEST(TbDockState, IsCreatableBySchemaZeroAndKeepsItsBarsThroughAnArchive) {
    const CRuntimeClass* rc = RUNTIME_CLASS(CTbDockState);
    EXPECT_STREQ(rc->m_lpszClassName, "CTbDockState");
    EXPECT_EQ(rc->m_wSchema, 0u);
    EXPECT_TRUE(rc->IsDerivedFrom(RUNTIME_CLASS(CDockState)));
    std::unique_ptr<CObject> made(rc->CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CTbDockState)));

    CTbDockState saved;
    auto* bar = new CControlBarInfo;
    bar->m_nBarID = 0xE800;
    bar->m_bVisible = TRUE;
    bar->m_bFloating = TRUE;
    bar->m_pointPos = {120, 80};
    saved.m_arrBarInfo.Add(bar);
    CMemFile file;
    {
        // The block ends the archive, which flushes its buffer into the file; rewinding earlier
        // could lose data.
        CArchive ar(&file, CArchive::store);
        saved.Serialize(ar);
    }
    file.SeekToBegin();
    CTbDockState loaded;
    {
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
    }
    // Stops the test here if nothing was loaded, since the next line reads element 0.
    ASSERT_EQ(loaded.m_arrBarInfo.GetSize(), 1);
    const auto* back = static_cast<const CControlBarInfo*>(loaded.m_arrBarInfo[0]);
    EXPECT_EQ(back->m_nBarID, 0xE800u);
    EXPECT_TRUE(back->m_bFloating);
    EXPECT_EQ(back->m_pointPos.x, 120);
    EXPECT_EQ(back->m_pointPos.y, 80);
}

} // namespace
