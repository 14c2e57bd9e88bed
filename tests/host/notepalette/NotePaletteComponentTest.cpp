// The component through its interfaces and by the user's clicks and typing:
// registration, the record kept byte for byte, the choices of note value,
// dot, tuplet and dynamic, the fields, the two layouts and the calls back.

#include <cstring>

#include "NotePaletteFixture.h"
#include "host/notepalette/NotePaletteComponent.h"
#include "host/notepalette/NotePaletteServer.h"
#include "platform/afx/bars/BarStyles.h"

namespace lyra::notepalette {
namespace {

// Drives the note palette through its COM interfaces and through injected clicks and keys, and
// checks that the NOTEPALETTE record and the child controls agree after either. Tests that look at
// controls call Attach first, and Detach destroys the window while the record stays readable.
// Injected input is handled when pump runs, so state is read after it. Focus is part of the
// contract: after a choice or Enter it must be back at the parent bar.
bool Checked(HWND button) { return SendMessage(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// Reads one text value, the key's default one when name is null. A missing key and a missing value
// give different answers, so a test can tell an entry that was removed from one that was merely
// emptied. The buffer starts zeroed, so a short value stored without a terminator still ends
// properly.
std::string RegistryText(HKEY root, const std::string& path, const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "<missing>";
    char text[512] = {};
    DWORD size = sizeof text;
    DWORD type = 0;
    const LONG read = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    return read == ERROR_SUCCESS ? text : "<no value>";
}

TEST_F(NotePaletteTest, RegistrationNamesTheClassUnderThePaletteKeyAndTheLibraryAsItsServer) {
    const std::string clsid = guidToString(CLSID_LyraNotePalette);
    EXPECT_EQ(FirstRegisteredClass(), clsid);
    EXPECT_EQ(RegistryText(HKEY_CLASSES_ROOT, "CLSID\\" + clsid + "\\InprocServer32", nullptr),
              test::NotePaletteLibrary());
    EXPECT_EQ(RegistryText(HKEY_CLASSES_ROOT, "CLSID\\" + clsid + "\\InprocServer32", "ThreadingModel"), "Apartment");

    ASSERT_EQ(test::UnregisterNotePalette(), S_OK);
    EXPECT_EQ(FirstRegisteredClass(), "");
    // The class key itself must be gone, not just its server entry.
    EXPECT_EQ(RegistryText(HKEY_CLASSES_ROOT, "CLSID\\" + clsid, nullptr), "<missing>");
    EXPECT_EQ(test::UnregisterNotePalette(), S_OK) << "unregistering twice is no failure";
}

TEST_F(NotePaletteTest, TheRecordComesBackByteForByteAndTheControlsShowIt) {
    Attach();
    const NOTEPALETTE first = values();
    // Comparing memory covers the reserved bytes as well, which a comparison of the named fields
    // would miss.
    EXPECT_EQ(std::memcmp(&kInitialValues, &first, sizeof(NOTEPALETTE)), 0);
    // A dotted eighth with a tuplet the bar never sets, odd gate and
    // velocity, and reserved bytes the component must carry.
    const NOTEPALETTE set = {3, 1, 7, 250, 6, 3, {0xA5, 0x00, 0x7E}};
    // SetValues must store the record as given: the gate of 250 is beyond the 200 that typing
    // allows, and the velocity of 3 is kept although a dynamic is set with it.
    ASSERT_EQ(palette->SetValues(&set), S_OK);
    const NOTEPALETTE got = values();
    EXPECT_EQ(std::memcmp(&set, &got, sizeof(NOTEPALETTE)), 0);

    EXPECT_TRUE(Checked(control(kFirstNoteButton + 3)));
    EXPECT_FALSE(Checked(control(kFirstNoteButton + 2)));
    EXPECT_TRUE(Checked(control(kDotButton)));
    // Row 0 of the list means no tuplet. The control shows that while the record still holds the 7
    // it was given.
    EXPECT_EQ(SendMessage(control(kTupletList), CB_GETCURSEL, 0, 0), 0) << "the dot wins over the tuplet";
    EXPECT_TRUE(Checked(control(kFirstDynamicButton + 6)));
    char text[8] = {};
    GetWindowText(control(kGateEdit), text, sizeof text);
    EXPECT_STREQ(text, "250");
    GetWindowText(control(kVelocityEdit), text, sizeof text);
    EXPECT_STREQ(text, "3");

    EXPECT_EQ(palette->SetValues(nullptr), E_POINTER);
    EXPECT_EQ(palette->GetValues(nullptr), E_POINTER);
}

TEST_F(NotePaletteTest, ClicksChooseNoteValueDotAndTupletAndOneClearsTheOther) {
    Attach();
    struct Step {
        const char* what;
        int id;
        BYTE noteValue;
        LONG dotted;
        BYTE tuplet;
    };
    // The steps build on each other, each starting from the record the last one left. The dot set
    // in the second step is still 1 after the 64th is chosen, and the next click on it turns it
    // back to 0, so the order of the rows matters.
    const Step steps[] = {
        {"eighth", kFirstNoteButton + 3, 3, 0, NOTEPALETTE_NO_TUPLET},
        {"dot", kDotButton, 3, 1, NOTEPALETTE_NO_TUPLET},
        {"64th keeps the dot", kFirstNoteButton + 6, 6, 1, NOTEPALETTE_NO_TUPLET},
        {"dot again clears it", kDotButton, 6, 0, NOTEPALETTE_NO_TUPLET},
        {"whole", kFirstNoteButton + 0, 0, 0, NOTEPALETTE_NO_TUPLET},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        click(s.id);
        const NOTEPALETTE v = values();
        EXPECT_EQ(v.noteValue, s.noteValue);
        EXPECT_EQ(static_cast<LONG>(v.dotted), s.dotted);
        EXPECT_EQ(v.tuplet, s.tuplet);
        // Checks the button as well as the record, because a click has to update both.
        EXPECT_TRUE(Checked(control(kFirstNoteButton + s.noteValue)));
        EXPECT_EQ(Checked(control(kDotButton)), s.dotted != 0);
        EXPECT_EQ(GetFocus(), parent) << "a click hands the focus back to the bar";
    }

    // A dot, then a quintuplet from the list: the tuplet clears the dot.
    click(kDotButton);
    click(kTupletList); // drops the list down
    // Three presses move from row 0 to row 3. The record counts tuplets from 0 without the empty
    // row, so row 3 is stored as 2.
    injectKeyPress(VK_DOWN);
    injectKeyPress(VK_DOWN);
    injectKeyPress(VK_DOWN);
    // Enter closes the list and, as checked below, must also return the focus to the bar.
    injectKeyPress(VK_RETURN);
    pump();
    NOTEPALETTE v = values();
    EXPECT_EQ(v.tuplet, 2) << "item 3 is the quintuplet";
    EXPECT_EQ(static_cast<LONG>(v.dotted), 0);
    EXPECT_FALSE(Checked(control(kDotButton)));
    EXPECT_EQ(GetFocus(), parent);

    // And the dot after the tuplet clears the tuplet.
    click(kDotButton);
    v = values();
    EXPECT_EQ(static_cast<LONG>(v.dotted), 1);
    EXPECT_EQ(v.tuplet, NOTEPALETTE_NO_TUPLET);
    // The list has to go back to its empty row along with the record.
    EXPECT_EQ(SendMessage(control(kTupletList), CB_GETCURSEL, 0, 0), 0);
}

TEST_F(NotePaletteTest, ADynamicSetsItsVelocityByClickOrCall) {
    Attach();
    click(kFirstDynamicButton + 0);
    EXPECT_EQ(values().dynamic, 0);
    EXPECT_EQ(values().velocity, kDynamicVelocity[0]);
    EXPECT_TRUE(Checked(control(kFirstDynamicButton + 0)));
    EXPECT_FALSE(Checked(control(kFirstDynamicButton + 5)));

    // The call must do what a click does: set the dynamic, take its velocity from the table and
    // refresh the velocity field.
    EXPECT_EQ(palette->SelectDynamic(7), S_OK);
    EXPECT_EQ(values().dynamic, 7);
    EXPECT_EQ(values().velocity, kDynamicVelocity[7]);
    char text[8] = {};
    GetWindowText(control(kVelocityEdit), text, sizeof text);
    EXPECT_EQ(std::string(text), std::to_string(kDynamicVelocity[7]));

    // The nearest values outside the valid 0 to 7. A refused call must leave the earlier choice in
    // place.
    for (LONG bad : {-1L, 8L}) {
        EXPECT_EQ(palette->SelectDynamic(bad), E_INVALIDARG);
        EXPECT_EQ(values().dynamic, 7);
    }
}

TEST_F(NotePaletteTest, TypedFieldsAreTakenWithinTheirRangesAndEnterHandsTheFocusBack) {
    Attach();
    struct Case {
        int field;
        const char* typed;
        int kept;
        const char* shownAfter;
    };
    // Each field gets a value within its range, one above and one below. A velocity of 300 is kept
    // as 127 and a gate of 999 as 200, while 0 becomes 1 in both.
    const Case cases[] = {
        {kVelocityEdit, "100", 100, "100"},      {kVelocityEdit, "300", kMaxVelocity, "127"},
        {kVelocityEdit, "0", kMinVelocity, "1"}, {kGateEdit, "80", 80, "80"},
        {kGateEdit, "999", kMaxGate, "200"},     {kGateEdit, "0", kMinGate, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        type(c.field, c.typed);
        const NOTEPALETTE v = values();
        // Read before Enter is pressed, so typing alone must already store the limited value. The
        // text in the field is compared after Enter, by which time it must show that value too.
        EXPECT_EQ(c.field == kGateEdit ? v.gate : v.velocity, c.kept);
        injectKeyPress(VK_RETURN);
        pump();
        EXPECT_EQ(GetFocus(), parent);
        char text[8] = {};
        GetWindowText(control(c.field), text, sizeof text);
        EXPECT_STREQ(text, c.shownAfter);
    }
    // The link runs one way: choosing a dynamic sets the velocity, but typing a velocity does not
    // choose a dynamic.
    EXPECT_EQ(values().dynamic, kInitialValues.dynamic) << "a typed velocity leaves the dynamic";
}

// Every control inside the content, none over another (the tuplet list's
// drop-down only counts its field).
void ExpectLaidOut(HWND window, bool horizontal) {
    const SIZE content = ContentSize(horizontal);
    std::vector<RECT> placed;
    for (const ControlPlace& p : ControlPlaces()) {
        HWND c = GetDlgItem(window, p.id);
        ASSERT_NE(c, nullptr) << p.id;
        RECT r{};
        GetWindowRect(c, &r);
        // GetWindowRect answers in screen coordinates; both corners are mapped to the palette's
        // own, in which the places are laid out.
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
        const RECT want = horizontal ? p.horizontal : p.vertical;
        // The table leaves out the margin, so it is added to compare with the real window. The
        // size and overlap checks below stay in the table's coordinates and need no margin.
        EXPECT_EQ(r.left, want.left + kContentMargin) << p.id;
        EXPECT_EQ(r.top, want.top + kContentMargin) << p.id;
        // The list's rectangle includes its drop-down part, which may lie over other controls. It
        // counts as 20 high here, so a top of 30 would give a bottom of 50.
        RECT field = want;
        if (p.id == kTupletList)
            field.bottom = field.top + 20;
        EXPECT_LE(field.right, content.cx) << p.id;
        EXPECT_LE(field.bottom, content.cy) << p.id;
        // Compares with the controls placed so far, which tests each pair once.
        for (const RECT& other : placed) {
            RECT overlap{};
            EXPECT_FALSE(IntersectRect(&overlap, &field, &other)) << p.id << " overlaps another control";
        }
        placed.push_back(field);
    }
}

TEST_F(NotePaletteTest, TheWindowLaysItselfOutForTheShapeTheBarGivesIt) {
    Attach();
    const SIZE wide = BarSize(true), tall = BarSize(false);
    SIZE asked{};
    ASSERT_EQ(palette->GetBarSize(TRUE, &asked), S_OK);
    EXPECT_EQ(asked.cx, wide.cx);
    EXPECT_EQ(asked.cy, wide.cy);
    ASSERT_EQ(palette->GetBarSize(FALSE, &asked), S_OK);
    EXPECT_EQ(asked.cx, tall.cx);
    EXPECT_EQ(asked.cy, tall.cy);
    EXPECT_GT(wide.cx, wide.cy);
    EXPECT_GT(tall.cy, tall.cx);
    EXPECT_EQ(palette->GetBarSize(TRUE, nullptr), E_POINTER);

    const HWND window = paletteWindow();
    ExpectLaidOut(window, true);
    const SIZE vertical = ContentSize(false);
    // No call names the layout: the window has to pick it from its new shape. ContentSize leaves
    // out the margin, so it is added once for each side.
    MoveWindow(window, 0, 0, vertical.cx + 2 * kContentMargin, vertical.cy + 2 * kContentMargin, TRUE);
    pump();
    ExpectLaidOut(window, false);
}

TEST_F(NotePaletteTest, ADoubleClickOnAFloatingPalettesBackgroundAsksTheSiteToDock) {
    Attach();
    RECT r{};
    GetWindowRect(paletteWindow(), &r);
    // Right of the second row's velocity field lies only background.
    const POINT background{r.right - 1, r.bottom - 1};
    for (bool floating : {false, true}) {
        SCOPED_TRACE(floating ? "floating" : "docked");
        if (floating)
            ASSERT_EQ(palette->OnFloat(), S_OK);
        else
            ASSERT_EQ(palette->OnDock(CBRS_ALIGN_TOP), S_OK);
        // Cleared each round, so a request from one state cannot count for the other.
        site->docks = 0;
        // Two clicks on the same point, with no pump between them, make the double click.
        injectClick(background);
        injectClick(background);
        pump();
        // A docked palette must ignore the double click; a floating one asks once, not once for
        // each click.
        EXPECT_EQ(site->docks, floating ? 1 : 0);
    }
}

TEST_F(NotePaletteTest, AttachKeepsTheSiteUntilDetachAndRefusesASecondAttach) {
    const ULONG before = site->references();
    Attach();
    // Attach holds one reference on the site, which Detach has to give back.
    EXPECT_EQ(site->references(), before + 1);
    // The refused call must not keep a reference either, or the count after Detach would stay
    // above its first value.
    EXPECT_EQ(object->Attach(site->identity(), parent), E_UNEXPECTED);
    LONG follow = 0;
    EXPECT_EQ(palette->GetFollowActivation(&follow), S_OK);
    EXPECT_EQ(follow, 1);

    // Kept before Detach, so that the old handle can be tested afterwards.
    const HWND window = paletteWindow();
    EXPECT_EQ(object->Detach(), S_OK);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(site->references(), before);
    // Detaching again is harmless and answers S_FALSE, which is still a success code.
    EXPECT_EQ(object->Detach(), S_FALSE);

    // Without a window the values still answer.
    const NOTEPALETTE set = {1, 0, 4, 90, 2, 48, {1, 2, 3}};
    EXPECT_EQ(palette->SetValues(&set), S_OK);
    const NOTEPALETTE after = values();
    EXPECT_EQ(std::memcmp(&set, &after, sizeof set), 0);
    // The object is detached by now, so the refusal is due to the null parent and not to an
    // earlier attachment.
    EXPECT_EQ(object->Attach(site->identity(), nullptr), E_INVALIDARG);
}

} // namespace
} // namespace lyra::notepalette
