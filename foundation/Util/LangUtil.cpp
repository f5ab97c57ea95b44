#include "foundation/Util/LangUtil.h"

namespace Plugins::Scripts::Util {

std::string LangUtil::GetTranslate(std::string_view text) { return std::string(text); }

// There is no language table to load; the call is kept so start-up reads the same on every build.
void LangUtil::InitLangCfg() {}

}  // namespace Plugins::Scripts::Util
