#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class RegexMatch;

// A regular expression compiled once, in Perl syntax on Boost.Regex: lazy quantifiers, alternatives
// tried left to right, `\d` the ASCII digits. Matching runs over the UTF-8 bytes; the script-facing
// results (RegexMatch) give indices and lengths in UTF-16 units, as the UI counts text. A search
// that passes the library's complexity limit counts as no match, and is reported once per call on
// the console: the rest of the input stays unmatched.
class Regex {
public:
    enum Options : int32_t {
        None = 0,
        // "." also matches a line break.
        Singleline = 1,
    };

    // Byte offsets of one match and its groups; a group that did not take part has begin npos.
    struct Span {
        size_t begin = std::string_view::npos;
        size_t end = std::string_view::npos;
        bool Matched() const { return begin != std::string_view::npos; }
        size_t Length() const { return Matched() ? end - begin : 0; }
    };
    using Spans = std::vector<Span>;  // [0] the whole match, then group 1, 2, ...

    // Throws std::invalid_argument for a pattern that does not compile.
    explicit Regex(std::string_view pattern, int32_t options = None);
    // Copies share the compiled form, which never changes.
    Regex(const Regex&) = default;
    Regex& operator=(const Regex&) = default;

    const std::string& Pattern() const { return _pattern; }
    // Groups after the whole match.
    size_t GroupCount() const;

    // The leftmost match starting at or after byte `from`; false when none (or too complex).
    bool Search(std::string_view input, size_t from, Spans& out) const;
    // A match that starts exactly at byte `at`.
    bool MatchAt(std::string_view input, size_t at, Spans& out) const;
    // Whether the whole of `input` matches (anchored at both ends).
    bool FullMatch(std::string_view input, Spans& out) const;

    // For scripts.
    bool IsMatch(std::string_view input) const;
    std::shared_ptr<RegexMatch> Match(const std::string& input) const;
    std::vector<std::shared_ptr<RegexMatch>> Matches(const std::string& input) const;
    // Every match replaced by `replacement`, where $n (and ${n}) is group n and $$ a dollar.
    std::string Replace(std::string_view input, std::string_view replacement) const;

private:
    friend class RegexMatch;
    struct Impl;

    std::string _pattern;
    // Held by the matches it hands out too, so a kept match outlives a dropped pattern.
    std::shared_ptr<const Impl> _impl;
};

// One group of a match, in UTF-16 units of the input.
struct RegexGroup {
    bool Success = false;
    std::string Value;
    int32_t Index = 0;
    int32_t Length = 0;
};

// A match as scripts read it: `Success`, `Value`, `Index`, `Length`, `Groups` (0 the whole match)
// and `NextMatch()`, the following match in the same input.
class RegexMatch {
public:
    bool Success() const { return _groups[0].Success; }
    const std::string& Value() const { return _groups[0].Value; }
    int32_t Index() const { return _groups[0].Index; }
    int32_t Length() const { return _groups[0].Length; }
    const std::vector<RegexGroup>& Groups() const { return _groups; }
    // A failed match after a failed one.
    std::shared_ptr<RegexMatch> NextMatch() const;

    // A failed match.
    RegexMatch() : _groups(1) {}

private:
    friend class Regex;

    // The match at or after byte `from`; indices are counted on from a known place, where
    // byte `knownByte` is UTF-16 unit `knownUnits`, which moves to the match.
    static std::shared_ptr<RegexMatch> Find(const std::shared_ptr<const Regex::Impl>& impl,
                                            const std::shared_ptr<const std::string>& input, size_t from,
                                            size_t& knownByte, int32_t& knownUnits);

    std::shared_ptr<const Regex::Impl> _regex;
    std::shared_ptr<const std::string> _input;
    std::vector<RegexGroup> _groups;
    // Where the next search starts, in bytes.
    size_t _next = 0;
};

}  // namespace engine
