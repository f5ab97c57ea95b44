/*
 * Gives the scripts small helpers for the clipboard, rich text and layout. Text with sprite names
 * is formatted first and unescaped second, then set on the label; plain text is set as it comes,
 * with its escapes untouched.
 */
#include "boot/Tools/CommonUtil.h"

#include "boot/Tools/ToolsChecks.h"
#include "engine/anim/Animation.h"
#include "engine/core/CompositeFormat.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/imgui/GUIUtility.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RichText.h"

namespace {

// Builds the result in one pass from left to right and never scans replaced text again: four
// backslashes with the pair-to-one rule give two, not one. `from` must not be empty, since an
// empty match would not advance `at` and the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    for (size_t found; (found = text.find(from, at)) != std::string::npos; at = found + from.size()) {
        out.append(text, at, found - at);
        out += to;
    }
    out.append(text, at, std::string::npos);
    text = std::move(out);
}

}  // namespace

void CommonUtil::CopyText(const std::string& copyText) { engine::GUIUtility::SetSystemCopyBuffer(copyText); }

void CommonUtil::SetRichTextText(engine::Transform* trans, const std::string& text) {
    if (auto* label = Need(trans)->GetGameObject()->GetComponent<engine::RichText>()) label->SetText(text);
}

void CommonUtil::SetRichTextSprite(engine::Transform* trans, const std::string& text,
                                   const std::vector<std::string>& spriteNames) {
    const std::string formatted = engine::FormatComposite(text, spriteNames);
    if (auto* label = Need(trans)->GetGameObject()->GetComponent<engine::RichText>()) {
        // Unescaping comes after formatting, so escapes inside the sprite names are converted too.
        label->SetText(ProcessEscapedCharacters(formatted));
    }
}

std::string CommonUtil::ProcessEscapedCharacters(std::string_view input) {
    std::string text(input);
    // The newline pass runs before the backslash pass: "\\n" becomes a backslash and a line feed.
    ReplaceAll(text, "\\n", "\n");
    ReplaceAll(text, "\\t", "\t");
    // Runs before the quote passes, so two backslashes and a quote become a backslash and a quote
    // here, and a lone quote in the next pass.
    ReplaceAll(text, "\\\\", "\\");
    ReplaceAll(text, "\\\"", "\"");
    ReplaceAll(text, "\\'", "'");
    return text;
}

void CommonUtil::SetLayoutElementMinHeight(engine::GameObject* go, int32_t height) {
    Need(Need(go)->GetComponent<engine::LayoutElement>())->SetMinHeight(static_cast<float>(height));
}

void CommonUtil::PlayTimeLine(engine::GameObject* go) { (void)Need(go)->GetComponent<engine::PlayableDirector>(); }
