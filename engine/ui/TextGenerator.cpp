/*
 * Lays out a text in three passes over a list with one entry per UTF-16 unit. The first decodes
 * the text and resolves rich-text tags into a size and colour for each unit, the second breaks the
 * units into lines and gives them x positions, and the third decides which lines fit, anchors the
 * block in the rect and writes out characters, lines and glyphs. The passes share working lists
 * that persist per thread, while the results go to the generator's own lists. The preferred sizes
 * come from running the same layout with its limits lifted, so measuring and drawing agree.
 */
#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/ui/FontMetrics.h"
#include "engine/ui/Utf16.h"

namespace engine {

namespace {

// One UTF-16 unit of the text as the layout sees it.
struct Unit {
    // Glyph takes room, Newline ends a line, and Tag takes no room and draws nothing. Trail is the
    // second half of a code point above 0xFFFF; it keeps list positions equal to UTF-16 indices.
    enum class Kind : uint8_t { Glyph, Tag, Newline, Trail };
    Kind kind = Kind::Glyph;
    char32_t cp = 0;
    float size = 0;
    Color color;
};

enum class TagKind { Bold, Italic, Size, Color };

// The size is already scaled to pixels. Size and colour have meaning only for the tag kind that
// sets them; bold and italic carry neither and are kept so that their closing tags can match.
struct OpenTag {
    TagKind kind;
    float size = 0;
    Color color;
};

// A tag longer than this is text, not markup.
constexpr size_t kMaxTagLength = 64;
// Lines fit when they overshoot by less than this (float noise in the sums).
constexpr float kFitSlack = 1e-3f;

bool ParseHexColor(std::string_view hex, Color& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    // Alpha starts at 255, so six digits give an opaque colour: "ff8000" becomes about (1, 0.5, 0,
    // 1).
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        const char* first = hex.data() + i * 2;
        const auto [end, error] = std::from_chars(first, first + 2, bytes[i], 16);
        // The parser stops at the first character that is no hex digit, so "1g" would pass as 1
        // without the check on the end. On failure the caller's colour is left as it was.
        if (error != std::errc() || end != first + 2) return false;
    }
    out = Color(bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f);
    return true;
}

// Takes "#" with six or eight hex digits, or one of the names below, matched exactly and in lower
// case.
bool ParseColor(std::string_view value, Color& out) {
    if (!value.empty() && value.front() == '#') return ParseHexColor(value.substr(1), out);
    struct Named {
        std::string_view name;
        std::string_view hex;
    };
    static constexpr Named kNames[] = {
        {"aqua", "00ffffff"},      {"black", "000000ff"},  {"blue", "0000ffff"},   {"brown", "a52a2aff"},
        {"cyan", "00ffffff"},      {"darkblue", "0000a0ff"}, {"fuchsia", "ff00ffff"}, {"green", "008000ff"},
        {"grey", "808080ff"},      {"lightblue", "add8e6ff"}, {"lime", "00ff00ff"},  {"magenta", "ff00ffff"},
        {"maroon", "800000ff"},    {"navy", "000080ff"},   {"olive", "808000ff"},  {"orange", "ffa500ff"},
        {"purple", "800080ff"},    {"red", "ff0000ff"},    {"silver", "c0c0c0ff"}, {"teal", "008080ff"},
        {"white", "ffffffff"},     {"yellow", "ffff00ff"},
    };
    for (const Named& n : kNames) {
        if (n.name == value) return ParseHexColor(n.hex, out);
    }
    return false;
}

// Reads the tag starting at cps[at] ('<'); on success `length` is its code point count.
bool ReadTag(const std::vector<char32_t>& cps, size_t at, std::string& body, size_t& length) {
    body.clear();
    // The closing '>' may stand at most 64 code points after the '<'; the limit also keeps a stray
    // '<' from scanning the whole text.
    for (size_t i = at + 1; i < cps.size() && i - at <= kMaxTagLength; ++i) {
        if (cps[i] == U'>') {
            length = i - at + 1;
            // An empty "<>" is refused, which lets ApplyTag read the first character of the body
            // without checking.
            return !body.empty();
        }
        // Stopping at non-ASCII makes the narrowing to char below lossless. Stopping at another
        // '<' leaves the first one as text and gives the second its own try as a tag.
        if (cps[i] >= 0x80 || cps[i] == U'<') return false;
        body += static_cast<char>(cps[i]);
    }
    return false;
}

// A line as the breaking pass finds it: units [start, end).
struct Line {
    size_t start = 0, end = 0;
    float width = 0;  // to the right edge of the last visible glyph
    float size = 0;   // largest font size on the line
};

// The working lists of one layout. Layouts run one at a time per thread, so each thread keeps one
// set and a layout allocates nothing once they have grown.
struct Scratch {
    std::vector<char32_t> cps;
    std::vector<OpenTag> open;
    std::string body;
    std::vector<Unit> units;
    std::vector<float> x, w;
    std::vector<Line> lines;
};

// One layout of one text. The constructor clears the shared lists and tokenizes, then Run breaks
// and places the lines. Run is for a single call, since breaking appends to a line list that only
// the constructor empties. The settings and scratch are held by reference and must outlive the
// object.
class Layout {
public:
    Layout(std::string_view text, const TextGenerationSettings& s, Scratch& scratch)
        : _s(s), _scratch(scratch), _units(scratch.units), _x(scratch.x), _w(scratch.w), _lines(scratch.lines) {
        _units.clear();
        _lines.clear();
        Tokenize(text);
    }

