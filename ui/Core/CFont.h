#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "ui/Core/CAtlas.h"

// A symbol table: keys (one or more characters) to sprite names of one atlas, in list order.
class CFont : public engine::Component {
public:
    engine::Ref<CAtlas> atlas;
    std::vector<std::string> keyList;
    std::vector<std::string> valueList;

    // Appends the pair when the key is new.
    void AddSymbol(const std::string& key, const std::string& spriteName);
    // The index of the first equal key, or -1.
    int32_t GetSymbol(const std::string& key) const;
    void RemoveSymbol(const std::string& key);
    void RenameSymbol(const std::string& before, const std::string& after);
    void ChangeSymbol(const std::string& key, const std::string& spriteName);
    // The sprite name of the first non-empty key, in list order, that the text holds at `offset`
    // (UTF-16 units), within `textLength`; none when no key fits.
    std::optional<std::string> MatchSymbol(std::u16string_view text, int32_t offset, int32_t textLength) const;

    void OnDestroy() override;

private:
    void MarkDirty();
};
