// libFuzzer target for the help viewer's sitemap reader: any bytes as a
// contents or index file, then the page made of what was read. Every link
// kept must be a name the viewer may write to disk.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/helpviewer/Sitemap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string html(reinterpret_cast<const char*>(data), size);
    const std::vector<lyra::help::SitemapEntry> entries = lyra::help::ParseSitemap(html);
    for (const lyra::help::SitemapEntry& entry : entries) {
        if (entry.name.empty() || entry.depth < 0)
            std::abort();
        const std::string target = entry.local.substr(0, entry.local.find('#'));
        if (!entry.local.empty() && !lyra::help::SafeArchiveName("/" + target))
            std::abort();
    }
    const std::string page = lyra::help::SitemapPage("Contents", entries);
    if (page.find("<script") != std::string::npos)
        std::abort();
    return 0;
}
