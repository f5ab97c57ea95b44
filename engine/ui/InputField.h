#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

// A single-line text field. Selecting it (a press on it, or Select()) or clicking it gives it the
// focus; typed text then arrives through ProcessTextInput. Editing ends when it is deselected,
// disabled or submitted, and the end-edit listeners hear the text. Every change of the text reaches
// the value-changed listeners; the text component shows the text and the placeholder is enabled
// exactly while the text is empty.
//
// Content rules apply to typed and set text alike: an integer field keeps digits, and a '-' only
// as the first character. The character limit (0 = none) counts UTF-16 units.
class InputField : public Selectable, public IPointerClickHandler, public ISubmitHandler, public ITextInputHandler {
public:
    // Numbered as scripts pass them.
    enum class ContentType : int32_t { Standard = 0, IntegerNumber = 2 };

    const std::string& GetText() const { return _text; }
    // The text as the content type and limit allow it; listeners hear it when it differs.
    void SetText(std::string_view text) { Set(text, true); }
    void SetTextWithoutNotify(std::string_view text) { Set(text, false); }
    int32_t CharacterLimit() const { return _characterLimit; }
    // Cuts the current text to the new limit.
    void SetCharacterLimit(int32_t limit);
    ContentType GetContentType() const { return _contentType; }
    // Filters the current text by the new rule.
    void SetContentType(ContentType type);
    Text* TextComponent() const { return _textComponent.Get(); }
    void SetTextComponent(Text* text);
    Graphic* Placeholder() const { return _placeholder.Get(); }
    void SetPlaceholder(Graphic* placeholder);

    bool IsFocused() const { return _focused; }
    // Focuses the field (and selects it) when it is active and interactable.
    void ActivateInputField();
    // Ends editing: the end-edit listeners hear the text. Nothing when not focused.
    void DeactivateInputField();

    // Typed text, as the platform's keyboard (or a test) delivers it, appended at the end while
    // the field has the focus. Each character is one edit: one the content rule refuses, one past
    // the limit and control characters are dropped; each accepted one reaches the value-changed
    // listeners. Outside the focus it is ignored.
    void ProcessTextInput(std::string_view typed);
    // The keyboard's text for the selected object: "\b" deletes the last character (one edit),
    // the rest goes through ProcessTextInput (a return is a control character: single-line).
    void OnTextInput(const std::string& text) override;

    UIEvent<std::string>& OnValueChanged() { return _onValueChanged; }
    UIEvent<std::string>& OnEndEdit() { return _onEndEdit; }

    void OnPointerClick(PointerEventData& eventData) override;
    // Submitting a focused field ends its editing; an unfocused one takes the focus.
    void OnSubmit(BaseEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnEnable() override { UpdateLabel(); }
    void OnDisable() override;

private:
    void Set(std::string_view text, bool notify);
    // `text` filtered by the content rule and cut to the limit.
    std::string Validated(std::string_view text) const;
    // Appends `cp` to `text` (of `units` UTF-16 units) when the rules allow; false when refused.
    bool TryAppend(std::string& text, int32_t& units, char32_t cp) const;
    void UpdateLabel();

    std::string _text;
    int32_t _characterLimit = 0;
    ContentType _contentType = ContentType::Standard;
    Ref<Text> _textComponent;
    Ref<Graphic> _placeholder;
    bool _focused = false;
    UIEvent<std::string> _onValueChanged;
    UIEvent<std::string> _onEndEdit;
};

}  // namespace engine
