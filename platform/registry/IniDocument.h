#pragma once
// An initialization file in memory, line by line, so that a change touches
// only its own line and everything else (comments, blank lines, unknown
// lines, order, keys before the first section) is written back as it was.
//
// "[name]" opens a section; "key=value" inside a section is a key. Names are
// trimmed of blanks and compare without regard to ASCII case; values are
// trimmed, and one pair of matching quotes around a value is removed. Lines
// starting with ";" are comments. When a section or a key occurs twice, the
// first one counts. Text is read with LF or CRLF line ends and written with
// CRLF; a UTF-8 byte order mark is kept.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lyra {

class IniDocument {
public:
    static IniDocument parse(std::string_view text);
    std::string text() const;

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    std::vector<std::string> sectionNames() const;
    std::vector<std::string> keyNames(std::string_view section) const;

    // Replaces the key's line in place, or adds the key after the last key
    // of its section, or adds the section at the end. False when the key
    // already had exactly this value text.
    bool setValue(std::string_view section, std::string_view key, std::string_view value);
    // False when there was nothing to remove.
    bool removeKey(std::string_view section, std::string_view key);
    // Removes the section's header and every line up to the next section.
    bool removeSection(std::string_view section);

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        std::string text;
        Kind kind = Kind::Other;
        std::string name;        // section or key name, trimmed
        std::size_t valueAt = 0; // keys: where the text after "=" starts
    };
    static Line classify(std::string text, bool inSection);

    // Index of the section's header line, or npos.
    std::size_t findSection(std::string_view section) const;
    // The line after the section's last line.
    std::size_t sectionEnd(std::size_t header) const;
    std::size_t findKey(std::size_t header, std::string_view key) const;

    std::vector<Line> lines_;
    bool byteOrderMark_ = false;
};

} // namespace lyra
