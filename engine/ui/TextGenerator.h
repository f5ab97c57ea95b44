#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/TextAnchor.h"

namespace engine {

enum class HorizontalWrapMode : int32_t { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode : int32_t { Truncate = 0, Overflow = 1 };

// Everything a layout depends on. Sizes are in generated pixels: a text's local units times its
// pixels per unit (`scaleFactor`), as the engine lays text out at the canvas's resolution.
struct TextGenerationSettings {
    float fontSize = 14;
    float lineSpacing = 1;
    TextAnchor textAnchor = TextAnchor::UpperLeft;
    bool richText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    Vector2 generationExtents;  // the rectangle's size
    Vector2 pivot{0.5f, 0.5f};  // the rectangle's pivot: positions are relative to it
    Color color = Color::White();
    float scaleFactor = 1;
};

// One entry per UTF-16 unit of the text, rich-text tag characters included (they take no room).
// `cursorPos` is the pen before the character: x its left edge, y the line's baseline. The low half
// of a surrogate pair repeats its high half's pen with width 0.
struct UICharInfo {
    Vector2 cursorPos;
    float charWidth = 0;
};

// `startCharIdx` is the UTF-16 index of the line's first character; `topY` its top edge.
struct UILineInfo {
    int32_t startCharIdx = 0;
    float height = 0;
    float topY = 0;
    float leading = 0;
};

// One drawn character box: its UTF-16 index, its box in generated pixels (zero width for spaces,
// which draw nothing but still make a quad), and its colour (a rich-text colour replaces the
// text's own).
struct TextGlyph {
    int32_t charIndex = 0;
    Rect rect;
    Color color;
};

// Lays a UTF-8 text out with the deterministic metrics of FontMetrics.h: rich-text tags (<b>, <i>,
// <size=N>, <color=#RRGGBB[AA]|name>, and their closing forms) when enabled, word wrap at spaces
// and around wide characters (a word longer than the line breaks between characters, never inside
// a surrogate pair), line spacing, alignment in the rectangle and vertical truncation of lines that
// do not fit. Characters of truncated lines are not in the results.
class TextGenerator {
public:
    void Populate(std::string_view text, const TextGenerationSettings& settings);

    const std::vector<UICharInfo>& Characters() const { return _characters; }
    const std::vector<UILineInfo>& Lines() const { return _lines; }
    const std::vector<TextGlyph>& Glyphs() const { return _glyphs; }
    int32_t CharacterCount() const { return static_cast<int32_t>(_characters.size()); }
    int32_t LineCount() const { return static_cast<int32_t>(_lines.size()); }
    // The laid-out block, relative to the pivot, in generated pixels.
    const Rect& RectExtents() const { return _extents; }

    // In generated pixels: the widest line without wrapping, and the height of every line when
    // wrapped at the settings' width.
    static float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings);
    static float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings);

private:
    std::vector<UICharInfo> _characters;
    std::vector<UILineInfo> _lines;
    std::vector<TextGlyph> _glyphs;
    Rect _extents;
    float _widestLine = 0;
    float _blockHeight = 0;
};

}  // namespace engine
