#include "platform_sdk/PlatForm/DeviceScriptTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetTypes.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/Value.h"
#include "platform_sdk/PlatForm/PlatFormInfo.h"
#include "platform_sdk/Sdk/WXSdk/WXSdk.h"
#include "platform_sdk/Sdk/WXSdk/WxViews.h"

namespace Qy {

void RegisterDeviceScriptTypes(engine::reflect::Registry& registry) {
    using engine::reflect::Value;
    engine::reflect::RegisterEngineCoreTypes(registry);
    engine::RegisterAssetTypes(registry);

    registry.Class<PlatFormInfo>("Qy.PlatFormInfo")
        .StaticMethod("IniPlatInfo", &PlatFormInfo::IniPlatInfo)
        .StaticMethod("InitInfo", &PlatFormInfo::InitInfo)
        .StaticMethod("GetIdfa", &PlatFormInfo::GetIdfa)
        .StaticMethod("IsIphoneX", &PlatFormInfo::IsIphoneX)
        .StaticMethod("GetAvailableInternalMemorySize", &PlatFormInfo::GetAvailableInternalMemorySize)
        .StaticMethod("GetTotalInternalMemorySize", &PlatFormInfo::GetTotalInternalMemorySize)
        .StaticMethod("GetAvailableExternalMemorySize", &PlatFormInfo::GetAvailableExternalMemorySize)
        .StaticMethod("GetTotalMemorySize", &PlatFormInfo::GetTotalMemorySize)
        .StaticMethod("GetAvailableMemory", &PlatFormInfo::GetAvailableMemory)
        .StaticMethod("GetPhoneModel", &PlatFormInfo::GetPhoneModel)
        .StaticMethod("GetOSVersion", &PlatFormInfo::GetOSVersion)
        .StaticMethod("GetBatteryLevel", &PlatFormInfo::GetBatteryLevel)
        // A binary string, or nil when there is no image.
        .StaticMethod(
            "GetImage",
            [](const std::string& name) {
                const std::optional<std::vector<uint8_t>> bytes = PlatFormInfo::GetImage(name);
                if (!bytes) return Value();
                return Value::From(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
            })
        // The engine's asset store holds the texture; the script gets its handle.
        .StaticMethod("GetJavaTexture",
                      [](const std::string& picName, int32_t width, int32_t height) -> engine::Texture2D* {
                          return PlatFormInfo::GetJavaTexture(picName, width, height).get();
                      })
        .StaticMethod("RestartApp", &PlatFormInfo::RestartApp)
        .StaticMethod("GetIsInitSDK", &PlatFormInfo::GetIsInitSDK)
        .StaticMethod("GetGameChannelId", &PlatFormInfo::GetGameChannelId)
        .StaticMethod("GetSplashShowTime", &PlatFormInfo::GetSplashShowTime)
        .StaticMethod("OutOpenAppWithId", &PlatFormInfo::OutOpenAppWithId)
        .StaticMethod("OpenUrl", &PlatFormInfo::OpenUrl);

    registry.Class<OpenDataMessage>("Qy.OpenDataMessage")
        .Field("type", &OpenDataMessage::type)
        .Field("openid", &OpenDataMessage::openid)
        .Field("value", &OpenDataMessage::value);
    registry.Class<FriendWxView, engine::Component>("Qy.FriendWxView")
        .Field("FriendBody", &FriendWxView::FriendBody)
        .Method("ShowOpenData", &FriendWxView::ShowOpenData);
    registry.Class<RankWxView, engine::Component>("Qy.RankWxView")
        .Field("FriendBody", &RankWxView::FriendBody)
        .Method("ShowOpenData", &RankWxView::ShowOpenData);
    registry.Class<WxFont, engine::Component>("Qy.WxFont").Method("ReloadWxFont", &WxFont::ReloadWxFont);
    registry.Class<WXInput, engine::Component>("Qy.WXInput").Field("input", &WXInput::input);
}

}  // namespace Qy
