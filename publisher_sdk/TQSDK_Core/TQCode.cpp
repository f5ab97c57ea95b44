/*
 * Maps the three named result codes to fixed words; another code, such as 7, comes back as "7".
 */
#include "publisher_sdk/TQSDK_Core/TQCode.h"

namespace TQSDK {

std::string TQCode::getTag(int32_t code) {
    switch (code) {
        case SUCC:
            return "succ";
        case FAIL:
            return "fail";
        case CANCEL:
            return "cancel";
        default:
            return std::to_string(code);
    }
}

}  // namespace TQSDK
