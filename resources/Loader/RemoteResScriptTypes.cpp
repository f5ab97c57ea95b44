/*
 * Binds two native classes to the script registry under their dotted names. ResInfoVo is exposed
 * as an object with fields, GlobalRes purely through static fields and static methods. The strings
 * are the names scripts use, independent of the C++ identifiers beside them, so changing a string
 * breaks scripts even when the native code still compiles.
 */
#include "resources/Loader/RemoteResScriptTypes.h"

#include <string>
#include <utility>

#include "engine/reflect/Registry.h"
#include "resources/Loader/Base/Remote/GlobalRes.h"
#include "resources/Loader/Base/Remote/ResInfoVo.h"

namespace Qy::Loader {

void RegisterRemoteResScriptTypes(engine::reflect::Registry& registry) {
    // Each field is bound by member pointer, so its script type follows the C++ declaration.
    registry.Class<ResInfoVo>("Qy.Loader.ResInfoVo")
        .Field("abName", &ResInfoVo::abName)
        .Field("md5", &ResInfoVo::md5)
        .Field("v", &ResInfoVo::v)
        .Field("remote", &ResInfoVo::remote)
        .Field("seq", &ResInfoVo::seq);

    // Marked abstract because it has nothing but static members to offer; scripts call it through
    // the class. Methods that take callbacks are wrapped in lambdas, the others are bound by
    // address.
    registry.Class<GlobalRes>("Qy.Loader.GlobalRes")
        .Abstract()
        .StaticField("isRemote", &GlobalRes::isRemote)
        .StaticField("appResVer", &GlobalRes::appResVer)
        .StaticMethod("Init", [](GlobalRes::Callback callBack) { GlobalRes::Init(std::move(callBack)); })
        .StaticMethod("CheckNeedRemote", &GlobalRes::CheckNeedRemote)
        .StaticMethod("GetResVo", &GlobalRes::GetResVo)
        .StaticMethod("IsExists", &GlobalRes::IsExists)
        .StaticMethod("GetAbFilePath", &GlobalRes::GetAbFilePath)
        .StaticMethod("SetFinishState", &GlobalRes::SetFinishState)
        .StaticMethod("GetRemoteUrl", &GlobalRes::GetRemoteUrl)
        .StaticMethod("GetRemoteUrl2", &GlobalRes::GetRemoteUrl2)
        .StaticMethod("initRemoteDown",
                      [](GlobalRes::Callback callBack) { GlobalRes::initRemoteDown(std::move(callBack)); })
        .StaticMethod("StartLoad",
                      [](GlobalRes::Callback finshCallBack, GlobalRes::ProcessCallback onProcess) {
                          // Both callbacks arrive by value and are moved on, which hands their
                          // ownership to GlobalRes without another copy.
                          GlobalRes::StartLoad(std::move(finshCallBack), std::move(onProcess));
                      })
        .StaticMethod("LoadNext", &GlobalRes::LoadNext)
        .StaticMethod("IsPause", &GlobalRes::IsPause)
        .StaticMethod("PauseDown", &GlobalRes::PauseDown)
        .StaticMethod("RestartDown", &GlobalRes::RestartDown)
        .StaticMethod("GetRemoteUrlNew", &GlobalRes::GetRemoteUrlNew)
        .StaticMethod("GetResNewVersion", &GlobalRes::GetResNewVersion);
}

}  // namespace Qy::Loader
