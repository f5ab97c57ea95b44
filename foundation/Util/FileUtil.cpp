#include "foundation/Util/FileUtil.h"

#include <fmt/format.h>

#include <algorithm>
#include <boost/core/demangle.hpp>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>
#include <ostream>
#include <system_error>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/DiskWrite.h"
#include "engine/web/WebRequest.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/Tools/ZipExtractor.h"
#include "foundation/Util/Base64.h"
#include "foundation/Util/Md5Util.h"
#include "foundation/Util/TimeUtil.h"

namespace Qy {

namespace fs = std::filesystem;
using Assets::Plugins::Scripts::Comlib::GLog;
using Assets::Plugins::Scripts::Comlib::Tools::ZipExtractor;
using engine::reflect::Kind;
using engine::reflect::Value;

namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(kWhiteSpace);
    return text.substr(first, last - first + 1);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator, bool removeEmpty) {
    std::vector<std::string> parts;
    if (separator.empty()) {
        if (!(removeEmpty && text.empty())) parts.emplace_back(text);
        return parts;
    }
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        const std::string_view part = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (!(removeEmpty && part.empty())) parts.emplace_back(part);
        if (end == std::string_view::npos) break;
        start = end + separator.size();
    }
    return parts;
}

bool IsFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

[[noreturn]] void ThrowIo(const std::string& what, const std::string& path, int error) {
    throw IOException(what + " '" + path + "': " + std::strerror(error));
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) ThrowIo("Could not open file", path, errno);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) ThrowIo("Could not read file", path, errno);
    return bytes;
}

// As a UTF-8 text reader: a leading byte-order mark is not part of the text.
std::string ReadText(const std::string& path) {
    std::string text = ReadAll(path);
    if (text.starts_with(kUtf8Bom)) text.erase(0, kUtf8Bom.size());
    return text;
}

// The text a file path reader reports for a missing file, so the log says which one.
std::string ReadExistingText(const std::string& path) {
    if (!IsFile(path)) throw IOException("Could not find file '" + path + "'.");
    return ReadText(path);
}

void WriteAll(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) ThrowIo("Could not open file for writing", path, errno);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) ThrowIo("Could not write file", path, errno);
}

std::string Extension(const fs::path& file) {
    const std::string name = file.filename().string();
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 == name.size()) return {};
    return name.substr(dot);
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Whether the path, made absolute and normalised (symbolic links followed as far as they exist),
// lies inside the persistent data folder.
bool UnderPersistentFolder(const fs::path& path) {
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(fs::absolute(engine::Application::PersistentDataPath()), ec);
    if (ec) return false;
    const fs::path full = fs::weakly_canonical(fs::absolute(path), ec);
    if (ec) return false;
    return full != root && ZipExtractor::IsInside(full, root);
}

// A user file's name, relative to the persistent folder, as a path inside it; none (with an
// error line) for an absolute name or one that climbs out.
std::optional<fs::path> UserPath(const std::string& fileName) {
    const fs::path name(fileName);
    const fs::path path = fs::path(engine::Application::PersistentDataPath()) / name;
    if (fileName.empty() || name.is_absolute() || name.has_root_name() || !UnderPersistentFolder(path)) {
        GLog::Error("user file " + fileName + " refused: the name must stay inside the persistent folder", true);
        return std::nullopt;
    }
    return path;
}

enum class EntryKind { Files, Folders };

// Name order, so results do not depend on the file system's listing order.
std::vector<fs::path> List(const fs::path& dir, EntryKind kind) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
        std::error_code typeEc;
        if (kind == EntryKind::Files ? entry.is_regular_file(typeEc) : entry.is_directory(typeEc)) {
            found.push_back(entry.path());
        }
    }
    if (ec) throw IOException("Could not list folder '" + dir.string() + "': " + ec.message());
    std::sort(found.begin(), found.end());
    return found;
}

std::string Slashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

