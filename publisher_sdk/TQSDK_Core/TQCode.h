#pragma once

#include <cstdint>
#include <string>

namespace TQSDK {

// The result codes every answer of the publisher SDK carries.
class TQCode {
public:
    static constexpr int32_t SUCC = 1;
    static constexpr int32_t FAIL = -1;
    static constexpr int32_t CANCEL = -2;

    static bool isSucc(int32_t code) { return code == SUCC; }
    static bool isFail(int32_t code) { return code == FAIL; }
    static bool isCancel(int32_t code) { return code == CANCEL; }
    // "succ", "fail", "cancel", else the code's decimal text.
    static std::string getTag(int32_t code);
};

}  // namespace TQSDK
