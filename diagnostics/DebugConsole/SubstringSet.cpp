/*
 * Tests a text against many patterns at once. Assign sorts the patterns by length into an "always
 * matches" flag, single bytes, and longer ones with lookup tables; FoundIn then tries these from
 * cheapest to dearest and stops at the first hit. Each Assign replaces the earlier list.
 */
#include "diagnostics/DebugConsole/SubstringSet.h"

#include <algorithm>
#include <cstring>

namespace Assets::Script::Module::DebugConsole {

namespace {

// The unsigned casts keep bytes from 0x80 up from going negative, so the index stays within 0 to
// 65535: "Er" gives 0x4572.
size_t PairOf(const char* at) {
    return static_cast<size_t>(static_cast<unsigned char>(at[0])) << 8 | static_cast<unsigned char>(at[1]);
}

}  // namespace

void SubstringSet::Assign(const std::vector<std::string>& patterns) {
    _patterns.clear();
    _pairs.reset();
    _singles.clear();
    _firsts.clear();
    _matchesAll = false;
    for (const std::string& pattern : patterns) {
        if (pattern.empty()) {
            _matchesAll = true;
        } else if (pattern.size() == 1) {
            _singles.push_back(static_cast<unsigned char>(pattern[0]));
        } else {
            _pairs.set(PairOf(pattern.data()));
            _patterns.push_back(pattern);
            const auto first = static_cast<unsigned char>(pattern[0]);
            // With "Error" and "Exit" the byte 'E' is kept once, so both share one scan.
            if (std::find(_firsts.begin(), _firsts.end(), first) == _firsts.end()) _firsts.push_back(first);
        }
    }
}

bool SubstringSet::FoundIn(std::string_view text) const {
    if (_matchesAll) return true;
    const auto* const data = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    for (const unsigned char single : _singles) {
        if (std::memchr(data, single, size)) return true;
    }
    if (size < 2) return false;
    // One vectorised scan per distinct first byte; the pair table then passes the few places worth
    // comparing.
    const unsigned char* const last = data + size - 1;
    for (const unsigned char first : _firsts) {
        // Stopping before the last byte means at[1] can be read at each hit.
        for (const unsigned char* at = data; at < last; ++at) {
            at = static_cast<const unsigned char*>(std::memchr(at, first, static_cast<size_t>(last - at)));
            if (!at) break;
            if (!_pairs[PairOf(reinterpret_cast<const char*>(at))]) continue;
            const size_t left = static_cast<size_t>(data + size - at);
            for (const std::string& pattern : _patterns) {
                // The length test keeps memcmp inside the text when a pattern is longer than what
                // remains.
                if (pattern.size() <= left && std::memcmp(at, pattern.data(), pattern.size()) == 0) return true;
            }
        }
    }
    return false;
}

}  // namespace Assets::Script::Module::DebugConsole
