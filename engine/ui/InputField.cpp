/*
 * Keeps an edited string within its content rule and length limit and tells listeners when it
 * changes. Set text is rebuilt through Validated and typed text is appended in place, but both go
 * through TryAppend, so the rules sit in one place. Focus is a single flag: clicking, selecting
 * and submitting set it through ActivateInputField, while deselecting, disabling and submitting
 * again clear it through DeactivateInputField, which fires the end-edit event.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/ui/Utf16.h"

namespace engine {

namespace {

bool IsControl(char32_t cp) { return cp < 0x20 || cp == 0x7F; }

}  // namespace

bool InputField::TryAppend(std::string& text, int32_t& units, char32_t cp) const {
    if (IsControl(cp)) return false;
    if (_contentType == ContentType::IntegerNumber) {
        // Text only grows at its end, so a '-' is allowed only into an empty text.
        const bool digit = cp >= '0' && cp <= '9';
        if (!digit && !(cp == '-' && text.empty())) return false;
    }
    const int32_t width = utf16::UnitsOf(cp);
    // With a limit of 3 and 2 units held, a code point that needs a surrogate pair (width 2) is
    // refused, while a one-unit character after it still fits.
    if (_characterLimit > 0 && units + width > _characterLimit) return false;
    utf16::AppendUtf8(text, cp);
    units += width;
    return true;
}

std::string InputField::Validated(std::string_view text) const {
    std::string out;
    out.reserve(text.size());
    int32_t units = 0;
    // A refused code point is skipped and the loop goes on: as an integer, "-1a-2" becomes "-12".
    for (char32_t cp : utf16::DecodeUtf8(text)) TryAppend(out, units, cp);
    return out;
}

void InputField::Set(std::string_view text, bool notify) {
    std::string next = Validated(text);
    // Compared after filtering, so input that differs only by refused characters does not notify.
    if (next == _text) return;
    _text = std::move(next);
    UpdateLabel();
    if (notify) _onValueChanged.Invoke(_text);
}

void InputField::SetCharacterLimit(int32_t limit) {
    _characterLimit = std::max(0, limit);
    // The view into _text stays valid while it is filtered, because Validated builds a separate
    // string before _text is replaced.
    SetText(_text);
}

void InputField::SetContentType(ContentType type) {
    _contentType = type;
    SetText(_text);
}

void InputField::SetTextComponent(Text* text) {
    _textComponent = text;
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    _placeholder = placeholder;
    UpdateLabel();
}

void InputField::UpdateLabel() {
    if (Text* label = _textComponent.Get()) label->SetText(_text);
    if (Graphic* placeholder = _placeholder.Get()) placeholder->SetEnabled(_text.empty());
}

void InputField::ProcessTextInput(std::string_view typed) {
    if (!_focused || !IsActive() || !IsInteractable()) return;
    int32_t units = utf16::Length(_text);
    for (char32_t cp : utf16::DecodeUtf8(typed)) {
        // A listener may have changed the text or ended the editing.
        if (!_focused) return;
        if (!TryAppend(_text, units, cp)) continue;
        UpdateLabel();
        _onValueChanged.Invoke(_text);
        // Recounted because a listener may have replaced the text, which would leave the running
        // count stale.
        units = utf16::Length(_text);
    }
}

void InputField::OnTextInput(const std::string& text) {
    std::string_view rest = text;
    while (!rest.empty()) {
        const size_t back = rest.find('\b');
        // "ab\bc" sends "ab", deletes the b, then sends "c". Without a '\b' left, substr takes the
        // whole rest.
        ProcessTextInput(rest.substr(0, back));
        if (back == std::string_view::npos) return;
        rest.remove_prefix(back + 1);
        if (!_focused || !IsActive() || !IsInteractable() || _text.empty()) continue;
        // Back over UTF-8 continuation bytes to the start of the last code point.
        size_t cut = _text.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(_text[cut]) & 0xC0) == 0x80) --cut;
        _text.erase(cut);
        UpdateLabel();
        _onValueChanged.Invoke(_text);
    }
}

void InputField::ActivateInputField() {
    if (_focused || !IsActive() || !IsInteractable()) return;
    // Set before Select(): OnSelect calls this method too, and with the flag up such a call
    // returns at once.
    _focused = true;
    if (!IsSelected()) Select();
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Cleared before the event, so a listener that deactivates the field again does not fire it
    // twice.
    _focused = false;
    _onEndEdit.Invoke(_text);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnSubmit(BaseEventData&) {
    if (!IsActive() || !IsInteractable()) return;
    if (_focused) {
        DeactivateInputField();
    } else {
        ActivateInputField();
    }
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

}  // namespace engine
