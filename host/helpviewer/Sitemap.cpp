/*
 * Converts sitemap HTML to a flat list of entries with depths, and such a list back to nested
 * HTML. ParseSitemap steps from tag to tag, ignoring the text between, and gathers each item's
 * parameters until its object closes. Entities are decoded on the way in and escaped again on the
 * way out. Link targets pass through SafeArchiveName, which also serves callers that write archive
 * files to disk.
 */
#include "host/helpviewer/Sitemap.h"

#include <cctype>

namespace lyra::help {

namespace {

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The value of attribute name in a tag's text, quoted or not, entities kept.
std::string Attribute(const std::string& tag, const std::string& name) {
    // The search runs on a lowercase copy, so name must be lowercase; values are cut from the
    // original at the same offsets and keep their case.
    const std::string lower = Lower(tag);
    std::size_t at = 0;
    while ((at = lower.find(name, at)) != std::string::npos) {
        // Only a whole attribute name counts: looking for "name" passes over "data-name", which
        // has no space before the match.
        const bool starts = at > 0 && std::isspace(static_cast<unsigned char>(lower[at - 1]));
        std::size_t p = at + name.size();
        while (p < lower.size() && std::isspace(static_cast<unsigned char>(lower[p])))
            ++p;
        if (!starts || p >= lower.size() || lower[p] != '=') {
            at += name.size();
            continue;
        }
        ++p;
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p])))
            ++p;
        if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
            // A quote that is never closed takes the rest of the tag as the value.
            const std::size_t end = tag.find(tag[p], p + 1);
            return tag.substr(p + 1, end == std::string::npos ? std::string::npos : end - p - 1);
        }
        std::size_t end = p;
        while (end < tag.size() && !std::isspace(static_cast<unsigned char>(tag[end])) && tag[end] != '>' &&
               tag[end] != '/')
            ++end;
        return tag.substr(p, end - p);
    }
    return {};
}

// Decodes in one pass and never rescans its output, so "&amp;lt;" becomes "&lt;" and not "<".
std::string DecodeEntities(const std::string& text) {
    static const struct {
        const char* entity;
        char ch;
    } kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const auto& e : kEntities) {
                const std::string entity = e.entity;
                if (text.compare(i, entity.size(), entity) == 0) {
                    out += e.ch;
                    i += entity.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A link to a topic: kept only when it names a file inside the archive.
std::string LinkTarget(const std::string& local) {
    // The fragment is left out of the check but kept in the result: "a.htm#x" is checked as
    // "/a.htm" and returned whole. A bare "#x" gives no link.
    std::string target = local.substr(0, local.find('#'));
    // A colon would let the browser read the link as a URL with a scheme, such as "http:".
    if (target.empty() || target.find(':') != std::string::npos)
        return {};
    return SafeArchiveName("/" + target) ? local : std::string();
}

} // namespace

std::vector<SitemapEntry> ParseSitemap(const std::string& html) {
    std::vector<SitemapEntry> entries;
    // Starts at -1 so that the first list opened has depth 0.
    int depth = -1;
    bool inItem = false;
    SitemapEntry current;
    for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at)) {
        const std::size_t end = html.find('>', at);
        if (end == std::string::npos)
            break;
        const std::string tag = html.substr(at + 1, end - at - 1);
        at = end + 1;
        // The search starts at 1 to step over the slash of a closing tag, so "/ul" stays one word.
        std::string word = Lower(tag.substr(0, tag.find_first_of(" \t\r\n/>", 1)));
        if (word == "ul") {
            ++depth;
        } else if (word == "/ul") {
            // Surplus closing tags cannot push the depth below -1, so a later list still starts at
            // 0.
            if (depth >= 0)
                --depth;
        } else if (word == "object" && Lower(Attribute(tag, "type")) == "text/sitemap") {
            inItem = true;
            current = SitemapEntry{};
            current.depth = depth < 0 ? 0 : depth;
        } else if (word == "param" && inItem) {
            const std::string name = Lower(Attribute(tag, "name"));
            const std::string value = DecodeEntities(Attribute(tag, "value"));
            // The first non-empty value wins. A Local that LinkTarget rejects leaves the field
            // empty, so a later one may still fill it.
            if (name == "name" && current.name.empty())
                current.name = value;
            else if (name == "local" && current.local.empty())
                current.local = LinkTarget(value);
        } else if (word == "/object" && inItem) {
            inItem = false;
            if (!current.name.empty())
                entries.push_back(current);
        }
    }
    return entries;
}

std::string SitemapPage(const std::string& title, const std::vector<SitemapEntry>& entries) {
    std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + Escape(title) +
                       "</title></head>\n<body>\n<h1>" + Escape(title) + "</h1>\n";
    int open = 0;
    for (const SitemapEntry& entry : entries) {
        // Depth 0 already needs one open list. Depths 0, 1, 0 take open to 1, 2 and back to 1, and
        // the loop after the entries closes the last list.
        const int depth = entry.depth + 1;
        for (; open < depth; ++open)
            page += "<ul>\n";
        for (; open > depth; --open)
            page += "</ul>\n";
        page += "<li>";
        if (entry.local.empty())
            page += Escape(entry.name);
        else
            page += "<a href=\"" + Escape(entry.local) + "\">" + Escape(entry.name) + "</a>";
        page += "</li>\n";
    }
    for (; open > 0; --open)
        page += "</ul>\n";
    return page + "</body></html>\n";
}

bool SafeArchiveName(const std::string& name) {
    if (name.size() < 2 || name[0] != '/')
        return false;
    std::size_t start = 1;
    // Using <= lets a trailing slash yield a final empty part: for "/a/" start reaches 3, the
    // size, and the name is refused.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    // Read as unsigned, bytes from 0x80 up are not taken for control bytes, so UTF-8 names pass.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '\\')
            return false;
    return true;
}

} // namespace lyra::help
