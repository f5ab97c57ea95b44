#include "foundation/Util/FoundationScriptTypes.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/ScriptCall.h"
#include "engine/reflect/ScriptJson.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/GLogUtil.h"
#include "foundation/Comlib/LoopManager.h"
#include "foundation/Comlib/Tools/ByteArray.h"
#include "foundation/Util/BitMath.h"
#include "foundation/Util/FileUtil.h"
#include "foundation/Util/JsonUtil.h"
#include "foundation/Util/LocalStorageUtil.h"
#include "foundation/Util/RoutineUtil.h"
#include "foundation/Util/SceneObjectUtil.h"
#include "foundation/Util/TimeUtil.h"

namespace Qy {

namespace {

namespace reflect = engine::reflect;
using Assets::Plugins::Scripts::Comlib::GLog;
using Assets::Plugins::Scripts::Comlib::LogLevel;
using Assets::Plugins::Scripts::Comlib::LogShowType;
using Assets::Plugins::Scripts::Comlib::Tools::ByteArray;
using Assets::Plugins::Scripts::Comlib::Tools::ByteArrayPtr;
using Assets::Script::Com::Utils::GLogUtil;
using Json = nlohmann::ordered_json;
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

// The scripts name a kind by its registry name ("Int32", "String", "List" with an element kind).
reflect::Kind KindNamed(std::string_view name) {
    using reflect::Kind;
    for (Kind kind : {Kind::String, Kind::Bool, Kind::Int32, Kind::Int64, Kind::Float, Kind::Double, Kind::List}) {
        if (reflect::KindName(kind) == name) return kind;
    }
    return Kind::None;
}

void RegisterFileUtil(reflect::Registry& registry) {
    using Bytes = std::vector<uint8_t>;
    using Texts = std::vector<std::string>;
    // The first character of a script's separator text.
    auto separatorOf = [](std::string_view text) {
        if (text.empty()) throw std::invalid_argument("the separator is empty");
        return text.front();
    };
    registry.Class<FileUtil>("Qy.FileUtil")
        .Abstract()
        .StaticMethod("LoadFileToByte", &FileUtil::LoadFileToByte)
        .StaticMethod("LoadFileToString", &FileUtil::LoadFileToString)
        .StaticMethod("LoadResToString", &FileUtil::LoadResToString)
        .StaticMethod("LoadAndSave", &FileUtil::LoadAndSave)
        // The routine runs on the shared routine host, as the scripts cannot hold a native routine.
        .StaticMethod(
            "ReadFileStrWithStandardPath",
            [](std::string path, std::function<void(const std::string&)> onCom) {
                RoutineUtil::DoRoutine(FileUtil::ReadFileStrWithStandardPath(std::move(path), std::move(onCom)));
            })
        .StaticMethod("SaveFile", [](const Bytes& bytes, const std::string& savePath,
                                     const std::string& fileUrl) { FileUtil::SaveScriptFile(bytes, savePath, fileUrl); })
        .StaticMethod("SaveFile", [](const Bytes& bytes, const std::string& savePath, const std::string& fileUrl,
                                     const std::function<void()>& action) {
            FileUtil::SaveScriptFile(bytes, savePath, fileUrl, action);
        })
        .StaticMethod("ReadEngineTempTxtFile", &FileUtil::ReadEngineTempTxtFile)
        .StaticMethod("SaveEngineTempTxtFile", &FileUtil::SaveEngineTempTxtFile)
        .StaticMethod("ReadUserText", &FileUtil::ReadUserText)
        .StaticMethod("WriteUserText", &FileUtil::WriteUserText)
        .StaticMethod("GetFileSize", &FileUtil::GetFileSize)
        .StaticMethod("DelFile", &FileUtil::DelFile)
        .StaticMethod("CreateDirectory", &FileUtil::CreateDirectory)
        .StaticMethod("CreateDirByFileName", &FileUtil::CreateDirByFileName)
        // nil extension lists mean "every file", as null does natively.
        .StaticMethod("Delete", [](const std::string& srcDir) { FileUtil::Delete(srcDir); })
        .StaticMethod("Delete", [](const std::string& srcDir, const std::optional<Texts>& filterExts,
                                   bool isDeep) { FileUtil::Delete(srcDir, filterExts, isDeep); })
        .StaticMethod("GetFiles", [](const std::string& dirPath) { return FileUtil::GetFiles(dirPath); })
        .StaticMethod("GetFiles",
                      [](const std::string& dirPath, const std::optional<Texts>& extNames, bool isDeep,
                         const std::optional<Texts>& excludeExts, bool firstReturn) {
                          return FileUtil::GetFiles(dirPath, extNames, isDeep, excludeExts, firstReturn);
                      })
        .StaticMethod("GetCurDirs", &FileUtil::GetCurDirs)
        .StaticMethod("GetDirectoryName", &FileUtil::GetDirectoryName)
        .StaticMethod("GetFileName", [](std::string_view path) { return FileUtil::GetFileName(path); })
        .StaticMethod("GetFileName",
                      [separatorOf](std::string_view path, std::string_view separator) {
                          return FileUtil::GetFileName(path, separatorOf(separator));
                      })
        .StaticMethod("GetFilePathoutExt", &FileUtil::GetFilePathoutExt)
        .StaticMethod("GetFileNameOutExt",
                      [](std::string_view fileName) { return FileUtil::GetFileNameOutExt(fileName); })
        .StaticMethod("GetFileNameOutExt",
                      [separatorOf](std::string_view fileName, std::string_view sep) {
                          return FileUtil::GetFileNameOutExt(fileName, separatorOf(sep));
                      })
        .StaticMethod("ReplaceFirst",
                      [](std::string_view input, std::string_view oldValue, std::string_view newValue) {
                          return FileUtil::ReplaceFirst(input, oldValue, newValue);
                      })
        .StaticMethod("ReplaceFirst", &FileUtil::ReplaceFirst)
        .StaticMethod("ParseList", [](std::string_view text) { return FileUtil::ParseList(text); })
        .StaticMethod("ParseList", &FileUtil::ParseList)
        .StaticMethod("ParseMap", [](std::string_view text) { return FileUtil::ParseMap(text); })
        .StaticMethod("ParseMap", &FileUtil::ParseMap)
        .StaticMethod("GetValue", [](std::string_view text,
                                     std::string_view type) { return FileUtil::GetValue(text, KindNamed(type)); })
        .StaticMethod("GetValue",
                      [](std::string_view text, std::string_view type, std::string_view elementType) {
                          return FileUtil::GetValue(text, KindNamed(type), KindNamed(elementType));
                      })
        .StaticMethod("decodeBase64s", &FileUtil::decodeBase64s)
        .StaticMethod("Decode",
                      [](Bytes data, int32_t step) {
                          FileUtil::Decode(data, step);
                          return data;
                      })
        // The pairs as a list of {key, value} lists, in their order.
        .StaticMethod("FormatRouterUrl",
                      [](const std::string& url, const std::vector<Texts>& params) {
                          FileUtil::KeyValueList pairs;
                          pairs.reserve(params.size());
                          for (size_t i = 0; i < params.size(); ++i) {
                              if (params[i].size() != 2) {
                                  throw std::invalid_argument("pair " + std::to_string(i + 1) + " is not {key, value}");
                              }
                              pairs.emplace_back(params[i][0], params[i][1]);
                          }
                          return FileUtil::FormatRouterUrl(url, pairs);
                      })
        .StaticMethod("DecompressToDirectory", [](const std::string& targetPath, const std::string& zipFilePath) {
            FileUtil::DecompressToDirectory(targetPath, zipFilePath);
        });
}

// A JSON node from a script: nil (or JSON null) is no node.
const Json* NodeOf(const Json& node) { return node.is_null() ? nullptr : &node; }
std::optional<Json> CopyOf(const Json* node) {
    if (!node) return std::nullopt;
    return *node;
}

void RegisterJsonAndTime(reflect::Registry& registry) {
    registry.Class<JsonUtil>("Qy.JsonUtil")
        .Abstract()
        .StaticField("jsonNotNull", &JsonUtil::jsonNotNull)
        .StaticField("jsonOption", &JsonUtil::jsonOption)
        .StaticField("jsonOptionNotAlert", &JsonUtil::jsonOptionNotAlert)
        .StaticMethod("GetJsonString",
                      [](const Json& node, const std::string& name, const std::string& require) {
                          return JsonUtil::GetJsonString(NodeOf(node), name, require);
                      })
        .StaticMethod("GetJsonStringByBase64",
                      [](const Json& node, const std::string& name, const std::string& require) {
                          return JsonUtil::GetJsonStringByBase64(NodeOf(node), name, require);
                      })
        .StaticMethod("GetJsonStringByArr",
                      [](const Json& node, int32_t index, const std::string& tip, const std::string& require) {
                          return JsonUtil::GetJsonStringByArr(NodeOf(node), index, tip, require);
                      })
        .StaticMethod(
            "GetJsonData",
            [](const Json& node, const std::string& name, const std::string& require, const std::string& tip) {
                return CopyOf(JsonUtil::GetJsonData(NodeOf(node), name, require, tip));
            })
        .StaticMethod("GetJsonDataByArr",
                      [](const Json& node, const std::string& name, int32_t index, const std::string& require) {
                          return CopyOf(JsonUtil::GetJsonDataByArr(NodeOf(node), name, index, require));
                      })
        .StaticMethod("GetJsonDataByArrOnlyIndex",
                      [](const Json& node, int32_t index, const std::string& require, const std::string& tip) {
                          return CopyOf(JsonUtil::GetJsonDataByArrOnlyIndex(NodeOf(node), index, require, tip));
                      })
        .StaticMethod("TryGetInt",
                      [](const Json& node, const std::string& key, int32_t defaultValue) {
                          return JsonUtil::TryGetInt(NodeOf(node), key, defaultValue);
                      })
        .StaticMethod("TryGetString",
                      [](const Json& node, const std::string& key, const std::string& defaultValue) {
                          return JsonUtil::TryGetString(NodeOf(node), key, defaultValue);
                      })
        .StaticMethod("HasKey",
                      [](const Json& node, const std::string& name) { return JsonUtil::HasKey(NodeOf(node), name); })
        .StaticMethod("JsonException", [](const std::string& name, const Json& node, const std::string& require) {
            JsonUtil::JsonException(name, NodeOf(node), require);
        });

    // The date ConvertToDateTime gives; the engine's own record of a local time.
    registry.Class<engine::LocalDateTime>("engine.LocalDateTime")
        .Field("year", &engine::LocalDateTime::year)
        .Field("month", &engine::LocalDateTime::month)
        .Field("day", &engine::LocalDateTime::day)
        .Field("hour", &engine::LocalDateTime::hour)
        .Field("minute", &engine::LocalDateTime::minute)
        .Field("second", &engine::LocalDateTime::second)
        .Field("millisecond", &engine::LocalDateTime::millisecond)
        .Field("dayOfWeek", &engine::LocalDateTime::dayOfWeek);
    registry.Class<TimeUtil>("Qy.TimeUtil")
        .Abstract()
        .StaticMethod("TimeStamp", &TimeUtil::TimeStamp)
        .StaticMethod("TimeStampInt", &TimeUtil::TimeStampInt)
        .StaticMethod("ConvertToDateTime", &TimeUtil::ConvertToDateTime)
        .StaticMethod("GetTimeIntern", &TimeUtil::GetTimeIntern)
        .StaticMethod("GetNumIntern", &TimeUtil::GetNumIntern);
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
        .StaticMethod("CreateOrUpdate", reflect::Overload<const std::string&, int32_t>(&LocalStorageUtil::CreateOrUpdate))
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
    RegisterFileUtil(registry);
    RegisterJsonAndTime(registry);
    RegisterSceneObjectUtil(registry);
    RegisterStorageAndBits(registry);
}

}  // namespace Qy
