#include "foundation/Util/FoundationScriptTypes.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/ScriptCall.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/GLogUtil.h"
#include "foundation/Comlib/LoopManager.h"
#include "foundation/Comlib/Tools/ByteArray.h"
#include "foundation/Util/BitMath.h"
#include "foundation/Util/LocalStorageUtil.h"
#include "foundation/Util/RoutineUtil.h"
#include "foundation/Util/SceneObjectUtil.h"

namespace Qy {

namespace {

namespace reflect = engine::reflect;
using Assets::Plugins::Scripts::Comlib::GLog;
using Assets::Plugins::Scripts::Comlib::LogLevel;
using Assets::Plugins::Scripts::Comlib::LogShowType;
using Assets::Plugins::Scripts::Comlib::Tools::ByteArray;
using Assets::Plugins::Scripts::Comlib::Tools::ByteArrayPtr;
using Assets::Script::Com::Utils::GLogUtil;
using Plugins::Scripts::Util::RoutineUtil;
using ScriptFunctionPtr = std::shared_ptr<reflect::ScriptFunction>;

// A script function is called on the main thread only; the log may run anywhere.
bool OnMainThread() {
    const engine::Engine* engine = engine::Engine::Current();
    return !engine || engine->IsMainThread();
}

// The scripts' traceback function as the log holds it. Named, so that a read can tell the
// scripts' own function from one native code installed.
struct ScriptTraceback {
    ScriptFunctionPtr function;
    std::string operator()() const {
        // A line logged on another thread gets no script traceback rather than a call into Lua there.
        if (!OnMainThread()) return {};
        std::string text;
        function->Invoke([](reflect::ResultWriter&) {},
                         [&text](reflect::ArgReader& results) {
                             if (results.Count() > 0 && results.TypeAt(0) == reflect::ArgType::String) {
                                 text = std::string(results.ToString(0));
                             }
                         });
        return text;
    }
};

struct ScriptConsoleSink {
    ScriptFunctionPtr function;
    void operator()(const std::string& line, LogLevel level) const {
        auto call = [function = function, line, level] {
            function->Invoke([&](reflect::ResultWriter& out) {
                out.WriteString(line);
                out.WriteInt64(static_cast<int64_t>(level));
            });
        };
        if (OnMainThread()) {
            call();
        } else {
            LoopManager::RunOnMainThread(std::move(call));
        }
    }
};

void RegisterLog(reflect::Registry& registry) {
    registry.Enum<LogLevel>("Assets.Plugins.Scripts.Comlib.LogLevel")
        .Value("None", LogLevel::None)
        .Value("All", LogLevel::All)
        .Value("Info", LogLevel::Info)
        .Value("Warning", LogLevel::Warning)
        .Value("Error", LogLevel::Error)
        .Value("Except", LogLevel::Except)
        .Value("Lua", LogLevel::Lua)
        .Value("LuaError", LogLevel::LuaError);
    registry.Enum<LogShowType>("Assets.Plugins.Scripts.Comlib.LogShowType")
        .Value("Editor", LogShowType::Editor)
        .Value("WriteFile", LogShowType::WriteFile)
        .Value("GameConsole", LogShowType::GameConsole);

    // The scripts' writeStack argument may be left out, as in C#.
    registry.Class<GLog>("Assets.Plugins.Scripts.Comlib.GLog")
        .Abstract()
        .StaticMethod("InitLog", &GLog::InitLog)
        .StaticMethod("SetLogGameConsole", &GLog::SetLogGameConsole)
        .StaticMethod("SetLogLevel", &GLog::SetLogLevel)
        .StaticMethod("AddLogLevel", &GLog::AddLogLevel)
        .StaticMethod("HasLogLevel", &GLog::HasLogLevel)
        .StaticMethod("Info", [](std::string_view message) { GLog::Info(message); })
        .StaticMethod("Info", [](std::string_view message, bool writeStack) { GLog::Info(message, writeStack); })
        .StaticMethod("Warning", [](std::string_view message) { GLog::Warning(message); })
        .StaticMethod("Warning", [](std::string_view message, bool writeStack) { GLog::Warning(message, writeStack); })
        .StaticMethod("Error", [](std::string_view message) { GLog::Error(message); })
        .StaticMethod("Error", [](std::string_view message, bool writeStack) { GLog::Error(message, writeStack); })
        // A script's exception is its error text.
        .StaticMethod("Except", [](const std::string& ex) { GLog::Except(std::runtime_error(ex)); })
        .StaticMethod("Except", [](const std::string& ex,
                                   std::string_view message) { GLog::Except(std::runtime_error(ex), message); })
        .StaticMethod("LuaPrint", [](std::string_view message) { GLog::LuaPrint(message); })
        .StaticMethod("LuaError", [](std::string_view message) { GLog::LuaError(message); })
        .StaticMethod("LuaError",
                      [](std::string_view message, bool writeStack) { GLog::LuaError(message, writeStack); })
        .StaticMethod("LuaDefine", [](LogLevel level, std::string_view message) { GLog::LuaDefine(level, message); })
        .StaticMethod("LuaDefine", [](LogLevel level, std::string_view message,
                                      bool writeStack) { GLog::LuaDefine(level, message, writeStack); })
        .StaticMethod("ReleaseLog", &GLog::ReleaseLog)
        .StaticMethod("EndLog", &GLog::EndLog)
        // Reads give back the scripts' own function, nil when none is set or native code set it.
        .StaticProperty(
            "getLuaTraceback",
            []() -> ScriptFunctionPtr {
                const auto* own = GLog::getLuaTraceback.target<ScriptTraceback>();
                return own ? own->function : nullptr;
            },
            [](ScriptFunctionPtr function) {
                GLog::SetGetLuaTraceback(function ? std::function<std::string()>(ScriptTraceback{std::move(function)})
                                                  : nullptr);
            })
        .StaticProperty(
            "attackDebugConsoleLog",
            []() -> ScriptFunctionPtr {
                const auto* own = GLog::attackDebugConsoleLog.target<ScriptConsoleSink>();
                return own ? own->function : nullptr;
            },
            [](ScriptFunctionPtr function) {
                GLog::SetAttackDebugConsoleLog(
                    function ? std::function<void(const std::string&, LogLevel)>(ScriptConsoleSink{std::move(function)})
                             : nullptr);
            });

    registry.Class<GLogUtil>("Assets.Script.Com.Utils.GLogUtil")
        .Abstract()
        .StaticMethod("SetLogLevelByLua", &GLogUtil::SetLogLevelByLua)
        .StaticMethod("HasLogLevelByLua", &GLogUtil::HasLogLevelByLua);
}

void RegisterByteArray(reflect::Registry& registry) {
    using Bytes = std::vector<uint8_t>;
    registry.Class<ByteArray>("Assets.Plugins.Scripts.Comlib.Tools.ByteArray")
        .StaticMethod("GetByteArray", &ByteArray::GetByteArray)
        .StaticMethod("Recycle", &ByteArray::Recycle)
        .Method("Dispose", &ByteArray::Dispose)
        .Method("Clear", &ByteArray::Clear)
        .Property("Length", &ByteArray::Length)
        .Property("Position", &ByteArray::Position, &ByteArray::SetPosition)
        .Property("Buffer", &ByteArray::Buffer)
        .Field("luaData", &ByteArray::luaData)
        .Method("ResetBuffer", &ByteArray::ResetBuffer)
        .Method("ReadBoolean", &ByteArray::ReadBoolean)
        .Method("ReadByte", &ByteArray::ReadByte)
        .Method("ReadUnsignedByte", &ByteArray::ReadUnsignedByte)
        .Method("ReadShort", &ByteArray::ReadShort)
        .Method("ReadUnsignedShort", &ByteArray::ReadUnsignedShort)
        .Method("ReadInt", &ByteArray::ReadInt)
        .Method("ReadUnsignedInt", &ByteArray::ReadUnsignedInt)
        .Method("ReadFloat", &ByteArray::ReadFloat)
        .Method("ReadLong", &ByteArray::ReadLong)
        .Method("ReadInt64", &ByteArray::ReadInt64)
        .Method("ReadDouble", &ByteArray::ReadDouble)
        .Method("ReadDouble64", &ByteArray::ReadDouble64)
        .Method("ReadUtf", &ByteArray::ReadUtf)
        .Method("ReadUtfBytes", &ByteArray::ReadUtfBytes)
        // A script's string cannot be filled in place: the call returns the array as filled.
        .Method("ReadBytes",
                [](ByteArray& self, Bytes bytes, int32_t offset, int32_t length) {
                    self.ReadBytes(bytes, offset, length);
                    return bytes;
                })
        .Method("WriteBoolean", &ByteArray::WriteBoolean)
        .Method("WriteByte", &ByteArray::WriteByte)
        .Method("WriteShort", &ByteArray::WriteShort)
        .Method("WriteInt", &ByteArray::WriteInt)
        .Method("WriteInt32", &ByteArray::WriteInt32)
        .Method("WriteUnsignedInt", &ByteArray::WriteUnsignedInt)
        .Method("WriteFloat", &ByteArray::WriteFloat)
        .Method("WriteDouble", &ByteArray::WriteDouble)
        .Method("WriteLong", &ByteArray::WriteLong)
        .Method("WriteInt64", &ByteArray::WriteInt64)
        .Method("WriteUtf", &ByteArray::WriteUtf)
        .Method("WriteUtfBytes", &ByteArray::WriteUtfBytes)
        .Method("WriteMultiByte", &ByteArray::WriteMultiByte)
        .Method("WriteBytes", reflect::Overload<const Bytes&>(&ByteArray::WriteBytes))
        .Method("WriteBytes", reflect::Overload<const Bytes&, int32_t, int32_t>(&ByteArray::WriteBytes))
        .StaticMethod("CompressByte", &ByteArray::CompressByte)
        .StaticMethod("CompressGzip", &ByteArray::CompressGzip)
        .StaticMethod("DeCompressByte", &ByteArray::DeCompressByte)
        .Method("Compress", &ByteArray::Compress)
        .Method("Uncompress", &ByteArray::Uncompress);
}

void RegisterSceneObjectUtil(reflect::Registry& registry) {
    using engine::Component;
    using engine::Transform;
    const reflect::Registry* types = &registry;
    registry.Class<SceneObjectUtil>("Qy.SceneObjectUtil")
        .Abstract()
        .StaticMethod("CreateSceneObject", &SceneObjectUtil::CreateSceneObject)
        .StaticMethod("GetTransforRect", &SceneObjectUtil::GetTransforRect)
        .StaticMethod("SetSceneObjLayer", &SceneObjectUtil::SetSceneObjLayer)
        .StaticMethod("SetSceneObjTag", &SceneObjectUtil::SetSceneObjTag)
        .StaticMethod("SetSceneObjTagAndLayer", &SceneObjectUtil::SetSceneObjTagAndLayer)
        .StaticMethod("SetSceneObjActiveAll", &SceneObjectUtil::SetSceneObjActiveAll)
        .StaticMethod("GetChildByName", &SceneObjectUtil::GetChildByName)
        .StaticMethod("GetChildObjByName", &SceneObjectUtil::GetChildObjByName)
        .StaticMethod("GetChildComponent", &SceneObjectUtil::GetChildComponent)
        .StaticMethod("GetComponent", &SceneObjectUtil::GetComponent)
        .StaticMethod("GetSkinnedMeshRenderer", &SceneObjectUtil::GetSkinnedMeshRenderer)
        // By the component type's registered full name ("Qy.SdkCallBack").
        .StaticMethod("AddComponent", static_cast<Component* (*)(engine::GameObject*, std::string_view)>(
                                          &SceneObjectUtil::AddComponent))
        .StaticMethod("RemoveComponent", &SceneObjectUtil::RemoveComponent)
        .StaticMethod("GetAllComponents", &SceneObjectUtil::GetAllComponents)
        .StaticMethod("GetAllChildren",
                      [](Transform* transform, std::optional<std::vector<Transform*>> list) {
                          if (!list) return SceneObjectUtil::GetAllChildren(transform);
                          SceneObjectUtil::GetAllChildren(transform, *list);
                          return std::move(*list);
                      })
        // The type by its registered name. A script's table cannot be filled in place: the call
        // returns the list as filled (the given entries past the found ones kept).
        .StaticMethod("GetAllChildComponents",
                      [types](const engine::Ref<Transform>& tar, std::string_view comType,
                              std::optional<std::vector<Component*>> list) {
                          const reflect::TypeInfo* type = types->Find(comType);
                          if (!comType.empty() && !type) {
                              throw std::invalid_argument("no registered type is named '" + std::string(comType) + "'");
                          }
                          SceneObjectUtil::GetAllChildComponents(tar, type, list ? &*list : nullptr);
                          return list ? std::move(*list) : std::vector<Component*>{};
                      })
        .StaticMethod("IsRectTransform", &SceneObjectUtil::IsRectTransform)
        .StaticMethod("IsTransform", &SceneObjectUtil::IsTransform)
        .StaticMethod("IsComponent", &SceneObjectUtil::IsComponent)
        .StaticMethod("IsNull", &SceneObjectUtil::IsNull)
        .StaticMethod("GetObjectValue", static_cast<reflect::Value (*)(const reflect::Value&, std::string_view)>(
                                            &SceneObjectUtil::GetObjectValue))
        .StaticMethod("SetParticleSystemAngularVelocity", &SceneObjectUtil::SetParticleSystemAngularVelocity);
}

void RegisterStorageAndBits(reflect::Registry& registry) {
    registry.Class<LocalStorageUtil>("LocalStorageUtil")
        .Abstract()
        .StaticMethod("Delete", &LocalStorageUtil::Delete)
        .StaticMethod("CreateOrUpdate",
                      reflect::Overload<const std::string&, const std::string&>(&LocalStorageUtil::CreateOrUpdate))
        .StaticMethod("CreateOrUpdate",
                      reflect::Overload<const std::string&, int32_t>(&LocalStorageUtil::CreateOrUpdate))
        .StaticMethod("ReadString", &LocalStorageUtil::ReadString)
        .StaticMethod("ReadInt", &LocalStorageUtil::ReadInt);
    registry.Class<BitMath>("BitMath")
        .Abstract()
        .StaticMethod("BitLeft", &BitMath::BitLeft)
        .StaticMethod("BitRight", &BitMath::BitRight)
        .StaticMethod("BitAnd", &BitMath::BitAnd)
        .StaticMethod("BitOr", &BitMath::BitOr)
        .StaticMethod("BitCheck", &BitMath::BitCheck)
        .StaticMethod("BitSet", &BitMath::BitSet);
}

}  // namespace

void RegisterFoundationScriptTypes(engine::reflect::Registry& registry) {
    RegisterLog(registry);
    RegisterByteArray(registry);
    RegisterFileAndJsonScriptTypes(registry);
    RegisterSceneObjectUtil(registry);
    RegisterStorageAndBits(registry);
}

}  // namespace Qy
