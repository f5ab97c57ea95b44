/*
 * Compiles a pattern once with Boost.Regex into an Impl that Regex copies and the matches they
 * return share. Impl searches bytes and reports byte offsets; RegexMatch::Find turns those into
 * the UTF-16 positions scripts see, while Replace works on the byte offsets directly. Match,
 * Matches and NextMatch go through Find, which leaves in _next the byte where the following search
 * starts. After an empty match both Find and Replace step over one whole UTF-8 character, so a
 * walk through the text makes progress.
 */
#include "engine/core/Regex.h"

#include <boost/regex.hpp>
#include <stdexcept>

#include "engine/core/Console.h"
#include "engine/ui/Utf16.h"

namespace engine {

struct Regex::Impl {
    boost::regex re;
    std::string pattern;

    // False for no match; a search past the complexity limit is reported and counts as none.
    bool Search(std::string_view input, size_t from, Spans& out, bool anchored = false) const {
        // Starting at input.size() is allowed, since an empty match can sit at the very end; one
        // past it is how a walk ends.
        if (from > input.size()) return false;
        // Kept per thread: a search allocates its results otherwise.
        thread_local boost::match_results<std::string_view::const_iterator> m;
        auto flags = anchored ? boost::match_continuous : boost::match_default;
        // Lets ^ and \b look at the byte before `from`, so a later search does not take its
        // starting point for the start of the text.
        if (from > 0) flags |= boost::match_prev_avail;
        try {
            if (!boost::regex_search(input.begin() + static_cast<ptrdiff_t>(from), input.end(), m, re, flags)) {
                return false;
            }
        } catch (const std::runtime_error& e) {
            Console::Warning("Regex " + pattern + ": " + e.what() + "; the rest of the text is left unmatched");
            return false;
        }
        // The iterators in m point into the caller's input and m outlives this call, so they
        // become offsets before returning.
        Fill(input, m, out);
        return true;
    }

    // Not the same as an anchored Search that happens to reach the end: on "ab" the pattern a|ab
    // matches fully here, as the matcher backtracks to the second alternative, while MatchAt at 0
    // stops at "a".
    bool FullMatch(std::string_view input, Spans& out) const {
        boost::match_results<std::string_view::const_iterator> m;
        try {
            if (!boost::regex_match(input.begin(), input.end(), m, re)) return false;
        } catch (const std::runtime_error& e) {
            Console::Warning("Regex " + pattern + ": " + e.what() + "; left unmatched");
            return false;
        }
        Fill(input, m, out);
        return true;
    }

