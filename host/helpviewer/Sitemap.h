#pragma once
// The contents and index files of a compiled help file are HTML "sitemaps":
// nested lists whose items are objects with a "Name" and a "Local" (the
// topic) parameter. The viewer turns one into a plain page of links.

#include <string>
#include <vector>

namespace lyra::help {

struct SitemapEntry {
    std::string name;
    std::string local; // the topic's archive name without the leading "/"; may be empty
    int depth = 0;     // 0 for the outermost list
};

std::vector<SitemapEntry> ParseSitemap(const std::string& html);

// A page that lists the entries as links relative to the page's folder,
// nested as in the sitemap. title is shown as the heading.
std::string SitemapPage(const std::string& title, const std::vector<SitemapEntry>& entries);

// Whether an archive name is safe to write under a folder: relative after its
// leading "/", no empty, "." or ".." parts, no backslash or control byte.
bool SafeArchiveName(const std::string& name);

} // namespace lyra::help
