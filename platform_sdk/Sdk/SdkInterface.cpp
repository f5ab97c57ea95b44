#include "platform_sdk/Sdk/SdkInterface.h"

#include "net/Net/ChannelIdHook.h"
#include "platform_sdk/Sdk/Case/SdkInterfaceAndroid.h"
#include "platform_sdk/Sdk/SdkCallBack.h"

namespace Qy {

std::shared_ptr<SdkInterface> SdkInterface::_instance;

std::shared_ptr<SdkInterface> SdkInterface::Instance() {
    // The branch is not chosen by platform: the client always talks to the Android side.
    if (!_instance) _instance = std::make_shared<SdkInterfaceAndroid>();
    return _instance;
}

void SdkInterface::DestroyInstance() { _instance.reset(); }

void SdkInterface::Init() { SdkCallBack::InitCallback(); }

void SdkInterface::Install() {
    ChannelIdHook::Install([] { return Instance()->GetString("GetGameId", ""); });
}

}  // namespace Qy
