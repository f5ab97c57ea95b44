/*
 * Lays a UTF-8 string out as one row of art-font quads and sizes the rect to fit it. SetText
 * converts the string, marks the mesh and resizes through CalcTextLayoutSize; the later
 * OnPopulateMesh measures again, asks CalcBeginPosition for the corner and moves a pen through
 * AddVertex. Both paths refill `_layouts` in MeasureInto, so nothing carries over from one measure
 * to the next.
 */
#include "ui/Core/CArtLabel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Console.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Utf16.h"
#include "ui/Util/RectSize.h"

namespace {

// Left, centre, right and bottom, middle, top as 0, 0.5, 1.
engine::Vector2 AnchorPivot(engine::TextAnchor anchor) {
    const auto value = static_cast<int32_t>(anchor);
    // Values run in rows of three: 4 gives x = (4 % 3) * 0.5 = 0.5 and y = 1 - (4 / 3) * 0.5 =
    // 0.5, while 6 gives (0, 0). The integer division picks the row, so it must happen before the
    // cast.
    const float x = static_cast<float>(value % 3) * 0.5f;
    const float y = 1 - static_cast<float>(value / 3) * 0.5f;
    return {x, y};
}

}  // namespace

void CArtLabel::SetFont(CArtFont* value) {
    if (_font.Get() == value) return;
    _font = value;
    SetAllDirty();
}

void CArtLabel::SetGradient(const engine::Vector2& value) {
    const engine::Vector2 d = value - _gradient;
    if (d.x * d.x + d.y * d.y < 1e-10f) return;
    _gradient = value;
    SetVerticesDirty();
}

void CArtLabel::SetSpace(float value) {
    // Compared with the stored value, so small steps add up: from 0, 0.005 is dropped but 0.015 is
    // then taken.
    if (std::fabs(value - _space) <= 0.01f) return;
    _space = value;
    SetVerticesDirty();
}

void CArtLabel::SetAutoResize(bool value) {
    if (value == _autoResize) return;
    _autoResize = value;
    if (value) ResizeToLayout();
}

void CArtLabel::SetText(const std::string& value) {
    if (value == _text) return;
    _text = value;
    // Must come before ResizeToLayout, which measures `_text16` and not `_text`.
    _text16 = engine::utf16::FromUtf8(value);
    SetVerticesDirty();
    ResizeToLayout();
}

float CArtLabel::Width() const { return Size().x; }
void CArtLabel::SetWidth(float value) { SetSize({value, Height()}); }
float CArtLabel::Height() const { return Size().y; }
void CArtLabel::SetHeight(float value) { SetSize({Width(), value}); }

engine::Vector2 CArtLabel::Size() const {
    const engine::RectTransform* rect = GetRectTransform();
    return rect ? VeskUI::RectSize(*rect) : engine::Vector2();
}

void CArtLabel::SetSize(const engine::Vector2& value) {
    if (engine::RectTransform* rect = GetRectTransform()) VeskUI::SetRectSize(*rect, value);
}

void CArtLabel::ResizeToLayout() { SetSize(CalcTextLayoutSize()); }

engine::Texture* CArtLabel::MainTexture() const {
    const CArtFont* font = _font.Get();
    if (!font) return WhiteTexture();
    try {
        return font->MainTexture();
    } catch (const MissingFieldError& e) {
        engine::Console::Error(Name() + ": " + e.what());
        return nullptr;
    }
}

engine::Vector2 CArtLabel::CalcTextLayoutSize() { return MeasureInto(); }

engine::Vector2 CArtLabel::MeasureInto() {
    _layouts.clear();
    CArtFont* font = _font.Get();
    if (!font) return {};
    // Each character adds one step and the surplus one comes off at the end. Two characters of 20
    // by 10 with Space 1 and Gradient (2, 2) give width 23 + 23 - 3 = 43, and height 12, then 14,
    // less 2 = 12.
    const float step = _space + _gradient.x;
    float width = 0, height = 0;
    const auto n = static_cast<int32_t>(_text16.size());
    for (int32_t i = 0; i < n; ++i) {
        const CArtLabelLayoutData& d = _layouts.emplace_back(font->GetLayoutData(_text16[i], i, _text16));
        width += d.Size.x + step;
        height = _gradient.y + std::max(d.Size.y, height);
    }
    return {width - step, height - _gradient.y};
}

engine::Vector2 CArtLabel::CalcBeginPosition(const engine::Vector2& layoutSize) const {
    const engine::Vector2 p = AnchorPivot(_textAnchor);
    const engine::Vector2 r = Size();
    const engine::RectTransform* rect = GetRectTransform();
    const engine::Vector2 q = rect ? rect->Pivot() : engine::Vector2(0.5f, 0.5f);
    // The free room times the anchor, from the rect's corner at -size * pivot. Width 100, text 40,
    // both factors 0.5: 0.5 * 60 - 50 = -20. Text wider than the rect makes the room negative and,
    // centred, spills evenly over both sides.
    return {p.x * (r.x - layoutSize.x) - r.x * q.x, p.y * (r.y - layoutSize.y) - r.y * q.y};
}

void CArtLabel::OnPopulateMesh(engine::VertexHelper& vh) {
    vh.Clear();
    if (!_font) return;
    const engine::Vector2 size = MeasureInto();
    engine::Vector2 pen = CalcBeginPosition(size);
    const engine::Color32 color = engine::ToColor32(GetColor());
    const auto n = static_cast<int32_t>(_layouts.size());
    for (int32_t i = 0; i < n; ++i) AddVertex(vh, _layouts[static_cast<size_t>(i)], i, pen, color);
}

void CArtLabel::AddVertex(engine::VertexHelper& vh, const CArtLabelLayoutData& d, int32_t index, engine::Vector2& pen,
                          engine::Color32 color) {
    const auto i = static_cast<float>(index);
    const float x = pen.x + d.Offset.x + _gradient.x * i;
    const float y = pen.y + d.Offset.y + _gradient.y * i;
    const float w = d.SpriteSize.x, h = d.SpriteSize.y;
    // Read before the four vertices go in, so the triangle indices point at this quad whatever the
    // mesh already holds.
    const int32_t base = vh.currentVertCount();
    vh.AddVert({x, y, 0}, color, {d.UV.x, d.UV.y, 0, 0});
    vh.AddVert({x, y + h, 0}, color, {d.UV.x, d.UV.w, 0, 0});
    vh.AddVert({x + w, y + h, 0}, color, {d.UV.z, d.UV.w, 0, 0});
    vh.AddVert({x + w, y, 0}, color, {d.UV.z, d.UV.y, 0, 0});
    vh.AddTriangle(base, base + 2, base + 1);
    vh.AddTriangle(base + 2, base + 3, base);
    pen.x += d.Size.x + _space;
}
