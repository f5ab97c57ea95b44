#pragma once

#include <bitset>
#include <string>
#include <string_view>
#include <vector>

namespace Assets::Script::Module::DebugConsole {

// Whether a text holds any of a list of patterns (ordinal, case-sensitive). A line is scanned once
// per distinct first byte of the patterns, not once per pattern, and a table of the patterns' first
// two bytes leaves few places to compare: the console's ten default filters start with four bytes.
class SubstringSet {
public:
    void Assign(const std::vector<std::string>& patterns);
    bool FoundIn(std::string_view text) const;

private:
    std::vector<std::string> _patterns;   // two bytes or more
    std::vector<unsigned char> _firsts;   // their distinct first bytes
    std::bitset<65536> _pairs;            // their first two bytes
    std::vector<unsigned char> _singles;  // the one-byte patterns
    bool _matchesAll = false;             // an empty pattern is in every text
};

}  // namespace Assets::Script::Module::DebugConsole
