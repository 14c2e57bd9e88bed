/*
 * Runs AccelDisplayName over a table of stored names: a lone & disappears, even at the very end,
 * and && leaves one, so "&&&Both" comes out as "&Both".
 */
#include <gtest/gtest.h>

#include "framework/shortcut/DisplayName.h"

TEST(AccelDisplayName, DropsMnemonicMarkersAndKeepsADoubledAmpersandAsOne) {
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"&Edit", "Edit"},
        {"編集(&E)", "編集(E)"},
        {"Save && Quit", "Save & Quit"},
        {"&&&Both", "&Both"},
        {"Trailing&", "Trailing"},
        {"", ""},
        {"No markers", "No markers"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AccelDisplayName(c.stored), c.shown) << c.stored;
}
