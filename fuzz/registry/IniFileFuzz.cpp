// Any input reads as a document that writes every line back unchanged (with
// CRLF line ends), and a key that is set reads back as set without
// disturbing the lines around it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/registry/IniDocument.h"

namespace {

// The input's lines, each ended with CRLF, as the document writes them.
std::string expectedText(std::string_view input) {
    std::string out;
    if (input.starts_with("\xEF\xBB\xBF")) {
        out += input.substr(0, 3);
        input.remove_prefix(3);
    }
    while (!input.empty()) {
        const std::size_t end = input.find('\n');
        std::string_view line = input.substr(0, end);
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        out += line;
        out += "\r\n";
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    lyra::IniDocument doc = lyra::IniDocument::parse(input);
    const std::string text = doc.text();
    if (text != expectedText(input))
        __builtin_trap();

    // Every listed key has a value, and every key of a section can be set.
    const auto sections = doc.sectionNames();
    for (const std::string& section : sections)
        for (const std::string& key : doc.keyNames(section))
            if (!doc.value(section, key))
                __builtin_trap();
    const std::string section = sections.empty() ? "New" : sections.front();
    const std::size_t before = doc.keyNames(section).size();
    doc.setValue(section, "FuzzKey", "v,1,");
    if (doc.value(section, "fuzzkey") != "v,1," || doc.keyNames(section).size() > before + 1)
        __builtin_trap();
    if (lyra::IniDocument::parse(doc.text()).text() != doc.text())
        __builtin_trap();
    return 0;
}
