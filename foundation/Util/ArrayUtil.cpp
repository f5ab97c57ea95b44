/*
 * Reads text as a boolean by exact, case-sensitive match, so "TRUE" gives false.
 */
#include "foundation/Util/ArrayUtil.h"

namespace Assets::Plugins::Scripts::Util {

bool ArrayUtil::MyParse(bool /*b*/, std::string_view input) {
    return std::find(TRUE_VALUE.begin(), TRUE_VALUE.end(), input) != TRUE_VALUE.end();
}

}  // namespace Assets::Plugins::Scripts::Util
