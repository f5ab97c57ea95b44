#pragma once

namespace engine {

// The headless engine has no font files. Every text is measured with this fixed model so that
// layouts come out the same on every machine and tests can state exact positions:
//   advance: a full font size for wide characters (CJK, kana, hangul, full-width forms, U+3000,
//            anything outside the Basic Multilingual Plane such as emoji), half a size for every
//            other printable character, nothing for control characters;
//   ascent:  1 x size above the baseline, descent 0.25 x size below it, so a line is 1.25 x size.
struct FontMetrics {
    static constexpr float kAscent = 1.0f;
    static constexpr float kDescent = 0.25f;
    static constexpr float kLineHeight = kAscent + kDescent;

    static bool IsWide(char32_t cp);
    // Spaces take room but draw nothing.
    static bool IsWhitespace(char32_t cp) { return cp == U' ' || cp == U'\t' || cp == 0x3000 || cp == 0xA0; }
    static float Advance(char32_t cp, float size);
    static float Ascent(float size) { return size * kAscent; }
    static float Descent(float size) { return size * kDescent; }
    static float LineHeight(float size) { return size * kLineHeight; }
};

}  // namespace engine
