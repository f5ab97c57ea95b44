/*
 * Keeps keys and sprite names in two parallel lists joined by index, with a linear scan for
 * lookups. An edit that takes effect marks the object dirty in editor mode. MatchSymbol walks the
 * keys in list order, so an earlier short key wins over a later longer one.
 */
#include "ui/Core/CFont.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Utf16.h"
#include "ui/Base/VeskUIAgent.h"

void CFont::AddSymbol(const std::string& key, const std::string& spriteName) {
    if (GetSymbol(key) >= 0) return;
    keyList.push_back(key);
    valueList.push_back(spriteName);
    MarkDirty();
}

int32_t CFont::GetSymbol(const std::string& key) const {
    for (size_t i = 0; i < keyList.size(); ++i) {
        if (keyList[i] == key) return static_cast<int32_t>(i);
    }
    return -1;
}

void CFont::RemoveSymbol(const std::string& key) {
    const int32_t index = GetSymbol(key);
    if (index < 0) return;
    keyList.erase(keyList.begin() + index);
    // The value list may be the shorter one, so its end is checked first.
    if (static_cast<size_t>(index) < valueList.size()) valueList.erase(valueList.begin() + index);
    MarkDirty();
}

void CFont::RenameSymbol(const std::string& before, const std::string& after) {
    const int32_t index = GetSymbol(before);
    if (index < 0) return;
    keyList[static_cast<size_t>(index)] = after;
    MarkDirty();
}

void CFont::ChangeSymbol(const std::string& key, const std::string& spriteName) {
    const int32_t index = GetSymbol(key);
    if (index < 0 || static_cast<size_t>(index) >= valueList.size()) return;
    valueList[static_cast<size_t>(index)] = spriteName;
    MarkDirty();
}

std::optional<std::string> CFont::MatchSymbol(std::u16string_view text, int32_t offset, int32_t textLength) const {
    // The lists are public and can differ in length; indices without a partner are left out.
    const size_t count = std::min(keyList.size(), valueList.size());
    std::u16string key;
    for (size_t i = 0; i < count; ++i) {
        if (keyList[i].empty()) continue;
        key = engine::utf16::FromUtf8(keyList[i]);
        const auto length = static_cast<int32_t>(key.size());
        // At offset 3 with textLength 5, a key of 3 units is skipped because 5 - 3 < 3. The last
        // test covers a textLength larger than the text itself.
        if (textLength - offset < length || offset < 0 || static_cast<size_t>(offset) + key.size() > text.size()) {
            continue;
        }
        if (text.compare(static_cast<size_t>(offset), key.size(), key) == 0) return valueList[i];
    }
    return std::nullopt;
}

void CFont::OnDestroy() {
    atlas = nullptr;
    keyList.clear();
    valueList.clear();
}

void CFont::MarkDirty() {
    if (VeskUIAgent::IsEditorMode) VeskUIAgent::EditorSetDirty(GetGameObject());
}
