/*
 * Converts the registry tree to text and back. Writing visits the hives in turn and prints each
 * key as a bracketed full path, its values and a blank line. Reading goes line by line: a key line
 * creates or finds its key, which then receives the value lines up to the next key line. The two
 * halves must agree on the escapes, %XX in key names and backslash forms in quoted strings, so a
 * change to one needs the same change in the other. The first bad line ends the parse with its
 * number and a reason, and the partly built tree is dropped.
 */
#include "platform/registry/RegistryText.h"

#include <cstdio>

#include "platform/registry/AsciiCase.h"
#include "platform/registry/Registry.h"

namespace lyra {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void appendHexByte(std::string& out, unsigned char c, bool upper = false) {
    const char* digits = upper ? "0123456789ABCDEF" : kHexDigits;
    out += digits[c >> 4];
    out += digits[c & 15];
}

// Taking an unsigned char matters: UTF-8 bytes from 0x80 up would be negative as a signed char and
// count as below 0x20.
bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// A key name never holds "\" (it separates keys); "%", the brackets and
// control characters are written as %XX so that a key line stays one line.
void appendKeyName(std::string& out, std::string_view name) {
    for (unsigned char c : name) {
        // "%" itself has to be escaped, or a key really named "%41" would read back as "A". For
        // example, "50%[x]" is written as "50%25%5Bx%5D".
        if (c == '%' || c == '[' || c == ']' || isControl(c)) {
            out += '%';
            appendHexByte(out, c, true);
        } else {
            out += static_cast<char>(c);
        }
    }
}

void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (unsigned char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // The form has exactly two digits and the reader takes exactly two, so byte 0x01
            // followed by the character "2" is written \x012 and still splits correctly.
            if (isControl(c)) {
                out += "\\x";
                appendHexByte(out, c);
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

std::string_view asText(const std::vector<BYTE>& data) {
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

void appendValue(std::string& out, const RegistryValue& v) {
    if (v.name.empty())
        out += '@';
    else
        appendQuoted(out, v.name);
    out += '=';
    if (v.type == REG_SZ) {
        appendQuoted(out, asText(v.data));
    } else if (v.type == REG_EXPAND_SZ) {
        out += "expand:";
        appendQuoted(out, asText(v.data));
    } else if (v.type == REG_DWORD && v.data.size() == 4) {
        // The data is little-endian: bytes 78 56 34 12 print as dword:12345678. The top byte is
        // widened before the shift so that it does not run into the sign bit of an int.
        const DWORD d = v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) | (static_cast<DWORD>(v.data[3]) << 24);
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "dword:%08x", d);
        out += buffer;
    } else {
        // A REG_DWORD whose data is not four bytes long also ends up here and keeps both type and
        // length: bytes 01 02 become hex(4):01,02.
        if (v.type == REG_BINARY) {
            out += "hex:";
        } else {
            char buffer[24];
            std::snprintf(buffer, sizeof buffer, "hex(%x):", v.type);
            out += buffer;
        }
        for (std::size_t i = 0; i < v.data.size(); ++i) {
            if (i)
                out += ',';
            appendHexByte(out, v.data[i]);
        }
    }
    out += '\n';
}

// Expects path already escaped. Besides the path, the key line and the closing blank line take
// four characters, which parseKeyLine counts on when it adds up the printed size.
void appendKeyLines(std::string& out, const RegistryKey& key, const std::string& path) {
    out += '[';
    out += path;
    out += "]\n";
    for (const auto& [folded, value] : key.values())
        appendValue(out, value);
    out += '\n';
}

// The key and everything below it, depth first, with a stack of its own
// rather than one call per level.
void appendKey(std::string& out, const RegistryKey& key, const std::string& path, bool always) {
    // Without always, a starting key that has no values gets no line of its own. Keys below it are
    // printed even when empty, since they would otherwise be lost on reading.
    if (always || !key.values().empty())
        appendKeyLines(out, key, path);
    // pathLength is the length of the printed path of the key whose children this level walks, so
    // childPath can be cut back to it for each sibling.
    struct Level {
        RegistryKey::Children::const_iterator next, end;
        std::size_t pathLength;
    };
    std::string childPath = path;
    std::vector<Level> stack{{key.children().begin(), key.children().end(), path.size()}};
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next == level.end) {
            stack.pop_back();
            continue;
        }
        // The iterator moves on before the push_back below, which may reallocate the stack and
        // leave level dangling.
        const RegistryKey& child = *(level.next++)->second;
        // Cuts off what the previous sibling's subtree appended: after "HKEY_CURRENT_USER\A\B", a
        // second child C of the hive cuts back to 17 characters and gives "HKEY_CURRENT_USER\C".
        childPath.resize(level.pathLength);
        childPath += '\\';
        appendKeyName(childPath, child.name());
        appendKeyLines(out, child, childPath);
        stack.push_back({child.children().begin(), child.children().end(), childPath.size()});
    }
}

