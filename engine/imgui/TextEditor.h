#pragma once

#include <cstddef>
#include <string>

namespace engine {

// The immediate-mode GUI's editing state of one text field, kept outside any field: its text, the
// cursor and the selection (byte offsets into the UTF-8 text). Code uses it to reach the clipboard
// the way a field would.
class TextEditor {
public:
    std::string text;

    // Taking focus selects the whole text, as a single-line field does.
    void OnFocus();
    void OnLostFocus();
    bool HasFocus() const { return _focused; }

    void SelectAll();
    void SelectNone();
    std::string SelectedText() const;

    // Puts the selection on the system clipboard (GUIUtility); an empty selection leaves it as it is.
    void Copy() const;

    size_t CursorIndex() const { return _cursor; }
    size_t SelectIndex() const { return _select; }

private:
    void Clamp();

    bool _focused = false;
    size_t _cursor = 0;
    size_t _select = 0;
};

}  // namespace engine
