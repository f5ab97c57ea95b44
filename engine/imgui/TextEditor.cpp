/*
 * Keeps a cursor and a selection end as byte offsets into a text that callers may change freely,
 * so selecting nothing and reading the selection bound both offsets by the current size.
 */
#include "engine/imgui/TextEditor.h"

#include <algorithm>

#include "engine/imgui/GUIUtility.h"

namespace engine {

void TextEditor::OnFocus() {
    _focused = true;
    SelectAll();
}

void TextEditor::OnLostFocus() {
    _focused = false;
    SelectNone();
}

void TextEditor::SelectAll() {
    _select = 0;
    _cursor = text.size();
}

void TextEditor::SelectNone() {
    Clamp();
    _select = _cursor;
}

void TextEditor::Clamp() {
    // The text is a public field: code may shorten it under a selection.
    _cursor = std::min(_cursor, text.size());
    _select = std::min(_select, text.size());
}

std::string TextEditor::SelectedText() const {
    // The cursor may stand at either end: cursor 2 with select 5, or the reverse, gives bytes 2 to
    // 4.
    const size_t from = std::min({_cursor, _select, text.size()});
    const size_t to = std::min(std::max(_cursor, _select), text.size());
    return text.substr(from, to - from);
}

void TextEditor::Copy() const {
    std::string selected = SelectedText();
    if (!selected.empty()) GUIUtility::SetSystemCopyBuffer(std::move(selected));
}

}  // namespace engine
