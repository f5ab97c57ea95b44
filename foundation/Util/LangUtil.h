#pragma once

#include <string>
#include <string_view>

namespace Plugins::Scripts::Util {

// The translation hook of native texts. The client ships one language, so texts pass unchanged.
class LangUtil {
public:
    static inline const std::string LANG_CHS = "chinese_s";

    static std::string GetTranslate(std::string_view text);
    static void InitLangCfg();
};

}  // namespace Plugins::Scripts::Util
