/*
 * Gives the shared font state its empty starting values; a request changes none of them.
 */
#include "platform_sdk/Sdk/WXSdk/WxFontUtil.h"

namespace Qy {

std::shared_ptr<engine::Asset> WxFontUtil::wxFont;
bool WxFontUtil::isLoadingWxFont = false;
std::vector<WxFontUtil::FontCallback> WxFontUtil::waitWxFontCallList;

void WxFontUtil::GetWxFont(FontCallback) {}

}  // namespace Qy