// ---- parsing ----------------------------------------------------------------

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// On a mismatch s is left untouched, which lets parseValueLine try one prefix after another on the
// same text.
bool consume(std::string_view& s, std::string_view prefix) {
    if (!s.starts_with(prefix))
        return false;
    s.remove_prefix(prefix.size());
    return true;
}

// Reads a quoted string from the front of s.
bool parseQuoted(std::string_view& s, std::string* out, const char** why) {
    if (!consume(s, "\"")) {
        *why = "expected '\"'";
        return false;
    }
    out->clear();
    while (!s.empty()) {
        const char c = s.front();
        s.remove_prefix(1);
        if (c == '"')
            return true;
        if (c != '\\') {
            *out += c;
            continue;
        }
        // A backslash as the last character has nothing to escape, so the string is reported as
        // unterminated.
        if (s.empty())
            break;
        const char e = s.front();
        s.remove_prefix(1);
        switch (e) {
        case '\\':
            *out += '\\';
            break;
        case '"':
            *out += '"';
            break;
        case 'n':
            *out += '\n';
            break;
        case 'r':
            *out += '\r';
            break;
        case 't':
            *out += '\t';
            break;
        case 'x': {
            // The length is tested before either digit is read, so a string cut off after \x or
            // \x4 fails without reading past the end.
            const int hi = s.size() >= 2 ? hexValue(s[0]) : -1;
            const int lo = s.size() >= 2 ? hexValue(s[1]) : -1;
            if (hi < 0 || lo < 0) {
                *why = "bad \\x escape";
                return false;
            }
            *out += static_cast<char>(hi * 16 + lo);
            s.remove_prefix(2);
            break;
        }
        default:
            *why = "unknown escape";
            return false;
        }
    }
    *why = "unterminated string";
    return false;
}

// 1 to 8 hex digits.
bool parseHexNumber(std::string_view s, DWORD* out) {
    // Eight digits fill a 32-bit DWORD exactly; a ninth would push the first one out unnoticed.
    if (s.empty() || s.size() > 8)
        return false;
    DWORD v = 0;
    for (char c : s) {
        const int h = hexValue(c);
        if (h < 0)
            return false;
        v = v << 4 | static_cast<DWORD>(h);
    }
    *out = v;
    return true;
}

bool parseHexBytes(std::string_view s, std::vector<BYTE>* out) {
    out->clear();
    // An empty list is valid and gives a value without data, which is how appendValue writes one
    // ("hex:").
    if (trim(s).empty())
        return true;
    while (true) {
        const std::size_t comma = s.find(',');
        const std::string_view item = trim(s.substr(0, comma));
        // An item must be exactly two digits once trimmed, so "01, 02" is accepted, while "1",
        // "01,,02" and a trailing comma are refused.
        if (item.size() != 2 || hexValue(item[0]) < 0 || hexValue(item[1]) < 0)
            return false;
        out->push_back(static_cast<BYTE>(hexValue(item[0]) * 16 + hexValue(item[1])));
        if (comma == std::string_view::npos)
            return true;
        s.remove_prefix(comma + 1);
    }
}

bool parseKeyName(std::string_view s, std::string* out) {
    out->clear();
    // Refusing empty names also refuses a doubled or trailing separator in a key line.
    if (s.empty())
        return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            *out += s[i];
            continue;
        }
        // Both digits must lie within the name: in "a%4" the "%" is at index 1 and 1 + 2 reaches
        // the size of 3, so the name is bad.
        if (i + 2 >= s.size())
            return false;
        const int hi = hexValue(s[i + 1]);
        const int lo = hexValue(s[i + 2]);
        if (hi < 0 || lo < 0)
            return false;
        *out += static_cast<char>(hi * 16 + lo);
        // Skips the two digits; the loop's own step passes the "%".
        i += 2;
    }
    return true;
}

// *expanded grows by the printed length of each key the line creates above
// its own (its own is as long as the line).
bool parseKeyLine(std::string_view inner, RegistryTree& tree, RegistryKey** key, std::size_t* expanded,
                  const char** why) {
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t sep = inner.find('\\');
        parts.push_back(inner.substr(0, sep));
        if (sep == std::string_view::npos)
            break;
        // parts includes the hive, so a hive with 512 names below it passes and a 513th name
        // fails. The whole line is split before any key is added, so a line that is too deep
        // creates nothing.
        if (parts.size() > kMaxRegistryDepth) {
            *why = "keys nested deeper than 512 levels";
            return false;
        }
        inner.remove_prefix(sep + 1);
    }
    const auto hive = hiveFromName(parts[0]);
    if (!hive) {
        *why = "unknown hive";
        return false;
    }
    RegistryKey* k = &tree.hive(*hive);
    std::string name;
    std::size_t pathLength = parts[0].size();
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (!parseKeyName(parts[i], &name)) {
            *why = "bad key name";
            return false;
        }
        pathLength += 1 + parts[i].size();
        bool created = false;
        k = &k->addChild(name, &created);
        // Only parents that had no line of their own are counted. If "[HKEY_CURRENT_USER\A\B]"
        // creates A, then A adds 17 + 2 + 4 = 23, the size of its line and blank line when written
        // out.
        if (created && i + 1 < parts.size())
            *expanded += pathLength + 4; // "[", "]", two line ends
    }
    *key = k;
    return true;
}

