#include "resources/AppPackage/UpdateScriptTypes.h"

#include <memory>
#include <utility>

#include "engine/reflect/Registry.h"
#include "resources/AppPackage/AppConst.h"

namespace Assets::Plugins::Scripts::AppMgr {

void RegisterUpdateScriptTypes(engine::reflect::Registry& registry) {
    using ResZipVO = AppConst::ResZipVO;
    using RouterInfo = AppConst::RouterInfo;

    registry.Class<ResZipVO>("Assets.Plugins.Scripts.AppMgr.AppConst.ResZipVO")
        .Constructor()
        .Field("version", &ResZipVO::version)
        .Field("size", &ResZipVO::size)
        .Field("url", &ResZipVO::url)
        .Field("url2", &ResZipVO::url2)
        .Field("sign", &ResZipVO::sign);

    registry.Class<RouterInfo>("Assets.Plugins.Scripts.AppMgr.AppConst.RouterInfo")
        .Constructor()
        .StaticProperty(
            "Instance", [] { return RouterInfo::Instance(); },
            [](std::shared_ptr<RouterInfo> instance) { RouterInfo::SetInstance(std::move(instance)); })
        .Field("ret", &RouterInfo::ret)
        .Field("code", &RouterInfo::code)
        .Field("UpdateList", &RouterInfo::UpdateList)
        .Field("FirstUpdateList", &RouterInfo::FirstUpdateList)
        .Property("AllUpdateList", [](const RouterInfo& info) { return info.AllUpdateList(); })
        .Field("srcIp", &RouterInfo::srcIp)
        .Field("appResourceUrl", &RouterInfo::appResourceUrl)
        .Field("apkVersion", &RouterInfo::apkVersion)
        .Field("size", &RouterInfo::size)
        .Field("sign", &RouterInfo::sign)
        .Field("newPacket", &RouterInfo::newPacket)
        .Field("newPacket2", &RouterInfo::newPacket2)
        .Field("webStatic", &RouterInfo::webStatic)
        .Field("resStatic", &RouterInfo::resStatic)
        .Field("resStatic2", &RouterInfo::resStatic2)
        .Field("agentId", &RouterInfo::agentId)
        .Field("agentName", &RouterInfo::agentName)
        .Field("pfId", &RouterInfo::pfId)
        .Field("pfName", &RouterInfo::pfName)
        .Field("upf", &RouterInfo::upf)
        .Field("inLying", &RouterInfo::inLying)
        .Field("enterType", &RouterInfo::enterType)
        .Field("whiteType", &RouterInfo::whiteType)
        .Field("downloadRemoteRes", &RouterInfo::downloadRemoteRes)
        .Field("imgUploadUrl", &RouterInfo::imgUploadUrl)
        .Field("imgStaticUrl", &RouterInfo::imgStaticUrl)
        .Field("loginInfo", &RouterInfo::loginInfo)
        .Field("gmUrl", &RouterInfo::gmUrl);
}

}  // namespace Assets::Plugins::Scripts::AppMgr
