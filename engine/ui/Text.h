#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextGenerator.h"

namespace engine {

// A UTF-8 text laid out in the rect with the engine's fixed font metrics (FontMetrics.h). The
// layout is made at the canvas's resolution: sizes times `PixelsPerUnit()`, the root canvas's
// scale factor. `GetLayout()` gives its results in those pixels (divide by PixelsPerUnit for the
// rect's units); the mesh has one quad per character of the laid-out lines, spaces included as
// zero-width quads, rich-text tags and line breaks excluded. Character indices are UTF-16 units.
class Text : public MaskableGraphic, public ILayoutElement {
public:
    Text() = default;

    // The text as set; a derived label may lay out another (see `_text`).
    virtual const std::string& GetText() const { return _text; }
    // Marks vertices and layout when the text differs.
    virtual void SetText(const std::string& text);
    int32_t FontSize() const { return _fontSize; }
    void SetFontSize(int32_t size);
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment);
    bool SupportRichText() const { return _richText; }
    void SetSupportRichText(bool value);
    HorizontalWrapMode HorizontalOverflow() const { return _horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode VerticalOverflow() const { return _verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode mode);

    float PixelsPerUnit() const;
    TextGenerationSettings GetGenerationSettings(const Vector2& extents) const;
    // The layout for the current rect, made again when anything it depends on changed.
    const TextGenerator& GetLayout() const;

    // In the rect's units: the widest line without wrapping; every line wrapped at the rect's width.
    float PreferredWidth() const override;
    float PreferredHeight() const override;
    float MinWidth() const override { return 0; }
    float MinHeight() const override { return 0; }

    void SetVerticesDirty() override;
    void SetLayoutDirty() override;

protected:
    // For derived texts with other defaults.
    Text(int32_t fontSize, VerticalWrapMode verticalOverflow)
        : _fontSize(fontSize), _verticalOverflow(verticalOverflow) {}

    void OnPopulateMesh(VertexHelper& vh) override;

    // Derived labels that build the displayed text themselves write it here, then mark the
    // vertices and layout dirty.
    std::string _text;

private:
    // With the pixels per unit already found: finding them walks up to the canvas.
    TextGenerationSettings SettingsAt(const Vector2& extents, float pixelsPerUnit) const;
    const TextGenerator& LayoutAt(float pixelsPerUnit) const;

    int32_t _fontSize = 14;
    float _lineSpacing = 1;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _richText = true;
    HorizontalWrapMode _horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode _verticalOverflow = VerticalWrapMode::Truncate;

    struct Cache {
        bool valid = false;
        Vector2 extents;
        float pixelsPerUnit = 0;
    };
    mutable TextGenerator _layout;
    mutable Cache _layoutCache;
    mutable Cache _preferredWidthCache, _preferredHeightCache;
    mutable float _preferredWidth = 0, _preferredHeight = 0;
};

}  // namespace engine
