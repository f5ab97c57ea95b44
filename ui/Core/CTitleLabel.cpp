/*
 * Splits the title again whenever its text or cut changes; labels assigned afterwards need a call
 * to ProcessLabel.
 */
#include "ui/Core/CTitleLabel.h"

#include "engine/ui/Utf16.h"

void CTitleLabel::SetText(std::string value) {
    _text = std::move(value);
    ProcessLabel();
}

void CTitleLabel::SetCutNum(int32_t value) {
    _cutNum = value;
    ProcessLabel();
}

std::pair<std::string, std::string> CTitleLabel::Split(std::string_view text, int32_t cutNum) {
    std::pair<std::string, std::string> parts;
    int32_t units = 0;
    for (const char32_t cp : engine::utf16::DecodeUtf8(text)) {
        // Tested before the character's units are added: with a cut of 1, a two-unit character
        // starts at 0 and goes whole into the first part, and the next starts at 2.
        const bool first = units < cutNum;
        units += engine::utf16::UnitsOf(cp);
        engine::utf16::AppendUtf8(first ? parts.first : parts.second, cp);
    }
    return parts;
}

void CTitleLabel::ProcessLabel() {
    CLabel* first = firstLabel.Get();
    CLabel* surplus = surplusLabel.Get();
    if (!first || !surplus) return;
    if (engine::utf16::Length(_text) <= _cutNum) return;
    auto [head, rest] = Split(_text, _cutNum);
    first->SetText(head);
    surplus->SetText(rest);
}
