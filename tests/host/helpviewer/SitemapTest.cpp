// Contents and index files as pages of links, and which archive names are
// safe to write to disk.

#include "host/helpviewer/Sitemap.h"

#include <gtest/gtest.h>

namespace {

using lyra::help::ParseSitemap;
using lyra::help::SafeArchiveName;
using lyra::help::SitemapEntry;

// Tests the sitemap functions on text built in memory: ParseSitemap turns contents markup into
// entries with a name, a target and a depth, SitemapPage turns such entries into a page, and
// SafeArchiveName judges names from an archive. Item writes the markup of one entry and inserts
// its arguments as they are, so a test that wants an entity must spell it out.
std::string Item(const std::string& name, const std::string& local) {
    return "<LI> <OBJECT type=\"text/sitemap\">\n<param name=\"Name\" value=\"" + name +
           "\">\n<param name=\"Local\" value=\"" + local + "\">\n</OBJECT>\n";
}

TEST(Sitemap, ReadsNamesTopicsAndNesting) {
    // The site properties object also has a Name, but it is not a sitemap object and must give no
    // entry: four come back, not five.
    const std::string html = "<HTML><BODY><OBJECT type=\"text/site properties\"><param name=\"Name\" value=\"x\">"
                             "</OBJECT><UL>" +
                             Item("Top", "index.html") + "<UL>" + Item("A &amp; B", "en/a.html#part") + "<ul>" +
                             Item("Deep", "en/deep.html") + "</ul></UL>" + Item("日本語", "ja/a.html") +
                             "</UL></BODY></HTML>";
    const std::vector<SitemapEntry> entries = ParseSitemap(html);
    ASSERT_EQ(entries.size(), 4u);
    // Depth counts the lists around an entry beyond the first: Deep sits in three lists and has 2,
    // and the entry after both closing tags is back at 0. The lower-case ul must count like the
    // upper-case ones.
    const struct {
        const char* name;
        const char* local;
        int depth;
    } expected[] = {{"Top", "index.html", 0},
                    {"A & B", "en/a.html#part", 1},
                    {"Deep", "en/deep.html", 2},
                    {"日本語", "ja/a.html", 0}};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].name, expected[i].name);
        EXPECT_EQ(entries[i].local, expected[i].local);
        EXPECT_EQ(entries[i].depth, expected[i].depth);
    }
}

TEST(Sitemap, LinksOutsideTheArchiveAreDroppedButTheEntryStays) {
    // Covers climbing out, an absolute path, foreign schemes, another archive, an empty path
    // segment and no target at all.
    const char* const outside[] = {"../../etc/passwd",
                                   "/etc/passwd",
                                   "http://example.invalid/x.html",
                                   "other.chm::/x.html",
                                   "javascript:alert(1)",
                                   "a//b.html",
                                   ""};
    for (const char* local : outside) {
        const std::vector<SitemapEntry> entries = ParseSitemap("<UL>" + Item("Entry", local) + "</UL>");
        ASSERT_EQ(entries.size(), 1u) << local;
        EXPECT_EQ(entries[0].local, "") << local;
    }
}

TEST(Sitemap, BrokenMarkupEndsTheListWithoutReadingPastIt) {
    EXPECT_TRUE(ParseSitemap("").empty());
    // The text ends inside an attribute value, so the object is never closed and yields no entry.
    EXPECT_TRUE(ParseSitemap("<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"cut").empty());
    EXPECT_TRUE(ParseSitemap("<UL>" + Item("", "a.html") + "</UL>").empty()); // no name
    // Closing tags with no list open must not stop the parser from finding the entry after them.
    EXPECT_EQ(ParseSitemap("</UL></UL>" + Item("Loose", "a.html")).size(), 1u);
}

TEST(Sitemap, PageEscapesTextAndNestsLists) {
    // Depths 0, 1, 0 must open a list for B and close it again before C. B has no target, so it
    // becomes plain text and not a link.
    const std::string page =
        lyra::help::SitemapPage("T <&>", {{"A \"q\" <b>", "a.html", 0}, {"B", "", 1}, {"C", "c.html", 0}});
    EXPECT_NE(page.find("<h1>T &lt;&amp;&gt;</h1>"), std::string::npos);
    EXPECT_NE(page.find("<li><a href=\"a.html\">A &quot;q&quot; &lt;b&gt;</a></li>\n<ul>\n<li>B</li>\n</ul>\n"
                        "<li><a href=\"c.html\">C</a></li>"),
              std::string::npos)
        << page;
    EXPECT_EQ(page.find("<script"), std::string::npos);
}

TEST(SafeArchiveName, AcceptsOnlyPlainRelativeNames) {
    // A name needs a leading slash and a non-empty segment after it. Dot and dot-dot segments,
    // doubled or trailing slashes, backslashes and newlines are refused, while spaces and letters
    // beyond ASCII are allowed.
    const struct {
        const char* name;
        bool safe;
    } cases[] = {{"/index.html", true},
                 {"/en/a.html", true},
                 {"/a b/ü.html", true},
                 {"index.html", false},
                 {"/", false},
                 {"/../x", false},
                 {"/en/../../x", false},
                 {"/./x", false},
                 {"//x", false},
                 {"/en/", false},
                 {"/a\\b", false},
                 {"/a\nb", false},
                 {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(SafeArchiveName(c.name), c.safe) << c.name;
}

} // namespace
