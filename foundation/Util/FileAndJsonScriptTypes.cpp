// The file, JSON and time helpers' script types, apart from the log's and the scene helpers' unit so
// neither grows too large to compile quickly.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/ScriptCall.h"
#include "engine/reflect/ScriptJson.h"
#include "foundation/Util/FileUtil.h"
#include "foundation/Util/FoundationScriptTypes.h"
#include "foundation/Util/JsonUtil.h"
#include "foundation/Util/RoutineUtil.h"
#include "foundation/Util/TimeUtil.h"

namespace Qy {

namespace {

namespace reflect = engine::reflect;
using Json = nlohmann::ordered_json;
using Plugins::Scripts::Util::RoutineUtil;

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
        .StaticMethod("SaveFile",
                      [](const Bytes& bytes, const std::string& savePath, const std::string& fileUrl) {
                          FileUtil::SaveScriptFile(bytes, savePath, fileUrl);
                      })
        .StaticMethod(
            "SaveFile",
            [](const Bytes& bytes, const std::string& savePath, const std::string& fileUrl,
               const std::function<void()>& action) { FileUtil::SaveScriptFile(bytes, savePath, fileUrl, action); })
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

}  // namespace

void RegisterFileAndJsonScriptTypes(engine::reflect::Registry& registry) {
    RegisterFileUtil(registry);
    RegisterJsonAndTime(registry);
}

}  // namespace Qy
