#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextGenerator.h"

namespace engine {

// A link of a rich text's markup, <link="id">text</link>. Indices are UTF-16 units of the
// displayed text (the markup without its link tags).
struct RichTextLinkInfo {
    std::string linkId;
    std::string linkText;  // the markup between the tags, as written
    int32_t linkTextfirstCharacterIndex = 0;
    int32_t linkTextLength = 0;
};

// The text package's text: a graphic of its own, apart from the UI layer's Text, whose markup adds
// links to the rich-text tags of TextGenerator. A link opens with <link="id">, <link='id'> or
// <link=id> and closes with </link>; a link opened inside another closes that one, one left open
// runs to the end, and a stray </link> is text. Laid out with TextGenerator in generated pixels
// (sizes times the root canvas's scale factor), overflowing vertically, wrapping at the rect's
// width unless word wrapping is off.
class RichText : public MaskableGraphic {
public:
    const std::string& GetText() const { return _text; }
    void SetText(const std::string& text);
    int32_t FontSize() const { return _fontSize; }
    void SetFontSize(int32_t size);
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment);
    bool EnableWordWrapping() const { return _wordWrapping; }
    void SetEnableWordWrapping(bool value);

    // The markup without its link tags: what the layout lays out.
    const std::string& DisplayedText() const { return _displayed; }
    const std::vector<RichTextLinkInfo>& LinkInfo() const { return _links; }

    float PixelsPerUnit() const;
    // The layout for the current rect, made again when anything it depends on changed.
    const TextGenerator& GetLayout() const;

    // The index in LinkInfo() of the link under the screen point (seen through `camera`, null for
    // an overlay canvas), or -1. On each line a link reaches it covers the box from its first
    // drawn character's left edge to its last one's right edge, over the line's height; left and
    // bottom edges are inside, right and top ones outside, so neighbouring boxes never both hit.
    int32_t FindIntersectingLink(const Vector2& screenPoint, const Camera* camera) const;

    void SetVerticesDirty() override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    void ParseLinks();

    std::string _text;
    std::string _displayed;
    std::vector<RichTextLinkInfo> _links;
    int32_t _fontSize = 36;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _wordWrapping = true;

    struct Cache {
        bool valid = false;
        Vector2 extents;
        float pixelsPerUnit = 0;
    };
    mutable TextGenerator _layout;
    mutable Cache _cache;
};

}  // namespace engine
