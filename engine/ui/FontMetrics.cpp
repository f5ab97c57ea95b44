/*
 * Sorts code points by fixed ranges into full, half and zero advances; no font is consulted.
 */
#include "engine/ui/FontMetrics.h"

namespace engine {

bool FontMetrics::IsWide(char32_t cp) {
    if (cp >= 0x10000) return true;
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6);
}

float FontMetrics::Advance(char32_t cp, float size) {
    // Tab and newline lie below 0x20, so they advance nothing.
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return 0;
    return IsWide(cp) ? size : size * 0.5f;
}

}  // namespace engine
