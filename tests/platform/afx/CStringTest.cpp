/*
 * Checks CString on substrings, searches, case folding, formatting, editing in place and loading
 * from string resources. Lengths and positions count bytes, so a Japanese character in UTF-8
 * counts three times.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/afx/AfxModuleState.h"
#include "platform/afx/CString.h"
#include "platform/win32/resource/Resources.h"

TEST(CString, SubstringsClampToTheString) {
    const CString s("chord");
    // Counts and starts outside the string are cut to fit. Mid(-2, 3) starts at 0 but keeps its
    // count of 3, which gives "cho" and not "c".
    struct Case {
        CString got;
        const char* want;
    } cases[] = {
        {s.Left(2), "ch"},   {s.Left(99), "chord"},  {s.Left(-1), ""},      {s.Mid(3), "rd"},
        {s.Mid(9), ""},      {s.Mid(1, 2), "ho"},    {s.Mid(-2, 3), "cho"}, {s.Mid(2, 99), "ord"},
        {s.Right(3), "ord"}, {s.Right(99), "chord"}, {s.Right(0), ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.got, c.want);
}

TEST(CString, FindAnswersByteIndexesOrMinusOne) {
    // The string is five bytes long, with the backslashes at 1 and 3.
    const CString s("a\\b\\c");
    EXPECT_EQ(s.Find('\\'), 1);
    EXPECT_EQ(s.Find('\\', 2), 3);
    EXPECT_EQ(s.Find('\\', 4), -1);
    EXPECT_EQ(s.Find('\\', 99), -1);
    EXPECT_EQ(s.Find("b\\c"), 2);
    EXPECT_EQ(s.Find("x"), -1);
    EXPECT_EQ(s.ReverseFind('\\'), 3);
    // The order within the set does not matter: b at 2 comes before c at 4 in the string.
    EXPECT_EQ(s.FindOneOf("cb"), 2);
    EXPECT_EQ(CString().Find('a'), -1);
}

TEST(CString, CompareNoCaseFoldsAsciiOnly) {
    EXPECT_EQ(CString("Accel").CompareNoCase("ACCEL"), 0);
    EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
    EXPECT_GT(CString("abcd").CompareNoCase("ABC"), 0);
    // Full-width letters are not ASCII: they keep their case.
    EXPECT_NE(CString("\xEF\xBC\xA1").CompareNoCase("\xEF\xBD\x81"), 0); // Ａ vs ａ
    EXPECT_EQ(CString("入力").CompareNoCase("入力"), 0);
    CString upper("Ab入c");
    upper.MakeUpper();
    EXPECT_STREQ(upper, "AB入C");
}

TEST(CString, FormatHandlesLongAndMultibyteText) {
    CString s;
    s.Format("%s,%d", "/plug/libStrumline.so", 0);
    EXPECT_STREQ(s, "/plug/libStrumline.so,0");
    const std::string longText(5000, 'x');
    s.Format("[%s]", longText.c_str());
    EXPECT_EQ(s.GetLength(), 5002);
    s.Format("%s", "コード");
    EXPECT_EQ(s.GetLength(), 9);
}

TEST(CString, EditingOperations) {
    CString s("  C\tmaj7 \n");
    s.TrimLeft();
    s.TrimRight();
    EXPECT_STREQ(s, "C\tmaj7");
    EXPECT_EQ(s.Replace("maj", "M"), 1);
    EXPECT_STREQ(s, "C\tM7");
    EXPECT_EQ(s.Remove('\t'), 1);
    s.Insert(1, "#");
    EXPECT_STREQ(s, "C#M7");
    // The count runs past the end and is cut to the two bytes that are left, "M7".
    s.Delete(2, 99);
    EXPECT_STREQ(s, "C#");
    // Writing through the buffer bypasses the string's own length, so ReleaseBuffer has to follow
    // and take it anew from the terminator.
    LPSTR buffer = s.GetBuffer(10);
    std::strcpy(buffer, "Dm");
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 2);
    EXPECT_TRUE(CString("a") + "b" + CString('c', 2) == "abcc");
}

TEST(CString, LoadStringReadsTheCurrentModulesResources) {
    // Static, so that the table and the set outlive the registration made below.
    static const lyra::StringResource strings[] = {{1, "Strumline"}, {2, "長い"}};
    static lyra::ResourceSet set{};
    set.strings = strings;
    // A module handle of our own making: resources are looked up by handle.
    static int anchor;
    const auto module = reinterpret_cast<HMODULE>(&anchor);
    lyra::registerResources(module, lyra::Language::Japanese, &set);
    AFX_MODULE_STATE state(TRUE, module);
    {
        // Makes state the current module until the scope ends; after that, the same id 1 is no
        // longer found.
        AFX_MANAGE_STATE(&state);
        CString s("old");
        EXPECT_TRUE(s.LoadString(1));
        EXPECT_STREQ(s, "Strumline");
        EXPECT_TRUE(s.LoadString(2));
        EXPECT_STREQ(s, "長い");
        // An unknown id answers FALSE and leaves the old text in place.
        EXPECT_FALSE(s.LoadString(3));
        EXPECT_STREQ(s, "長い");
    }
    CString outside;
    EXPECT_FALSE(outside.LoadString(1)); // the executable has no such string
    lyra::unregisterResources(module);
}
