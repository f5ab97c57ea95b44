#include "engine/imgui/GUIStyle.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Console.h"

namespace engine {

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

GUIStyle Named(std::string name, TextAnchor alignment) {
    GUIStyle style;
    style.name = std::move(name);
    style.alignment = alignment;
    style.normal.textColor = Color(0.9f, 0.9f, 0.9f, 1);
    return style;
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

GUISkin::GUISkin()
    : box(Named("box", TextAnchor::UpperCenter)),
      button(Named("button", TextAnchor::MiddleCenter)),
      label(Named("label", TextAnchor::UpperLeft)),
      window(Named("window", TextAnchor::UpperCenter)) {}

const GUIStyle& GUISkin::GetStyle(std::string_view styleName) const {
    for (const GUIStyle* style : {&box, &button, &label, &window}) {
        if (SameIgnoringCase(style->name, styleName)) return *style;
    }
    Console::Warning("Unable to find style '" + std::string(styleName) + "' in skin '" + name + "'");
    return GUIStyle::none();
}

}  // namespace engine