    static void Fill(std::string_view input, const boost::match_results<std::string_view::const_iterator>& m,
                     Spans& out) {
        // One entry per group even when it took no part, so group numbers can index the spans
        // directly.
        out.resize(m.size());
        for (size_t i = 0; i < m.size(); ++i) {
            if (m[i].matched) {
                out[i].begin = static_cast<size_t>(m[i].first - input.begin());
                out[i].end = static_cast<size_t>(m[i].second - input.begin());
            } else {
                out[i] = Span{};
            }
        }
    }
};

namespace {

// UTF-16 units of the bytes [from, to), counted on from a known place.
int32_t UnitsBetween(std::string_view input, size_t from, size_t to) {
    return utf16::Length(input.substr(from, to - from));
}

}  // namespace

Regex::Regex(std::string_view pattern, int32_t options) : _pattern(pattern) {
    auto impl = std::make_shared<Impl>();
    impl->pattern = _pattern;
    // The explicit no_mod_s is needed because Boost's Perl syntax otherwise lets "." match a line
    // break by default.
    const auto flags = boost::regex::perl | ((options & Singleline) ? boost::regex::mod_s : boost::regex::no_mod_s);
    try {
        impl->re.assign(_pattern.begin(), _pattern.end(), flags);
    } catch (const boost::regex_error& e) {
        throw std::invalid_argument("Regex " + _pattern + ": " + e.what());
    }
    _impl = std::move(impl);
}

size_t Regex::GroupCount() const { return _impl->re.mark_count(); }

bool Regex::Search(std::string_view input, size_t from, Spans& out) const { return _impl->Search(input, from, out); }

bool Regex::MatchAt(std::string_view input, size_t at, Spans& out) const { return _impl->Search(input, at, out, true); }

bool Regex::FullMatch(std::string_view input, Spans& out) const { return _impl->FullMatch(input, out); }

bool Regex::IsMatch(std::string_view input) const {
    Spans spans;
    return Search(input, 0, spans);
}

// Copies the input into a shared string, which the match keeps so that NextMatch can search it
// later.
std::shared_ptr<RegexMatch> Regex::Match(const std::string& input) const {
    size_t knownByte = 0;
    int32_t knownUnits = 0;
    return RegexMatch::Find(_impl, std::make_shared<const std::string>(input), 0, knownByte, knownUnits);
}

// The known place is carried from match to match, so each index is counted from the previous match
// and not from the start of the text.
std::vector<std::shared_ptr<RegexMatch>> Regex::Matches(const std::string& input) const {
    std::vector<std::shared_ptr<RegexMatch>> out;
    const auto text = std::make_shared<const std::string>(input);
    size_t knownByte = 0;
    int32_t knownUnits = 0;
    size_t from = 0;
    for (;;) {
        std::shared_ptr<RegexMatch> m = RegexMatch::Find(_impl, text, from, knownByte, knownUnits);
        if (!m->Success()) break;
        from = m->_next;
        out.push_back(std::move(m));
    }
    return out;
}

// Counts from the start of the text again, as a match does not keep its own known place; Matches
// is cheaper for long inputs.
std::shared_ptr<RegexMatch> RegexMatch::NextMatch() const {
    if (!Success() || !_regex) return std::make_shared<RegexMatch>();
    size_t knownByte = 0;
    int32_t knownUnits = 0;
    return RegexMatch::Find(_regex, _input, _next, knownByte, knownUnits);
}

std::shared_ptr<RegexMatch> RegexMatch::Find(const std::shared_ptr<const Regex::Impl>& impl,
                                             const std::shared_ptr<const std::string>& input, size_t from,
                                             size_t& knownByte, int32_t& knownUnits) {
    auto match = std::make_shared<RegexMatch>();
    Regex::Spans spans;
    const std::string_view text = *input;
    if (!impl->Search(text, from, spans)) return match;
    match->_regex = impl;
    match->_input = input;
    match->_groups.assign(spans.size(), RegexGroup{});
    for (size_t i = 0; i < spans.size(); ++i) {
        const Regex::Span& s = spans[i];
        if (!s.Matched()) continue;
        RegexGroup& g = match->_groups[i];
        g.Success = true;
        g.Value.assign(text.substr(s.begin, s.end - s.begin));
        // Groups may start before the known place only inside this match; count them from its start.
        if (s.begin >= knownByte) {
            g.Index = knownUnits + UnitsBetween(text, knownByte, s.begin);
        } else {
            g.Index = utf16::Length(text.substr(0, s.begin));
        }
        g.Length = utf16::Length(g.Value);
    }
    const Regex::Span& whole = spans[0];
    // Moved only after the loop, because the groups above are counted from the old place. Both
    // values change together, to the start of this match.
    knownUnits = match->_groups[0].Index;
    knownByte = whole.begin;
    // An empty match moves on by one character, as the next search must not find it again.
    size_t next = whole.end;
    if (whole.begin == whole.end && next < text.size()) {
        ++next;
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
    }
    // The value size + 1 makes the next Search fail at once. A non-empty match ending at the end
    // leaves size instead, so a* on "a" gives "a", then one empty match, then stops.
    match->_next = whole.begin == whole.end && whole.end >= text.size() ? text.size() + 1 : next;
    return match;
}

std::string Regex::Replace(std::string_view input, std::string_view replacement) const {
    std::string out;
    Spans spans;
    size_t from = 0, copied = 0;
    while (from <= input.size() && Search(input, from, spans)) {
        const Span& whole = spans[0];
        // Here `copied` equals `from`, so the match cannot begin before it and the subtraction
        // cannot wrap.
        out.append(input.substr(copied, whole.begin - copied));
        for (size_t i = 0; i < replacement.size(); ++i) {
            const char c = replacement[i];
            if (c != '$' || i + 1 >= replacement.size()) {
                out += c;
                continue;
            }
            const char n = replacement[i + 1];
            if (n == '$') {
                out += '$';
                ++i;
            } else if (n == '&') {
                out.append(input.substr(whole.begin, whole.Length()));
                ++i;
            } else if (n == '{' || (n >= '0' && n <= '9')) {
                // ${n}, or $n with the longest run of digits that names a group.
                const bool braced = n == '{';
                size_t j = i + (braced ? 2 : 1);
                size_t number = 0, end = j, best = std::string_view::npos, bestEnd = j;
                // Nine digits at most, so the number cannot overflow.
                while (end < replacement.size() && replacement[end] >= '0' && replacement[end] <= '9' && end - j < 9) {
                    number = number * 10 + static_cast<size_t>(replacement[end] - '0');
                    ++end;
                    // With one group, $12 is group 1 followed by the text "2": 1 is below
                    // spans.size() of 2, and 12 is not. $0 gives the whole match.
                    if (number < spans.size() && !braced) {
                        best = number;
                        bestEnd = end;
                    }
                }
                if (braced) {
                    // Braces take the number as a whole, so ${12} never falls back to group 1.
                    if (end > j && end < replacement.size() && replacement[end] == '}' && number < spans.size()) {
                        best = number;
                        bestEnd = end + 1;
                    } else {
                        best = std::string_view::npos;
                    }
                }
                // A reference to a group the pattern lacks stays as text: only the dollar is
                // written here, and the following turns copy the rest.
                if (best == std::string_view::npos) {
                    out += '$';
                    continue;
                }
                const Span& g = spans[best];
                // A group that exists but took no part adds nothing.
                if (g.Matched()) out.append(input.substr(g.begin, g.Length()));
                // One short of the end, as the loop's ++i makes the last step.
                i = bestEnd - 1;
            } else {
                out += '$';
            }
        }
        copied = whole.end;
        // Replacing x* by "-" in "ab" gives "-a-b-": each empty match writes a dash, then the
        // character after it is copied, and the match at the end breaks out.
        if (whole.begin == whole.end) {
            if (whole.end >= input.size()) break;
            // Past one whole character, copied as it is.
            size_t next = whole.end + 1;
            while (next < input.size() && (static_cast<unsigned char>(input[next]) & 0xC0) == 0x80) ++next;
            out.append(input.substr(whole.end, next - whole.end));
            copied = from = next;
        } else {
            from = whole.end;
        }
    }
    // Also keeps the rest of the text unchanged when a search gave up on complexity.
    if (copied < input.size()) out.append(input.substr(copied));
    return out;
}

}  // namespace engine