    void Run(std::vector<UICharInfo>& characters, std::vector<UILineInfo>& lines, std::vector<TextGlyph>& glyphs,
             Rect& extents, float& widest, float& blockHeight) {
        BreakLines();
        Place(characters, lines, glyphs, extents, widest, blockHeight);
    }

private:
    float Scaled(float size) const { return size * _s.scaleFactor; }

    void Tokenize(std::string_view text) {
        std::vector<char32_t>& cps = _scratch.cps;
        utf16::DecodeUtf8(text, cps);
        std::vector<OpenTag>& open = _scratch.open;
        open.clear();
        const float baseSize = Scaled(_s.fontSize);
        // The innermost open size and colour, found again only when a tag changes them.
        float size = baseSize;
        Color color = _s.color;
        // Walks from the innermost open tag outwards and stops once both a size and a colour are
        // found; whatever no open tag sets falls back to the settings.
        auto restyle = [&] {
            size = baseSize;
            color = _s.color;
            bool sized = false, coloured = false;
            for (auto it = open.rbegin(); it != open.rend() && !(sized && coloured); ++it) {
                if (it->kind == TagKind::Size && !sized) size = it->size, sized = true;
                if (it->kind == TagKind::Color && !coloured) color = it->color, coloured = true;
            }
        };
        // A code point makes at most two units, so this covers the worst case and the list does
        // not grow while it is filled.
        _units.reserve(cps.size() * 2);
        std::string& body = _scratch.body;
        for (size_t i = 0; i < cps.size(); ++i) {
            const char32_t cp = cps[i];
            size_t length = 0;
            // The tests run in order, and ApplyTag changes the open list only when it accepts the
            // tag. If any test fails, the '<' becomes an ordinary glyph and the characters after
            // it are read one by one.
            if (_s.richText && cp == U'<' && ReadTag(cps, i, body, length) && ApplyTag(body, open)) {
                restyle();  // the tag's own characters take the style it leaves
                for (size_t k = 0; k < length; ++k) {
                    for (int32_t u = 0; u < utf16::UnitsOf(cps[i + k]); ++u) {
                        Push(Unit::Kind::Tag, cps[i + k], size, color);
                    }
                }
                // The loop's own increment steps over the tag's last character.
                i += length - 1;
                continue;
            }
            Unit::Kind kind = Unit::Kind::Glyph;
            if (cp == U'\n') {
                kind = Unit::Kind::Newline;
            } else if (cp < 0x20) {
                kind = Unit::Kind::Tag;  // other control characters take no room and draw nothing
            }
            Push(kind, cp, size, color);
            if (cp > 0xFFFF) Push(Unit::Kind::Trail, cp, size, color);
        }
    }

    // Written in place: a unit built aside and copied in stalls on its partly written bytes.
    void Push(Unit::Kind kind, char32_t cp, float size, const Color& color) {
        Unit& u = _units.emplace_back();
        u.kind = kind;
        u.cp = cp;
        u.size = size;
        u.color = color;
    }

    // Opening tags push, a closing tag pops only its own kind from the top; anything else is text.
    bool ApplyTag(const std::string& body, std::vector<OpenTag>& open) const {
        if (body.front() == '/') {
            const std::string_view name = std::string_view(body).substr(1);
            TagKind kind;
            if (name == "b") {
                kind = TagKind::Bold;
            } else if (name == "i") {
                kind = TagKind::Italic;
            } else if (name == "size") {
                kind = TagKind::Size;
            } else if (name == "color") {
                kind = TagKind::Color;
            } else {
                return false;
            }
            // Tags must close in reverse order: in "<b><i>x</b>" the italic tag is on top, so
            // "</b>" is shown as text.
            if (open.empty() || open.back().kind != kind) return false;
            open.pop_back();
            return true;
        }
        if (body == "b" || body == "i") {
            open.push_back({body == "b" ? TagKind::Bold : TagKind::Italic, 0, Color()});
            return true;
        }
        const size_t eq = body.find('=');
        if (eq == std::string::npos) return false;
        const std::string_view name = std::string_view(body).substr(0, eq);
        const std::string_view value = std::string_view(body).substr(eq + 1);
        if (name == "size") {
            int32_t n = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
            // The whole value must be a positive integer, so "12px", "0" and "-3" leave the tag as
            // text.
            if (error != std::errc() || end != value.data() + value.size() || n <= 0) return false;
            open.push_back({TagKind::Size, Scaled(static_cast<float>(n)), Color()});
            return true;
        }
        if (name == "color") {
            Color c;
            if (!ParseColor(value, c)) return false;
            open.push_back({TagKind::Color, 0, c});
            return true;
        }
        return false;
    }

