/*
 * Keeps a text's settings and turns them into a glyph layout, preferred sizes and a mesh,
 * computing these when they are asked for. A setter that sees a real change marks vertices and
 * layout dirty, which drops the cached layout and the cached preferred sizes; the const getters
 * then fill the caches again. The generator works in canvas pixels, so sizes are multiplied by the
 * pixels per unit on the way in and divided by it on the way out.
 */
#include "engine/ui/Text.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// An equal text returns early, so setting the same string again costs one comparison and keeps the
// caches.
void Text::SetText(const std::string& text) {
    if (text == _text) return;
    _text = text;
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::SetFontSize(int32_t size) {
    if (size == _fontSize) return;
    _fontSize = size;
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::SetLineSpacing(float spacing) {
    if (spacing == _lineSpacing) return;
    _lineSpacing = spacing;
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::SetAlignment(TextAnchor alignment) {
    if (alignment == _alignment) return;
    _alignment = alignment;
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::SetSupportRichText(bool value) {
    if (value == _richText) return;
    _richText = value;
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    if (mode == _horizontalOverflow) return;
    _horizontalOverflow = mode;
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::SetVerticalOverflow(VerticalWrapMode mode) {
    if (mode == _verticalOverflow) return;
    _verticalOverflow = mode;
    SetVerticesDirty();
    SetLayoutDirty();
}

// Without a canvas the factor is 1, so pixels and the rect's units are then the same.
float Text::PixelsPerUnit() const {
    const Canvas* canvas = GetCanvas();
    return canvas ? canvas->RootCanvas()->ScaleFactor() : 1;
}

TextGenerationSettings Text::GetGenerationSettings(const Vector2& extents) const {
    return SettingsAt(extents, PixelsPerUnit());
}

TextGenerationSettings Text::SettingsAt(const Vector2& extents, float pixelsPerUnit) const {
    TextGenerationSettings s;
    s.scaleFactor = pixelsPerUnit;
    s.fontSize = static_cast<float>(_fontSize);
    s.lineSpacing = _lineSpacing;
    s.textAnchor = _alignment;
    s.richText = _richText;
    s.horizontalOverflow = _horizontalOverflow;
    s.verticalOverflow = _verticalOverflow;
    // The extents go to pixels here, while the font size stays unscaled and travels beside the
    // scale factor. A rect 100 wide at scale 2 is laid out in 200 pixels.
    s.generationExtents = extents * s.scaleFactor;
    const RectTransform* rect = GetRectTransform();
    s.pivot = rect ? rect->Pivot() : Vector2(0.5f, 0.5f);
    s.color = _color;
    return s;
}

const TextGenerator& Text::GetLayout() const { return LayoutAt(PixelsPerUnit()); }

const TextGenerator& Text::LayoutAt(float ppu) const {
    const RectTransform* rect = GetRectTransform();
    const Vector2 extents = rect ? rect->GetRect().size() : Vector2::Zero();
    // Changes to the text or its style clear the valid flag, but the rect's size and the canvas
    // scale can change without passing through a setter here, so both are compared on each call.
    if (!_layoutCache.valid || !(_layoutCache.extents.x == extents.x && _layoutCache.extents.y == extents.y) ||
        _layoutCache.pixelsPerUnit != ppu) {
        _layout.Populate(_text, SettingsAt(extents, ppu));
        _layoutCache = {true, extents, ppu};
    }
    return _layout;
}

float Text::PreferredWidth() const {
    const float ppu = PixelsPerUnit();
    if (!_preferredWidthCache.valid || _preferredWidthCache.pixelsPerUnit != ppu) {
        // Zero extents are enough because the generator measures the width with wrapping and
        // truncation off. Dividing by the scale brings the pixels back to the rect's units.
        _preferredWidth = TextGenerator::GetPreferredWidth(_text, SettingsAt(Vector2::Zero(), ppu)) / ppu;
        _preferredWidthCache = {true, {}, ppu};
    }
    return _preferredWidth;
}

float Text::PreferredHeight() const {
    const RectTransform* rect = GetRectTransform();
    // Only the width matters, as it decides where lines wrap; the height stays 0 because this
    // measurement does not truncate. That is also why the cache check below compares x alone.
    const Vector2 extents(rect ? rect->GetRect().width : 0, 0);
    const float ppu = PixelsPerUnit();
    if (!_preferredHeightCache.valid || _preferredHeightCache.extents.x != extents.x ||
        _preferredHeightCache.pixelsPerUnit != ppu) {
        _preferredHeight = TextGenerator::GetPreferredHeight(_text, SettingsAt(extents, ppu)) / ppu;
        _preferredHeightCache = {true, extents, ppu};
    }
    return _preferredHeight;
}

// The layout must be dropped together with the mesh, or the next mesh would be built from the old
// glyphs.
void Text::SetVerticesDirty() {
    _layoutCache.valid = false;
    Graphic::SetVerticesDirty();
}

// Clears the preferred sizes alone; the glyph layout is cleared by SetVerticesDirty, so a change
// of text needs both calls.
void Text::SetLayoutDirty() {
    _preferredWidthCache.valid = _preferredHeightCache.valid = false;
    Graphic::SetLayoutDirty();
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    const float ppu = PixelsPerUnit();
    const TextGenerator& layout = LayoutAt(ppu);
    const float unit = 1 / ppu;
    // Glyphs mostly share the text's colour: convert it once per run of one colour.
    Color last = layout.Glyphs().empty() ? Color() : layout.Glyphs().front().color;
    // With no glyphs this converts a default colour that goes unused; the check above keeps
    // front() off an empty list.
    Color32 color = ToColor32(last);
    for (const TextGlyph& glyph : layout.Glyphs()) {
        const Rect r(glyph.rect.x * unit, glyph.rect.y * unit, glyph.rect.width * unit, glyph.rect.height * unit);
        if (!(glyph.color.r == last.r && glyph.color.g == last.g && glyph.color.b == last.b &&
              glyph.color.a == last.a)) {
            last = glyph.color;
            color = ToColor32(last);
        }
        // Triangle indices count from the start of the whole mesh, so each quad is offset by the
        // vertices already added: the second quad starts at 4.
        const int32_t start = vh.currentVertCount();
        // Upper-left, upper-right, lower-right, lower-left: the order text mesh effects read.
        vh.AddVert({r.xMin(), r.yMax(), 0}, color, {});
        vh.AddVert({r.xMax(), r.yMax(), 0}, color, {});
        vh.AddVert({r.xMax(), r.yMin(), 0}, color, {});
        vh.AddVert({r.xMin(), r.yMin(), 0}, color, {});
        // The two triangles share the diagonal from upper-left to lower-right, and both run
        // clockwise.
        vh.AddTriangle(start, start + 1, start + 2);
        vh.AddTriangle(start + 2, start + 3, start);
    }
}

}  // namespace engine
