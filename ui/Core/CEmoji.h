#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "ui/Core/CAtlas.h"

// One animated emoji: its frames are the atlas sprites whose names start with `prefix`.
struct Emoji {
    std::string name;
    std::string prefix;
    int32_t fps = 0;
};

// The emoji table: names to "prefix#fps" values over one atlas. Lookups are cached for good; edits
// change the lists only, so a name looked up before keeps its first record.
class CEmoji : public engine::Component {
public:
    static constexpr char SPLIT = '#';

    engine::Ref<CAtlas> atlas;
    std::vector<std::string> keyList;
    std::vector<std::string> valueList;

    // Appends the name and "prefix#fps" when the name is new.
    void AddEmoji(const std::string& name, const std::string& prefix, int32_t fps);
    void RemoveEmoji(const std::string& name);
    void ChangeEmoji(const std::string& name, const std::string& prefix, int32_t fps);
    // Null for an unknown name, and (with an error line) for a value that is not "prefix#fps".
    std::shared_ptr<Emoji> GetEmoji(const std::string& name);
    // Marks the object dirty in editor mode.
    void MarkAsChanged();

    void OnDestroy() override;

private:
    int32_t IndexOf(const std::string& name) const;

    std::unordered_map<std::string, std::shared_ptr<Emoji>> _emojiDic;
};