void CollectFiles(const fs::path& dir, const std::optional<std::vector<std::string>>& extNames, bool isDeep,
                  const std::optional<std::vector<std::string>>& excludeExts, bool firstReturn,
                  std::vector<std::string>& out) {
    bool found = false;
    for (const fs::path& file : List(dir, EntryKind::Files)) {
        const std::string ext = Extension(file);
        if (excludeExts && Contains(*excludeExts, ext)) continue;
        if (extNames && !Contains(*extNames, ext)) continue;
        out.push_back(Slashes(file.string()));
        found = true;
        if (firstReturn) break;
    }
    if (!isDeep || (firstReturn && found)) return;
    for (const fs::path& sub : List(dir, EntryKind::Folders)) {
        CollectFiles(sub, extNames, isDeep, excludeExts, false, out);
    }
}

void DeleteIn(const fs::path& dir, const std::optional<std::vector<std::string>>& filterExts, bool isDeep) {
    for (const fs::path& file : List(dir, EntryKind::Files)) {
        if (filterExts && !Contains(*filterExts, Extension(file))) continue;
        std::error_code ec;
        fs::remove(file, ec);
        if (ec) ThrowIo("Could not delete file", file.string(), ec.value());
    }
    if (!isDeep) return;
    for (const fs::path& sub : List(dir, EntryKind::Folders)) {
        // A linked folder may lie anywhere: deleting through it would reach outside srcDir.
        std::error_code ec;
        if (fs::is_symlink(sub, ec)) continue;
        DeleteIn(sub, filterExts, isDeep);
    }
}

[[noreturn]] void ThrowMissingSeparator() {
    throw ArgumentOutOfRangeException("length", "Length cannot be less than zero.");
}

}  // namespace

// ---- reading and writing files

