#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/TextAnchor.h"
#include "engine/ui/Graphic.h"
#include "ui/Core/CArtFont.h"

struct FontScriptTypes;

// Draws a string as one textured quad per character from an art font. The block is placed in the
// rect by `Align`; `Space` widens each advance and `Gradient` shifts the i-th quad by i times
// itself (a stagger that never builds up in the pen).
class CArtLabel : public engine::MaskableGraphic {
public:
    CArtFont* Font() const { return _font.Get(); }
    // Another font marks the whole graphic.
    void SetFont(CArtFont* value);
    const engine::Vector2& Gradient() const { return _gradient; }
    void SetGradient(const engine::Vector2& value);
    float Space() const { return _space; }
    // Changes under 0.01 are ignored.
    void SetSpace(float value);
    engine::TextAnchor Align() const { return _textAnchor; }
    // Stored only: the next rebuild places the block.
    void SetAlign(engine::TextAnchor value) { _textAnchor = value; }
    bool AutoResize() const { return _autoResize; }
    // Turning it on resizes the rect to the text.
    void SetAutoResize(bool value);
    const std::string& Text() const { return _text; }
    // A new text resizes the rect to its layout, whatever AutoResize says.
    void SetText(const std::string& value);

    float Width() const;
    void SetWidth(float value);
    float Height() const;
    void SetHeight(float value);
    engine::Vector2 Size() const;
    void SetSize(const engine::Vector2& value);

    // The font's atlas texture, the white texture without a font; null (logged) while the font
    // has no atlas.
    engine::Texture* MainTexture() const override;

    // Zero without a font; an empty text measures (-(Space + Gradient.x), -Gradient.y).
    virtual engine::Vector2 CalcTextLayoutSize();
    // The bottom-left corner of a block of that size in the rect's local space.
    virtual engine::Vector2 CalcBeginPosition(const engine::Vector2& layoutSize) const;

protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;
    // The quad of character `index` at the pen, which then advances.
    virtual void AddVertex(engine::VertexHelper& vh, const CArtLabelLayoutData& data, int32_t index,
                           engine::Vector2& pen, engine::Color32 color);

private:
    friend struct FontScriptTypes;

    // The layout of every character into `_layouts`, and the size they make.
    engine::Vector2 MeasureInto();
    void ResizeToLayout();

    engine::Vector2 _gradient;
    engine::Ref<CArtFont> _font;
    float _space = 0;
    engine::TextAnchor _textAnchor = engine::TextAnchor::MiddleCenter;
    std::string _text;
    bool _autoResize = true;
    // The text in UTF-16, as fonts look characters up.
    std::u16string _text16;
    std::vector<CArtLabelLayoutData> _layouts;
};
