/*
 * Keeps INI text as a list of classified lines, so an edit touches only the lines concerned and
 * text() writes the rest back as read, apart from line ends. parse and setValue both build lines
 * through classify, which keeps the stored name and value offset in step with the text. Lookups
 * find the first matching header and search only up to the next one, so the first of several equal
 * sections or keys wins. Indexes they return hold only until lines are inserted or erased.
 */
#include "platform/registry/IniDocument.h"

#include "platform/registry/AsciiCase.h"

namespace lyra {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t npos = std::string::npos;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// a, b and c in one string.
std::string joined(std::string_view a, std::string_view b, std::string_view c) {
    std::string out;
    out.reserve(a.size() + b.size() + c.size());
    out.append(a).append(b).append(c);
    return out;
}

bool contains(const std::vector<std::string>& names, std::string_view name) {
    for (const std::string& n : names)
        if (equalsFolded(n, name))
            return true;
    return false;
}

} // namespace

IniDocument::Line IniDocument::classify(std::string text, bool inSection) {
    // Lines before the first header, comments, and lines with no name before an equals sign keep
    // the default kind; they are stored but not found by lookups.
    Line line;
    const std::string_view t = trim(text);
    if (!t.empty() && t.front() == '[') {
        const std::size_t close = t.find(']');
        line.kind = Kind::Section;
        // A missing bracket is tolerated: "[ab" is named "ab", and so is "[ ab ] x", whose tail
        // survives only in the line's text.
        line.name = std::string(trim(t.substr(1, close == npos ? npos : close - 1)));
    } else if (inSection && !t.empty() && t.front() != ';') {
        // Searched in the untrimmed text because valueAt is an offset into it: for "  a = b" the
        // sign is at 4 and valueAt is 5.
        const std::size_t eq = text.find('=');
        if (eq != npos && !trim(std::string_view(text).substr(0, eq)).empty()) {
            line.kind = Kind::Key;
            line.name = std::string(trim(std::string_view(text).substr(0, eq)));
            line.valueAt = eq + 1;
        }
    }
    // Moved last, since t is a view into text.
    line.text = std::move(text);
    return line;
}

IniDocument IniDocument::parse(std::string_view text) {
    IniDocument doc;
    if (text.starts_with(kByteOrderMark)) {
        doc.byteOrderMark_ = true;
        text.remove_prefix(kByteOrderMark.size());
    }
    bool inSection = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline is taken whole, and a newline at the very end adds no
        // empty line.
        text.remove_prefix(end == npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        doc.lines_.push_back(classify(std::string(line), inSection));
        inSection = inSection || doc.lines_.back().kind == Kind::Section;
    }
    return doc;
}

std::string IniDocument::text() const {
    std::string out;
    if (byteOrderMark_)
        out += kByteOrderMark;
    for (const Line& line : lines_) {
        out += line.text;
        // Every line gets CR LF, so text read with bare LF ends, or with none after its last line,
        // comes back changed there.
        out += "\r\n";
    }
    return out;
}

std::size_t IniDocument::findSection(std::string_view section) const {
    const std::string_view name = trim(section);
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Kind::Section && equalsFolded(lines_[i].name, name))
            return i;
    return npos;
}

std::size_t IniDocument::sectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines_.size() && lines_[i].kind != Kind::Section)
        ++i;
    return i;
}

std::size_t IniDocument::findKey(std::size_t header, std::string_view key) const {
    const std::string_view name = trim(key);
    const std::size_t end = sectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i)
        if (lines_[i].kind == Kind::Key && equalsFolded(lines_[i].name, name))
            return i;
    return npos;
}

std::optional<std::string> IniDocument::value(std::string_view section, std::string_view key) const {
    const std::size_t header = findSection(section);
    if (header == npos)
        return std::nullopt;
    const std::size_t at = findKey(header, key);
    if (at == npos)
        return std::nullopt;
    std::string_view v = trim(std::string_view(lines_[at].text).substr(lines_[at].valueAt));
    // Strips one pair of equal quotes, which protects blanks inside them from the trim. The size
    // test keeps a lone quote character as the value.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

std::vector<std::string> IniDocument::sectionNames() const {
    std::vector<std::string> names;
    // Names that differ only in case are listed once, in the spelling met first.
    for (const Line& line : lines_)
        if (line.kind == Kind::Section && !contains(names, line.name))
            names.push_back(line.name);
    return names;
}

std::vector<std::string> IniDocument::keyNames(std::string_view section) const {
    std::vector<std::string> names;
    const std::size_t header = findSection(section);
    if (header == npos)
        return names;
    const std::size_t end = sectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i)
        if (lines_[i].kind == Kind::Key && !contains(names, lines_[i].name))
            names.push_back(lines_[i].name);
    return names;
}

bool IniDocument::setValue(std::string_view section, std::string_view key, std::string_view value) {
    const std::string_view keyName = trim(key);
    std::size_t header = findSection(section);
    if (header == npos) {
        lines_.push_back(classify(joined("[", trim(section), "]"), true));
        header = lines_.size() - 1;
    }
    if (const std::size_t at = findKey(header, keyName); at != npos) {
        Line& line = lines_[at];
        // The file's own spelling of the key stays, but blanks around the equals sign go: setting
        // 1 on "a = 1" rewrites it as "a=1" and returns true, and a second call returns false.
        std::string text = joined(line.name, "=", value);
        if (text == line.text)
            return false;
        line = classify(std::move(text), true);
        return true;
    }
    // A new key goes right after the section's last key, ahead of trailing blank lines and
    // comments, or directly under the header when there is no key.
    std::size_t insertAt = header + 1;
    const std::size_t end = sectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i)
        if (lines_[i].kind == Kind::Key)
            insertAt = i + 1;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), classify(joined(keyName, "=", value), true));
    return true;
}

bool IniDocument::removeKey(std::string_view section, std::string_view key) {
    const std::size_t header = findSection(section);
    const std::size_t at = header == npos ? npos : findKey(header, key);
    if (at == npos)
        return false;
    // Only the first match goes; a duplicate further down in the section then becomes the one that
    // value finds.
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at));
    return true;
}

bool IniDocument::removeSection(std::string_view section) {
    const std::size_t header = findSection(section);
    if (header == npos)
        return false;
    // The range runs up to the next header, so comments and blank lines in between go with the
    // section.
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(sectionEnd(header)));
    return true;
}

} // namespace lyra