std::optional<std::vector<uint8_t>> FileUtil::LoadFileToByte(const std::string& fileName) {
    if (!IsFile(fileName)) return std::nullopt;
    const std::string bytes = ReadAll(fileName);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::string FileUtil::LoadFileToString(const std::string& fileName) {
    if (!IsFile(fileName)) return {};
    try {
        return ReadText(fileName);
    } catch (const std::exception& e) {
        GLog::Error(e.what(), true);
        throw;
    }
}

std::string FileUtil::LoadResToString(const std::string& fileName) {
    const std::shared_ptr<engine::TextAsset> asset = engine::Resources::Load(fileName);
    return asset ? asset->Text() : std::string();
}

std::string FileUtil::LoadAndSave(const std::string& fileName) {
    std::string text = LoadFileToString(fileName);
    if (!text.empty()) return text;
    return LoadResToString(GetFileNameOutExt(fileName));
}

engine::Routine FileUtil::ReadFileStrWithStandardPath(std::string path, std::function<void(const std::string&)> onCom) {
    std::string text;
    const std::string resolved = ResolvePackagedPath(path);
    if (resolved.find("://") != std::string::npos) {
        auto request = engine::WebRequest::Get(resolved);
        request->AllowFileUrls();  // a packaged file: reading it is the job
        request->Send();
        co_await request;
        if (request->Result() == engine::WebResult::Success) {
            text = request->Text();
        } else {
            GLog::Error(path + ": " + request->Error(), true);
        }
    } else {
        try {
            text = ReadExistingText(resolved);
        } catch (const std::exception& e) {
            GLog::Error(e.what(), true);
        }
    }
    if (onCom) onCom(text);
}

std::string FileUtil::ResolvePackagedPath(std::string path) {
    // Most paths are plain: no prefix to build for them, and the path is handed back without a copy.
    if (!path.starts_with("jar:file://")) return path;
    const std::string packaged = "jar:file://" + engine::Application::DataPath() + "!/assets/";
    if (!path.starts_with(packaged)) return path;
    return engine::Application::StreamingAssetsPath() + "/" + path.substr(packaged.size());
}

void FileUtil::SaveFile(std::span<const uint8_t> bytes, const std::string& savePath, const std::string& fileUrl,
                        const std::function<void()>& action) {
    CreateDirectory(savePath);
    std::string error;
    if (!engine::DiskWrite::WriteAtomic(savePath + "/" + fileUrl,
                                        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                        &error)) {
        throw IOException(error);
    }
    if (action) action();
}

void FileUtil::SaveScriptFile(std::span<const uint8_t> bytes, const std::string& savePath, const std::string& fileUrl,
                              const std::function<void()>& action) {
    if (!UnderPersistentFolder(fs::path(savePath) / fileUrl)) {
        GLog::Error("SaveFile refused " + savePath + "/" + fileUrl + ": scripts write under the persistent folder only",
                    true);
        return;
    }
    SaveFile(bytes, savePath, fileUrl, action);
}

std::vector<std::string> FileUtil::ReadEngineTempTxtFile(const std::string& path) {
    if (!IsFile(path)) {
        CreateDirByFileName(path);
        WriteAll(path, {});
    }
    return Split(ReadText(path), "\n", true);
}

void FileUtil::SaveEngineTempTxtFile(const std::string& path, const std::vector<std::string>& lines) {
    CreateDirByFileName(path);
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    WriteAll(path, text);
}

std::string FileUtil::ReadUserText(const std::string& fileName) {
    try {
        const std::optional<fs::path> path = UserPath(fileName);
        if (!path) return {};
        if (!IsFile(path->string())) {
            GLog::Info(fileName + " not found");
            return {};
        }
        return ReadText(path->string());
    } catch (const std::exception& e) {
        GLog::Error(e.what(), true);
        return {};
    }
}

bool FileUtil::WriteUserText(const std::string& fileName, const std::string& text) {
    const std::optional<fs::path> path = UserPath(fileName);
    if (!path) return false;
    std::string error;
    if (engine::DiskWrite::WriteAtomic(path->string(), text, &error)) return true;
    GLog::Error(error, true);
    return false;
}

int64_t FileUtil::GetFileSize(const std::string& fileName) {
    std::error_code ec;
    if (!fs::is_regular_file(fileName, ec)) return 0;
    const uintmax_t size = fs::file_size(fileName, ec);
    return ec ? 0 : static_cast<int64_t>(size);
}

void FileUtil::DelFile(const std::string& file) {
    if (!IsFile(file)) return;
    std::error_code ec;
    fs::remove(file, ec);
    if (ec) ThrowIo("Could not delete file", file, ec.value());
}

void FileUtil::CreateDirectory(const std::string& path) {
    if (path.empty()) throw ArgumentException("Path cannot be the empty string.", "path");
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) ThrowIo("Could not create folder", path, ec.value());
}

void FileUtil::CreateDirByFileName(const std::string& filePath) {
    const std::string folder = fs::path(filePath).parent_path().string();
    std::error_code ec;
    if (!folder.empty() && !fs::is_directory(folder, ec)) CreateDirectory(folder);
}

void FileUtil::Delete(const std::string& srcDir, const std::optional<std::vector<std::string>>& filterExts,
                      bool isDeep) {
    std::error_code ec;
    if (!fs::is_directory(srcDir, ec)) throw IOException("Could not find a part of the path '" + srcDir + "'.");
    DeleteIn(srcDir, filterExts, isDeep);
}

std::vector<std::string> FileUtil::GetFiles(const std::string& dirPath,
                                            const std::optional<std::vector<std::string>>& extNames, bool isDeep,
                                            const std::optional<std::vector<std::string>>& excludeExts,
                                            bool firstReturn) {
    std::vector<std::string> files;
    std::error_code ec;
    if (!fs::is_directory(dirPath, ec)) return files;
    CollectFiles(dirPath, extNames, isDeep, excludeExts, firstReturn, files);
    return files;
}

std::vector<std::string> FileUtil::GetCurDirs(const std::string& dirPath) {
    std::vector<std::string> dirs;
    std::error_code ec;
    if (!fs::is_directory(dirPath, ec)) return dirs;
    for (const fs::path& dir : List(dirPath, EntryKind::Folders)) dirs.push_back(dir.string());
    return dirs;
}

