/*
 * Splits link tags out of the markup and finds the link under a screen point. SetText stores the
 * markup, and ParseLinks turns it into the displayed text plus a list of links whose ranges count
 * UTF-16 units of that text. FindIntersectingLink uses those ranges to index the characters of the
 * layout, so text and links have to be rebuilt together.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Utf16.h"

namespace engine {

namespace {

constexpr std::string_view kLinkOpen = "<link=";
constexpr std::string_view kLinkClose = "</link>";

// Reads an opening link tag at the start of `s`; on success `length` is its byte count.
bool ReadLinkOpen(std::string_view s, size_t& length, std::string& id) {
    if (!s.starts_with(kLinkOpen)) return false;
    size_t at = kLinkOpen.size();
    // A quoted id runs to the next quote of the same kind, which the closing bracket must follow
    // directly; it may itself contain angle brackets. With a one-letter id the quotes sit at 6 and
    // 8 and the tag is 10 bytes long.
    if (at < s.size() && (s[at] == '"' || s[at] == '\'')) {
        const size_t close = s.find(s[at], at + 1);
        if (close == std::string_view::npos || close + 1 >= s.size() || s[close + 1] != '>') return false;
        id.assign(s.substr(at + 1, close - at - 1));
        length = close + 2;
        return true;
    }
    // An unquoted id ends at the first angle bracket. If that one opens another tag, this is no
    // link tag and stays in the text.
    const size_t close = s.find_first_of("<>", at);
    if (close == std::string_view::npos || s[close] != '>') return false;
    id.assign(s.substr(at, close - at));
    length = close + 1;
    return true;
}

}  // namespace

void RichText::ParseLinks() {
    _text.clear();
    _links.clear();
    const std::string_view s = _markup;
    int32_t units = 0;        // the displayed text's length in UTF-16 units
    size_t copied = 0;        // the markup up to here is in _displayed
    size_t contentStart = 0;  // the open link's content starts here in the markup
    bool open = false;
    // Appends the markup not yet copied, up to `end`. It leaves `copied` alone; the loop moves
    // that past the tag afterwards, which is what drops the tag from the text.
    auto copyTo = [&](size_t end) {
        const std::string_view piece = s.substr(copied, end - copied);
        _text += piece;
        units += utf16::Length(piece);
    };
    // Needs copyTo to have run up to the same point, or `units` would lack the link's last piece
    // and the length would come out short.
    auto closeLink = [&](size_t end) {
        RichTextLinkInfo& link = _links.back();
        link.linkText.assign(s.substr(contentStart, end - contentStart));
        link.linkTextLength = units - link.linkTextfirstCharacterIndex;
        open = false;
    };
    std::string id;
    for (size_t at = s.find('<'); at != std::string_view::npos; at = s.find('<', at)) {
        size_t length = 0;
        if (ReadLinkOpen(s.substr(at), length, id)) {
            copyTo(at);
            if (open) closeLink(at);
            _links.push_back({id, {}, units, 0});
            open = true;
            contentStart = at + length;
        } else if (open && s.substr(at).starts_with(kLinkClose)) {
            copyTo(at);
            closeLink(at);
            length = kLinkClose.size();
        } else {
            // Other tags stay in the displayed text; stepping one byte on lets the search find the
            // next bracket.
            ++at;
            continue;
        }
        at += length;
        copied = at;
    }
    copyTo(s.size());
    if (open) closeLink(s.size());
}

void RichText::SetText(const std::string& text) {
    if (text == _markup) return;
    _markup = text;
    ParseLinks();
    SetVerticesDirty();
    SetLayoutDirty();
}

int32_t RichText::FindIntersectingLink(const Vector2& screenPoint, const Camera* camera) const {
    const RectTransform* rect = GetRectTransform();
    Vector2 local;
    if (_links.empty() || !rect ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screenPoint, camera, local)) {
        return -1;
    }
    // The layout is in generated pixels, so the local point is scaled to match before it is
    // compared.
    const Vector2 at = local * PixelsPerUnit();
    const TextGenerator& layout = GetLayout();
    const std::vector<UICharInfo>& chars = layout.Characters();
    const std::vector<UILineInfo>& lines = layout.Lines();
    const int32_t count = layout.CharacterCount();
    for (size_t k = 0; k < _links.size(); ++k) {
        const int32_t first = _links[k].linkTextfirstCharacterIndex;
        // Cut to the layout's own count, so that no index runs past the characters it holds.
        const int32_t end = std::min(first + _links[k].linkTextLength, count);
        for (size_t l = 0; l < lines.size(); ++l) {
            const int32_t lineEnd = l + 1 < lines.size() ? lines[l + 1].startCharIdx : count;
            const int32_t from = std::max(first, lines[l].startCharIdx);
            const int32_t to = std::min(end, lineEnd);
            // If the link draws nothing on this line, the limits stay infinite and inverted, and
            // the hit test below fails without a special case.
            float left = std::numeric_limits<float>::infinity();
            float right = -left;
            for (int32_t i = from; i < to; ++i) {
                const UICharInfo& c = chars[static_cast<size_t>(i)];
                if (c.charWidth <= 0) continue;  // tags, line breaks, the second unit of a pair
                left = std::min(left, c.cursorPos.x);
                right = std::max(right, c.cursorPos.x + c.charWidth);
            }
            const float top = lines[l].topY;
            if (at.x >= left && at.x < right && at.y >= top - lines[l].height && at.y < top) {
                return static_cast<int32_t>(k);
            }
        }
    }
    return -1;
}

}  // namespace engine
