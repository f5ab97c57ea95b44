/*
 * Keeps the emoji table as two parallel lists, where the same index holds a name and its
 * "prefix#fps" text. Edits work on the lists; GetEmoji() parses a text on first request and
 * answers from its cache after that.
 */
#include "ui/Core/CEmoji.h"

#include <optional>
#include <string_view>

#include "engine/core/Console.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "ui/Base/VeskUIAgent.h"

int32_t CEmoji::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < keyList.size(); ++i) {
        if (keyList[i] == name) return static_cast<int32_t>(i);
    }
    return -1;
}

void CEmoji::AddEmoji(const std::string& name, const std::string& prefix, int32_t fps) {
    // A known name is left as it is; ChangeEmoji() is the way to give it a new value.
    if (IndexOf(name) >= 0) return;
    keyList.push_back(name);
    // Prefix "smile_" at 12 becomes "smile_#12". The prefix must not contain '#', since reading
    // splits at the first one.
    valueList.push_back(prefix + SPLIT + std::to_string(fps));
    MarkAsChanged();
}

void CEmoji::RemoveEmoji(const std::string& name) {
    const int32_t index = IndexOf(name);
    if (index < 0) return;
    keyList.erase(keyList.begin() + index);
    // The lists are public and the values may be fewer, so the index is checked; erasing the same
    // index in both keeps the later pairs aligned.
    if (static_cast<size_t>(index) < valueList.size()) valueList.erase(valueList.begin() + index);
    MarkAsChanged();
}

void CEmoji::ChangeEmoji(const std::string& name, const std::string& prefix, int32_t fps) {
    const int32_t index = IndexOf(name);
    if (index < 0 || static_cast<size_t>(index) >= valueList.size()) return;
    valueList[static_cast<size_t>(index)] = prefix + SPLIT + std::to_string(fps);
    MarkAsChanged();
}

std::shared_ptr<Emoji> CEmoji::GetEmoji(const std::string& name) {
    if (const auto it = _emojiDic.find(name); it != _emojiDic.end()) return it->second;
    const int32_t index = IndexOf(name);
    if (index < 0 || static_cast<size_t>(index) >= valueList.size()) return nullptr;
    const std::string& value = valueList[static_cast<size_t>(index)];
    // At most two parts: the prefix, and everything after the first '#' as the rate.
    const size_t split = value.find(SPLIT);
    const std::optional<int32_t> fps =
        split == std::string::npos ? std::nullopt : engine::ParseInt32(std::string_view(value).substr(split + 1));
    if (!fps) {
        engine::Console::Error("CEmoji " + Name() + ": the emoji " + name + " has the value \"" + value +
                               "\", not prefix#fps");
        return nullptr;
    }
    auto emoji = std::make_shared<Emoji>(Emoji{name, value.substr(0, split), *fps});
    // Failed lookups are not cached, so a name added or corrected later is found.
    _emojiDic.emplace(name, emoji);
    return emoji;
}

void CEmoji::MarkAsChanged() {
    if (VeskUIAgent::IsEditorMode) VeskUIAgent::EditorSetDirty(GetGameObject());
}

void CEmoji::OnDestroy() {
    atlas = nullptr;
    keyList.clear();
    valueList.clear();
    _emojiDic.clear();
}
