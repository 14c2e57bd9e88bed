#pragma once
// A chord profile held in memory: every value starts as the default the
// reader asks for. For a session that must not touch the user's profile,
// and for tests.

#include <map>
#include <string>

#include "chord/profile/ChordProfile.h"

namespace strumline {

class MemoryChordProfile final : public ChordProfile {
public:
    int GetInt(const char* name, int defaultValue) const override {
        const auto it = ints.find(name);
        return it == ints.end() ? defaultValue : it->second;
    }
    void WriteInt(const char* name, int value) override { ints[name] = value; }
    std::string GetString(const char* name, const char* defaultValue) const override {
        const auto it = strings.find(name);
        return it == strings.end() ? defaultValue : it->second;
    }
    void WriteString(const char* name, const std::string& value) override { strings[name] = value; }

    std::map<std::string, int> ints;
    std::map<std::string, std::string> strings;
};

} // namespace strumline