void FileUtil::CopyMem(std::istream& input, std::ostream& output) {
    char buffer[4096];
    for (;;) {
        input.read(buffer, sizeof buffer);
        const std::streamsize got = input.gcount();
        if (got > 0) output.write(buffer, got);
        if (!input) break;
    }
    output.flush();
}

// ---- paths and texts

std::string FileUtil::GetDirectoryName(std::string_view fileName) {
    const size_t slash = fileName.rfind('/');
    if (slash == std::string_view::npos) ThrowMissingSeparator();
    return std::string(fileName.substr(0, slash));
}

std::string FileUtil::GetFileName(std::string_view path, char separator) {
    const size_t at = path.rfind(separator);
    return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

std::string FileUtil::GetFilePathoutExt(std::string_view fileName) {
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos) ThrowMissingSeparator();
    return std::string(fileName.substr(0, dot));
}

std::string FileUtil::GetFileNameOutExt(std::string_view fileName, char sep) {
    const std::string name = GetFileName(fileName, sep);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) ThrowMissingSeparator();
    return name.substr(0, dot);
}

std::string FileUtil::ReplaceFirst(std::string_view input, std::string_view oldValue, std::string_view newValue,
                                   int32_t startAt) {
    if (startAt < 0 || static_cast<size_t>(startAt) > input.size()) {
        throw ArgumentOutOfRangeException("startIndex",
                                          "Index was out of range. Must be non-negative and less than "
                                          "or equal to the size of the collection.");
    }
    const size_t at = input.find(oldValue, static_cast<size_t>(startAt));
    if (at == std::string_view::npos) return std::string(input);
    std::string out(input.substr(0, at));
    out += newValue;
    out += input.substr(at + oldValue.size());
    return out;
}

std::vector<std::string> FileUtil::ParseList(std::string_view text, std::string_view separator) {
    if (text.empty()) return {};
    return Split(Trim(text), separator, false);
}

std::map<std::string, std::string> FileUtil::ParseMap(std::string_view text, std::string_view keyValueSeparator,
                                                      std::string_view mapSeparator) {
    std::map<std::string, std::string> map;
    const std::vector<std::string> entries = Split(text, mapSeparator, true);
    for (size_t i = 0; i < entries.size(); ++i) {
        std::vector<std::string> pair = Split(entries[i], keyValueSeparator, false);
        if (pair.size() != 2) {
            GLog::Warning(fmt::format("KeyValuePair are not match: {0}, index {1} of {2}.", entries[i], i, text));
            continue;
        }
        if (map.contains(pair[0])) {
            GLog::Warning(fmt::format("Key {0} already exist, index {1} of {2}.", pair[0], i, text));
            continue;
        }
        map.emplace(std::move(pair[0]), std::move(pair[1]));
    }
    return map;
}

Value FileUtil::GetValue(std::string_view text, Kind kind, Kind elementKind) {
    switch (kind) {
        case Kind::String:
            return Value::From(text);
        case Kind::Bool:
            return Value::From(*GetValue<bool>(text));
        case Kind::Int32:
            return Value::From(ToInteger<int32_t>(text));
        case Kind::Int64:
            return Value::From(ToInteger<int64_t>(text));
        case Kind::Float:
            return Value::From(ParseFloat(text));
        case Kind::Double:
            return Value::From(ParseDouble(text));
        case Kind::List: {
            switch (elementKind) {
                case Kind::String:
                case Kind::Bool:
                case Kind::Int32:
                case Kind::Int64:
                case Kind::Float:
                case Kind::Double:
                    break;
                default:
                    return {};
            }
            std::vector<Value> items;
            for (const std::string& entry : ParseList(text, ",")) items.push_back(GetValue(entry, elementKind));
            return Value::List(std::move(items));
        }
        default:
            return {};
    }
}

double FileUtil::ParseDouble(std::string_view text) {
    std::string_view number = Trim(text);
    if (number.starts_with('+') && !number.substr(1).starts_with('-')) number.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (number.empty() || ec == std::errc::invalid_argument || end != number.data() + number.size()) {
        throw FormatException("Input string was not in a correct format.");
    }
    // Too large gives an infinity and too small a zero, as the runtime's parser does.
    if (ec == std::errc::result_out_of_range) return std::strtod(std::string(number).c_str(), nullptr);
    return value;
}

