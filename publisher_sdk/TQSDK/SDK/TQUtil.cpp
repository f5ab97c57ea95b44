/*
 * Toast sends its text to the native side through the base's shorter invoke, while the two log
 * methods write prefixed lines to the engine console.
 */
#include "publisher_sdk/TQSDK/SDK/TQUtil.h"

#include <memory>

#include "engine/core/Console.h"
#include "publisher_sdk/TQSDK/Client/TQSDKClient.h"
#include "publisher_sdk/TQSDK_Core/TQSDKApi.h"

namespace TQSDK {

void TQUtil::Toast(const std::optional<std::string>& msg) {
    auto param = std::make_shared<TQParam>();
    param->put("content", msg.value_or(""));
    TQSDKApi<TQSDKClient>::invoke("toast", std::move(param));
}

// Both views become strings first, since + does not join two string_views.
void TQUtil::Log(std::string_view str) { engine::Console::Log(std::string(LOG_PREFIX) + std::string(str)); }

void TQUtil::LogError(std::string_view str) { engine::Console::Error(std::string(LOG_PREFIX) + std::string(str)); }

}  // namespace TQSDK