    // Fills lines greedily and steps back to the last break when a glyph does not fit. With a
    // limit of 50 and 10 per character, "abc defg" puts "d" at 40, finds that "e" would end at 60,
    // ends the line after the space at unit 4 and lays "defg" out again from 0.
    void BreakLines() {
        const size_t n = _units.size();
        _x.assign(n, 0);
        _w.assign(n, 0);
        const bool wrap = _s.horizontalOverflow == HorizontalWrapMode::Wrap;
        const float limit = _s.generationExtents.x;
        size_t lineStart = 0;
        size_t breakAt = 0;  // first unit of the next line when the line breaks at its last opportunity
        float pen = 0;
        bool placed = false;  // the line holds a glyph already
        auto endLine = [&](size_t end) {
            _lines.push_back({lineStart, end});
            lineStart = breakAt = end;
            pen = 0;
            placed = false;
        };
        for (size_t i = 0; i < n;) {
            const Unit& u = _units[i];
            if (u.kind == Unit::Kind::Tag || u.kind == Unit::Kind::Trail) {
                // Units without width still record the pen, so a character index inside a tag maps
                // to a place on the line.
                _x[i] = pen;
                ++i;
                continue;
            }
            if (u.kind == Unit::Kind::Newline) {
                _x[i] = pen;
                // The newline belongs to the line it ends, so the next line starts at the unit
                // after it.
                endLine(i + 1);
                ++i;
                continue;
            }
            const float advance = FontMetrics::Advance(u.cp, u.size);
            const bool space = FontMetrics::IsWhitespace(u.cp);
            const bool wide = FontMetrics::IsWide(u.cp) && !space;
            // Spaces do not trigger a break and may hang past the limit. Requiring a glyph already
            // on the line gives each line at least one, so a limit narrower than a character
            // cannot loop forever.
            if (wrap && !space && placed && pen + advance > limit + kFitSlack) {
                if (breakAt > lineStart && breakAt <= i) {
                    const size_t at = breakAt;
                    endLine(at);
                    i = at;  // what followed the break is laid out again on the new line
                } else {
                    // The line has no break opportunity, so a long word is cut just before the
                    // glyph that does not fit.
                    endLine(i);
                }
                continue;
            }
            if (wide && i > lineStart) breakAt = i;
            _x[i] = pen;
            _w[i] = advance;
            pen += advance;
            placed = true;
            size_t next = i + 1;
            // The second half shares the first half's position with no width, and skipping it here
            // keeps a line break from splitting the pair.
            if (next < n && _units[next].kind == Unit::Kind::Trail) _x[next] = _x[i], ++next;
            // A line may break after a space, or after a wide character, which needs no space
            // beside it.
            if (space || wide) breakAt = next;
            i = next;
        }
        // Text ending in a newline gets an empty last line: "a\n" makes the lines [0, 2) and [2,
        // 2). Empty text makes none.
        if (n > 0) _lines.push_back({lineStart, n});
        for (Line& line : _lines) {
            float size = 0, width = 0;  // in locals: the loop does not wait on its own stores
            for (size_t i = line.start; i < line.end; ++i) {
                const Unit& u = _units[i];
                if (u.kind != Unit::Kind::Glyph) continue;
                size = std::max(size, u.size);
                // Spaces at the end do not widen the line, so centred and right-aligned text lines
                // up by its visible glyphs.
                if (!FontMetrics::IsWhitespace(u.cp)) width = std::max(width, _x[i] + _w[i]);
            }
            // A line without glyphs still needs a height. It takes the size in force at its first
            // unit, such as its newline, or the base size when it starts at the end of the text.
            line.size = size == 0 ? (line.start < n ? _units[line.start].size : Scaled(_s.fontSize)) : size;
            line.width = width;
        }
    }

