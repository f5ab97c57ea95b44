#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/reflect/ScriptValue.h"

// The data list of a list, hoop or tree: script values, none before the first is set.
namespace ItemData {

using List = std::vector<engine::reflect::ScriptValue>;

// Held to the int range the controls index with.
inline int32_t Count(const std::optional<List>& data) {
    return data ? static_cast<int32_t>(std::min<size_t>(data->size(), INT32_MAX)) : 0;
}

// Nil outside the data.
inline engine::reflect::ScriptValue At(const std::optional<List>& data, int32_t index) {
    if (index < 0 || index >= Count(data)) return {};
    return (*data)[static_cast<size_t>(index)];
}

}  // namespace ItemData