bool parseValueLine(std::string_view s, RegistryKey& key, const char** why) {
    std::string name;
    // After "@" the name stays empty, which selects the key's default value.
    if (!consume(s, "@") && !parseQuoted(s, &name, why))
        return false;
    s = trim(s);
    if (!consume(s, "=")) {
        *why = "expected '='";
        return false;
    }
    s = trim(s);
    DWORD type = REG_SZ;
    std::string text;
    std::vector<BYTE> data;
    // Once "expand:" has been taken a quoted string must follow; parseQuoted rejects anything
    // else.
    const bool expand = consume(s, "expand:");
    if (expand || s.starts_with("\"")) {
        type = expand ? REG_EXPAND_SZ : REG_SZ;
        if (!parseQuoted(s, &text, why))
            return false;
        if (!trim(s).empty()) {
            *why = "text after the string";
            return false;
        }
        data.assign(text.begin(), text.end());
    } else if (consume(s, "dword:")) {
        DWORD d = 0;
        if (!parseHexNumber(s, &d)) {
            *why = "bad dword";
            return false;
        }
        type = REG_DWORD;
        data = {static_cast<BYTE>(d), static_cast<BYTE>(d >> 8), static_cast<BYTE>(d >> 16),
                static_cast<BYTE>(d >> 24)};
    } else if (consume(s, "hex")) {
        type = REG_BINARY;
        if (consume(s, "(")) {
            const std::size_t close = s.find(')');
            // parseHexNumber stores into type only when it succeeds; without brackets the type
            // stays REG_BINARY.
            if (close == std::string_view::npos || !parseHexNumber(s.substr(0, close), &type)) {
                *why = "bad value type";
                return false;
            }
            s.remove_prefix(close + 1);
        }
        if (!consume(s, ":") || !parseHexBytes(s, &data)) {
            *why = "bad hex bytes";
            return false;
        }
    } else {
        *why = "unknown value form";
        return false;
    }
    // When a name occurs twice under one key, the later line replaces type and data and the first
    // spelling of the name stays.
    key.setValue(name, type, std::move(data));
    return true;
}

} // namespace

std::string formatRegistryText(const RegistryTree& tree) {
    std::string out = "; LYRA registry\n\n";
    for (std::size_t i = 0; i < kHiveCount; ++i) {
        const RegistryKey& hive = tree.hive(static_cast<Hive>(i));
        appendKey(out, hive, hive.name(), false);
    }
    return out;
}

std::optional<std::string> formatRegistrySubtree(const RegistryTree& tree, Hive hive,
                                                 const std::vector<std::string>& path) {
    const RegistryKey* key = &tree.hive(hive);
    std::string text = key->name();
    for (const std::string& part : path) {
        if (!(key = key->child(part)))
            return std::nullopt;
        text += '\\';
        // The heading uses the stored spelling of each key, not the caller's, so it matches the
        // line in the full dump.
        appendKeyName(text, key->name());
    }
    std::string out;
    appendKey(out, *key, text, true);
    return out;
}

std::optional<RegistryTree> parseRegistryText(std::string_view text, std::string* error) {
    RegistryTree tree;
    RegistryKey* key = nullptr;
    int lineNumber = 0;
    // Starts at the size of the text, which covers the keys that have their own line, and grows
    // with the parents they imply. This bounds short input that expands greatly: one line of 512
    // nested one-letter names takes about 1 KB but prints as roughly 270 KB.
    std::size_t expanded = text.size();
    // Editors may start a UTF-8 file with a byte-order mark.
    consume(text, "\xEF\xBB\xBF");
    while (!text.empty()) {
        ++lineNumber;
        // LF, CRLF and a lone CR each end a line; a CR never stands in a
        // written line, since strings write it as \r.
        std::size_t end = text.find_first_of("\r\n");
        const std::string_view line = trim(text.substr(0, end));
        if (end != std::string_view::npos && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == ';')
            continue;
        const char* why = nullptr;
        bool ok;
        if (line.front() == '[') {
            ok = line.size() >= 2 && line.back() == ']';
            if (!ok)
                why = "expected ']'";
            else
                ok = parseKeyLine(line.substr(1, line.size() - 2), tree, &key, &expanded, &why);
            // Tested after every key line, so the tree cannot keep growing once the limit is
            // passed.
            if (ok && expanded > kMaxRegistryFileSize) {
                ok = false;
                why = "keys expand to more than 16 MiB";
            }
        } else if (!key) {
            ok = false;
            why = "value before the first key";
        } else {
            ok = parseValueLine(line, *key, &why);
        }
        if (!ok) {
            if (error)
                *error = "line " + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        }
    }
    return tree;
}

} // namespace lyra