    void Place(std::vector<UICharInfo>& characters, std::vector<UILineInfo>& lines, std::vector<TextGlyph>& glyphs,
               Rect& extents, float& widest, float& blockHeight) {
        const float width = _s.generationExtents.x;
        const float height = _s.generationExtents.y;
        const float spacing = _s.lineSpacing;
        // Which lines fit, and the block they make.
        size_t kept = 0;
        float offset = 0;
        blockHeight = 0;
        widest = 0;
        for (const Line& line : _lines) {
            const float h = FontMetrics::LineHeight(line.size);
            // The first line that does not fit ends the loop, so the kept lines are an unbroken
            // run from the top, and the widest line is sought among those alone.
            if (_s.verticalOverflow == VerticalWrapMode::Truncate && offset + h > height + kFitSlack) break;
            blockHeight = offset + h;
            offset += h * spacing;
            widest = std::max(widest, line.width);
            ++kept;
        }
        // The origin is the pivot: a width of 200 with a pivot of 0.5 runs from -100 to 100.
        const Rect rect(-_s.pivot.x * width, -_s.pivot.y * height, width, height);
        // The anchor's value counts through rows of three: 5 gives column 2 and row 1, the right
        // edge at middle height.
        const int column = static_cast<int>(_s.textAnchor) % 3;
        const int row = static_cast<int>(_s.textAnchor) / 3;
        // Y points up, so the top is found by adding the block's height to the bottom edge. In the
        // middle row, a block of 40 in a height of 100 starts 70 above the bottom, leaving 30 on
        // either side.
        const float top = row == 0 ? rect.yMax() : row == 1 ? rect.yMin() + (height + blockHeight) / 2 : rect.yMin() + blockHeight;

        float lineTop = top;
        // The edges start swapped, so that the first line's own edges replace them.
        float left = rect.xMax();
        float right = rect.xMin();
        for (size_t l = 0; l < kept; ++l) {
            const Line& line = _lines[l];
            const float h = FontMetrics::LineHeight(line.size);
            const float x0 = column == 0 ? rect.xMin() : column == 1 ? rect.xMin() + (width - line.width) / 2 : rect.xMax() - line.width;
            // The baseline follows the largest size on the line, so glyphs of mixed sizes stand on
            // one baseline.
            const float baseline = lineTop - FontMetrics::Ascent(line.size);
            lines.push_back({static_cast<int32_t>(line.start), h, lineTop, 0});
            left = std::min(left, x0);
            right = std::max(right, x0 + line.width);
            for (size_t i = line.start; i < line.end; ++i) {
                const Unit& u = _units[i];
                // Tags, newlines and second halves get an entry too, which keeps this list indexed
                // by UTF-16 unit up to the last kept line.
                characters.push_back({{x0 + _x[i], baseline}, _w[i]});
                if (u.kind != Unit::Kind::Glyph) continue;
                // A space keeps its advance in the character list but gets a quad of zero width.
                const float drawn = FontMetrics::IsWhitespace(u.cp) ? 0 : _w[i];
                glyphs.push_back({static_cast<int32_t>(i),
                                  Rect(x0 + _x[i], baseline - FontMetrics::Descent(u.size), drawn,
                                       FontMetrics::LineHeight(u.size)),
                                  u.color});
            }
            lineTop -= h * spacing;
        }
        // With no line kept, the extents are an empty rect at the anchored top, as the swapped
        // edges would give a negative width.
        extents = kept == 0 ? Rect(rect.x, top, 0, 0) : Rect(left, top - blockHeight, right - left, blockHeight);
    }

    const TextGenerationSettings& _s;
    Scratch& _scratch;
    std::vector<Unit>& _units;
    std::vector<float>& _x;
    std::vector<float>& _w;
    std::vector<Line>& _lines;
};

}  // namespace

// Clearing the lists keeps their memory, so filling the same generator again seldom allocates. The
// extents, widest line and block height need no reset, because placing the lines overwrites them.
void TextGenerator::Populate(std::string_view text, const TextGenerationSettings& settings) {
    _characters.clear();
    _lines.clear();
    _glyphs.clear();
    thread_local Scratch scratch;
    Layout(text, settings, scratch).Run(_characters, _lines, _glyphs, _extents, _widestLine, _blockHeight);
}

float TextGenerator::GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) {
    TextGenerationSettings s = settings;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    // Truncation must be off as well: lines dropped for want of height would not count towards the
    // widest, and Text passes a height of 0 here.
    s.verticalOverflow = VerticalWrapMode::Overflow;
    TextGenerator g;
    g.Populate(text, s);
    return g._widestLine;
}

float TextGenerator::GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings) {
    // The horizontal mode stays as given, so lines wrap at the width in the extents and the
    // wrapped lines add to the height.
    TextGenerationSettings s = settings;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    TextGenerator g;
    g.Populate(text, s);
    return g._blockHeight;
}

}  // namespace engine
