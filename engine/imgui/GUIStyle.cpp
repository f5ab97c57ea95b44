#include "engine/imgui/GUIStyle.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/assets/Texture2D.h"
#include "engine/core/Console.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Utf16.h"

namespace engine {

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

GUIStyle Named(std::string name, TextAnchor alignment, RectOffset padding) {
    GUIStyle style;
    style.name = std::move(name);
    style.alignment = alignment;
    style.normal.textColor = Color(0.9f, 0.9f, 0.9f, 1);
    style.padding = padding;
    return style;
}

// The markup tags rich text draws instead of showing; an unknown tag is shown as text.
size_t TagLength(std::string_view text) {
    static constexpr std::array<std::string_view, 8> kTags = {"<color=", "</color>", "<size=", "</size>",
                                                              "<b>",     "</b>",     "<i>",    "</i>"};
    for (std::string_view tag : kTags) {
        if (!text.starts_with(tag)) continue;
        if (tag.back() == '>') return tag.size();
        const size_t close = text.find('>');
        return close == std::string_view::npos ? 0 : close + 1;
    }
    return 0;
}

}  // namespace

const GUIStyle& GUIStyle::none() {
    static const GUIStyle style = [] {
        GUIStyle s;
        s.name = "none";
        return s;
    }();
    return style;
}

int32_t GUIStyle::EffectiveFontSize() const { return fontSize > 0 ? fontSize : GUISkin::kFontSize; }

Vector2 GUIStyle::CalcSize(std::string_view text) const {
    const float size = static_cast<float>(EffectiveFontSize());
    float widest = 0, line = 0;
    int32_t lines = 1;
    std::string shown;
    if (richText) {
        shown.reserve(text.size());
        for (size_t i = 0; i < text.size();) {
            const size_t tag = text[i] == '<' ? TagLength(text.substr(i)) : 0;
            if (tag > 0) {
                i += tag;
            } else {
                shown += text[i++];
            }
        }
        text = shown;
    }
    for (char32_t cp : utf16::DecodeUtf8(text)) {
        if (cp == U'\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
            continue;
        }
        line += FontMetrics::Advance(cp, size);
    }
    widest = std::max(widest, line);
    return {widest + static_cast<float>(padding.Horizontal()),
            FontMetrics::LineHeight(size) * static_cast<float>(lines) + static_cast<float>(padding.Vertical())};
}

GUISkin::GUISkin()
    : box(Named("box", TextAnchor::UpperCenter, {4, 4, 4, 4})),
      button(Named("button", TextAnchor::MiddleCenter, {6, 6, 3, 3})),
      label(Named("label", TextAnchor::UpperLeft, {2, 2, 2, 2})),
      window(Named("window", TextAnchor::UpperCenter, {6, 6, 20, 6})),
      toggle(Named("toggle", TextAnchor::UpperLeft, {18, 2, 2, 2})),
      textField(Named("textfield", TextAnchor::UpperLeft, {3, 3, 3, 3})),
      horizontalScrollbar(Named("horizontalscrollbar", TextAnchor::UpperLeft, {})),
      verticalScrollbar(Named("verticalscrollbar", TextAnchor::UpperLeft, {})) {
    horizontalScrollbar.fixedHeight = 15;
    verticalScrollbar.fixedWidth = 15;
}

const GUIStyle& GUISkin::GetStyle(std::string_view styleName) const {
    for (const GUIStyle* style :
         {&box, &button, &label, &window, &toggle, &textField, &horizontalScrollbar, &verticalScrollbar}) {
        if (SameIgnoringCase(style->name, styleName)) return *style;
    }
    Console::Warning("Unable to find style '" + std::string(styleName) + "' in skin '" + name + "'");
    return GUIStyle::none();
}

}  // namespace engine