float FileUtil::ParseFloat(std::string_view text) {
    std::string_view number = Trim(text);
    if (number.starts_with('+') && !number.substr(1).starts_with('-')) number.remove_prefix(1);
    float value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (number.empty() || ec == std::errc::invalid_argument || end != number.data() + number.size()) {
        throw FormatException("Input string was not in a correct format.");
    }
    if (ec == std::errc::result_out_of_range) return std::strtof(std::string(number).c_str(), nullptr);
    return value;
}

void FileUtil::ThrowOutOfRange(const std::type_info& type) {
    throw ArgumentOutOfRangeException(
        "value", "Value was either too large or too small for " + boost::core::demangle(type.name()) + ".");
}

std::string FileUtil::decodeBase64s(std::string_view text) {
    try {
        const std::vector<uint8_t> bytes = Base64::Decode(text);
        return std::string(bytes.begin(), bytes.end());
    } catch (const FormatException&) {
        return std::string(text);
    }
}

std::vector<uint8_t>& FileUtil::Decode(std::vector<uint8_t>& data, int32_t step) {
    // Only the low byte of step advances the positions; at 0 they would never move.
    const size_t stride = static_cast<uint32_t>(step) & 0xFFu;
    if (stride == 0) return data;
    const auto key = static_cast<uint8_t>(std::max(step % kDecodeModulus, kDecodeMinimum));
    for (size_t i = 0; i < data.size(); i += stride) data[i] ^= key;
    return data;
}

std::string FileUtil::FormatRouterUrl(const std::string& url, const KeyValueList& params) {
    const std::string time = TimeUtil::TimeStamp();
    std::string query = url + "?";
    std::string signature = RouterSignPrefix + time;
    for (size_t i = 0; i < params.size(); ++i) {
        const auto& [key, value] = params[i];
        if (i > 0) query += '&';
        query += key + "=" + value;
        signature += "#" + key + "|" + value;
    }
    return query + "&time=" + time + "&md5=" + Md5Util::CreateMd5(signature);
}

// ---- XML

std::string FileUtil::GetXmlData(std::string_view name, std::vector<SecurityElement>& dataList) {
    const auto it =
        std::find_if(dataList.begin(), dataList.end(), [&](const SecurityElement& e) { return e.Tag() == name; });
    if (it == dataList.end()) return {};
    std::string text = it->Text();
    dataList.erase(it);
    return text;
}

SecurityElement FileUtil::BuildXmlData(const engine::reflect::TypeInfo* type, const void* instance,
                                       const std::type_info& cppType) {
    const engine::reflect::TypeInfo& info = RequireRegistered(type, cppType);
    SecurityElement data("data");
    info.ForEachMember([&](const engine::reflect::MemberInfo& member) {
        if (member.scriptVisible) data.AddChild(SecurityElement(member.name, info.Get(instance, member).ToText()));
    });
    return data;
}

const engine::reflect::TypeInfo& FileUtil::RequireRegistered(const engine::reflect::TypeInfo* type,
                                                             const std::type_info& cppType) {
    if (!type) {
        throw ArgumentException("Type " + boost::core::demangle(cppType.name()) +
                                " is not in the reflection registry.");
    }
    return *type;
}

// ---- archives

void FileUtil::DecompressToDirectory(const std::string& targetPath, const std::string& zipFilePath) {
    if (!IsFile(zipFilePath)) {
        GLog::Error("Zip not found: " + zipFilePath, true);
        return;
    }
    ZipExtractor::ExtractFile(zipFilePath, targetPath).ThrowIfFailed();
}

void FileUtil::DecompressToDirectory(const std::string& targetPath, std::span<const uint8_t> zipBytes) {
    ZipExtractor::ExtractMemory(zipBytes, targetPath).ThrowIfFailed();
}

}  // namespace Qy
