#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/Text.h"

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
class RichText : public Text {
public:
    RichText() : Text(36, VerticalWrapMode::Overflow) {}

    // The markup as set; the layout has it without its link tags.
    const std::string& GetText() const override { return _markup; }
    void SetText(const std::string& text) override;
    bool EnableWordWrapping() const { return HorizontalOverflow() == HorizontalWrapMode::Wrap; }
    void SetEnableWordWrapping(bool value) {
        SetHorizontalOverflow(value ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow);
    }

    // The markup without its link tags: what the layout lays out.
    const std::string& DisplayedText() const { return _text; }
    const std::vector<RichTextLinkInfo>& LinkInfo() const { return _links; }

    // The index in LinkInfo() of the link under the screen point (seen through `camera`, null for
    // an overlay canvas), or -1. On each line a link reaches it covers the box from its first
    // drawn character's left edge to its last one's right edge, over the line's height; left and
    // bottom edges are inside, right and top ones outside, so neighbouring boxes never both hit.
    int32_t FindIntersectingLink(const Vector2& screenPoint, const Camera* camera) const;

private:
    void ParseLinks();

    std::string _markup;
    std::vector<RichTextLinkInfo> _links;
};

}  // namespace engine
