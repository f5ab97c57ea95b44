#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "publisher_sdk/TQSDK_Core/TQParam.h"

namespace TQSDK {

// An answer of the publisher SDK: its code (0 when the answer carried none), message and data.
class TQResult : public TQParam {
public:
    static constexpr int32_t SUCC = 1;
    static constexpr int32_t FAIL = -1;
    static constexpr int32_t CANCEL = -2;

    int32_t code = 0;
    std::optional<std::string> msg;
    std::shared_ptr<TQParam> data;

    TQResult() = default;
    explicit TQResult(std::optional<std::string_view> jsonStr) { fromJson(jsonStr); }
};

}  // namespace TQSDK
