#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Kind.h"
#include "engine/reflect/Record.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/Value.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Util/SecurityElement.h"

namespace Qy {

namespace detail {
template <class T>
struct IsStdVector : std::false_type {};
template <class E, class A>
struct IsStdVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};
template <class T>
struct IsStdMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsStdMap<std::map<K, V, C, A>> : std::true_type {
    using Key = K;
    using Mapped = V;
};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// The types the text conversion understands; any other gives null.
template <class T>
constexpr bool ConvertsFromText() {
    if constexpr (std::is_same_v<T, std::string> || std::is_arithmetic_v<T>) {
        return true;
    } else if constexpr (IsStdVector<T>::value) {
        return ConvertsFromText<typename IsStdVector<T>::Element>();
    } else if constexpr (IsStdMap<T>::value) {
        return ConvertsFromText<typename IsStdMap<T>::Key>() && ConvertsFromText<typename IsStdMap<T>::Mapped>();
    } else {
        return false;
    }
}
}  // namespace detail

// File, path, text-parsing, XML, zip and per-install text helpers of the boot and update code.
// Paths are plain text with "/" between folders unless a separator is passed. The routine and the
// packaged-resource loads belong to the main thread; the other helpers may run on any thread.
class FileUtil {
public:
    using KeyValueList = std::vector<std::pair<std::string, std::string>>;

    // The 23-character text that starts every router signature; set at start-up, never logged.
    inline static std::string RouterSignPrefix = "vesk-router-sign-prefix";

    // ---- reading and writing files

    // Null when the file does not exist.
    static std::optional<std::vector<uint8_t>> LoadFileToByte(const std::string& fileName);
    // "" when the file does not exist; a failed read is logged with its stack and thrown again.
    static std::string LoadFileToString(const std::string& fileName);
    // The packaged text resource of that name, "" when there is none.
    static std::string LoadResToString(const std::string& fileName);
    // The file's text, or when that is empty the packaged resource named by its file name
    // without folder and extension.
    static std::string LoadAndSave(const std::string& fileName);
    // A routine for the caller to start on a host. A path with "://" is fetched with a web GET (a
    // packaged-assets path is read from the packaged folder first, see ResolvePackagedPath); any
    // other path is read as a file. Failures are logged with the stack and give "". onCom, when
    // set, gets the text.
    static engine::Routine ReadFileStrWithStandardPath(std::string path, std::function<void(const std::string&)> onCom);
    // On the emulated Android device the packaged-assets folder is addressed as
    // "jar:file://<data path>!/assets/<rest>"; this gives "<streaming assets path>/<rest>" for such
    // a path and the path unchanged otherwise. The one place that mapping lives: bundle loading
    // uses it too.
    static std::string ResolvePackagedPath(std::string path);
    // Creates savePath, writes savePath + "/" + fileUrl (replacing the file atomically: on a
    // failure the old copy stays and Qy::IOException is thrown), then calls action.
    static void SaveFile(std::span<const uint8_t> bytes, const std::string& savePath, const std::string& fileUrl,
                         const std::function<void()>& action = nullptr);
    // SaveFile for a path a script handed in: it must lie under the persistent folder once
    // normalised, else it is refused with an error line and nothing is written.
    static void SaveScriptFile(std::span<const uint8_t> bytes, const std::string& savePath, const std::string& fileUrl,
                               const std::function<void()>& action = nullptr);
    // The file's lines split at "\n" without empty ones; a missing file (and folder) is created empty.
    static std::vector<std::string> ReadEngineTempTxtFile(const std::string& path);
    // Each entry followed by "\n", so that ReadEngineTempTxtFile gives the same non-empty lines back.
    static void SaveEngineTempTxtFile(const std::string& path, const std::vector<std::string>& lines);
    // Text files in the persistent data folder. The later system configuration's root path is that
    // folder + "/", which the foundation cannot include, so it is built here from the engine's path.
    // A missing file logs fileName + " not found" and gives ""; other failures are logged. A name
    // that is absolute or leaves the folder ("../x") is refused with an error line. A write replaces
    // the file atomically: false (and an error line) when it fails, the old copy whole.
    static std::string ReadUserText(const std::string& fileName);
    static bool WriteUserText(const std::string& fileName, const std::string& text);
    // 0 when missing.
    static int64_t GetFileSize(const std::string& fileName);
    static void DelFile(const std::string& file);
    static void CreateDirectory(const std::string& path);
    static void CreateDirByFileName(const std::string& filePath);
    // Deletes the files whose extension (".txt") is in filterExts, or every file when it is null;
    // isDeep goes through every subfolder. Folders stay. A missing srcDir throws Qy::IOException.
    static void Delete(const std::string& srcDir,
                       const std::optional<std::vector<std::string>>& filterExts = std::nullopt, bool isDeep = false);
    // File paths with "\" turned into "/", in name order per folder. A file is skipped when its
    // extension is in excludeExts or, with extNames given, not in extNames. firstReturn stops at the
    // first hit in dirPath itself; isDeep then searches every subfolder fully unless that hit was
    // found. A missing folder gives an empty list.
    static std::vector<std::string> GetFiles(const std::string& dirPath,
                                             const std::optional<std::vector<std::string>>& extNames = std::nullopt,
                                             bool isDeep = false,
                                             const std::optional<std::vector<std::string>>& excludeExts = std::nullopt,
                                             bool firstReturn = false);
    // The immediate subfolders in name order; empty for a missing folder.
    static std::vector<std::string> GetCurDirs(const std::string& dirPath);
    // In chunks of 4096 bytes; flushes the output.
    static void CopyMem(std::istream& input, std::ostream& output);

    // ---- paths and texts

    // The helpers that cut before a character throw Qy::ArgumentOutOfRangeException when it is absent.
    static std::string GetDirectoryName(std::string_view fileName);
    static std::string GetFileName(std::string_view path, char separator = '/');
    static std::string GetFilePathoutExt(std::string_view fileName);
    static std::string GetFileNameOutExt(std::string_view fileName, char sep = '/');
    // Ordinal; startAt past the end throws Qy::ArgumentOutOfRangeException.
    static std::string ReplaceFirst(std::string_view input, std::string_view oldValue, std::string_view newValue,
                                    int32_t startAt = 0);
    // The trimmed text split at the separator, empty entries kept; empty for "".
    static std::vector<std::string> ParseList(std::string_view text, std::string_view separator = ",");
    // Ordered by key. Empty entries are skipped; an entry that is not exactly one key and one value,
    // and a repeated key (the first value stays), are logged as warnings.
    static std::map<std::string, std::string> ParseMap(std::string_view text, std::string_view keyValueSeparator = ":",
                                                       std::string_view mapSeparator = ",");

    // The text as T: std::string as it is; integers parsed as a double and rounded half to even;
    // float and double parsed; bool false for "0" and "false", true for any other text;
    // std::vector<E> from ParseList(text, ",") and std::map<K, V> (ordered by key) from
    // ParseMap(text, ":", ","), entry by entry. Null for any other T. Text that is not a number
    // throws Qy::FormatException; a number outside an integer type's range throws
    // Qy::ArgumentOutOfRangeException.
    template <class T>
    static std::optional<T> GetValue(std::string_view text);
    // The same for scripts, by kind: String, Bool, Int32, Int64, Float, Double, and List of one of
    // those (elementKind). A null Value for any other kind.
    static engine::reflect::Value GetValue(std::string_view text, engine::reflect::Kind kind,
                                           engine::reflect::Kind elementKind = engine::reflect::Kind::None);

    // The Base64-decoded bytes as text; the input unchanged when it is not Base64.
    static std::string decodeBase64s(std::string_view text);
    // XORs one byte derived from step into the bytes at 0, step, 2 * step, ... (step modulo 256),
    // in place, and returns data. A step whose low byte is 0 leaves data unchanged.
    static std::vector<uint8_t>& Decode(std::vector<uint8_t>& data, int32_t step);
    // The XOR byte is max(step % 251, 17): a prime modulus spreads the steps, and the minimum keeps
    // small steps from giving a byte that barely changes the data.
    static constexpr int32_t kDecodeModulus = 251;
    static constexpr int32_t kDecodeMinimum = 17;
    // url?k1=v1&k2=v2&time=<TimeStamp>&md5=<md5 of prefix + time + "#k|v"...>, unescaped, in order.
    static std::string FormatRouterUrl(const std::string& url, const KeyValueList& params);

    // ---- XML

    // A "root" element holding a "data" element with one child per script-visible field and
    // property of config (named after it, with its value's text), then config.SerializeXML(data)
    // when T has that method. Returns the tree; path is not written to. A type missing from the
    // reflection registry throws Qy::ArgumentException.
    template <class T>
    static SecurityElement SaveXml(T& config, const std::string& path);
    // The text of the first element tagged name, which is removed from the list; "" when none.
    static std::string GetXmlData(std::string_view name, std::vector<SecurityElement>& dataList);

    // ---- archives

    // Extracts the archive file into targetPath with the system's zip extractor, or logs
    // "Zip not found: " + path when it does not exist. A bad or unsafe archive throws Qy::IOException.
    static void DecompressToDirectory(const std::string& targetPath, const std::string& zipFilePath);
    // The same for an archive held in memory.
    static void DecompressToDirectory(const std::string& targetPath, std::span<const uint8_t> zipBytes);

    // ---- generic helpers

    // A new T: value types default-made; for std::shared_ptr<X> a new X, or null when X has no
    // parameterless constructor.
    template <class T>
    static T GetDefaultValue();
    // The value, else GetDefaultValue of the mapped type (also for a null dictionary).
    template <class M>
    static typename M::mapped_type Get(const M* dictionary, const typename M::key_type& key);
    template <class M>
    static typename M::mapped_type Get(const M& dictionary, const typename M::key_type& key) {
        return Get(&dictionary, key);
    }
    // The value, else a value-initialised one (null for pointers).
    template <class M>
    static typename M::mapped_type GetValueOrDefault(const M* dictionary, const typename M::key_type& key);
    template <class M>
    static typename M::mapped_type GetValueOrDefault(const M& dictionary, const typename M::key_type& key) {
        return GetValueOrDefault(&dictionary, key);
    }
    // A new list; empty for null.
    template <std::ranges::input_range R>
    static std::vector<std::ranges::range_value_t<R>> ToList(const R& sequence);
    template <std::ranges::input_range R>
    static std::vector<std::ranges::range_value_t<R>> ToList(const R* sequence) {
        return sequence ? ToList(*sequence) : std::vector<std::ranges::range_value_t<R>>{};
    }
    // First-seen order, without repeats; empty for null.
    template <std::ranges::input_range R>
    static std::vector<std::ranges::range_value_t<R>> Distinct(const R& sequence);
    template <std::ranges::input_range R>
    static std::vector<std::ranges::range_value_t<R>> Distinct(const R* sequence) {
        return sequence ? Distinct(*sequence) : std::vector<std::ranges::range_value_t<R>>{};
    }
    // A deep copy member by member through the reflection registry (nested records and lists are
    // copied; object handles still point at the same objects). A type missing from the registry
    // throws Qy::ArgumentException.
    template <class T>
    static T Clone(const T& source);
    // Null stays null.
    template <class T>
    static std::shared_ptr<T> Clone(const std::shared_ptr<T>& source) {
        return source ? std::make_shared<T>(Clone(*source)) : nullptr;
    }
    // Reads nothing: T's default value.
    template <class T>
    static T GetObjectFromXml(std::string_view text) {
        (void)text;
        return T{};
    }

private:
    static double ParseDouble(std::string_view text);
    static float ParseFloat(std::string_view text);
    [[noreturn]] static void ThrowOutOfRange(const std::type_info& type);
    static SecurityElement BuildXmlData(const engine::reflect::TypeInfo* type, const void* instance,
                                        const std::type_info& cppType);
    static const engine::reflect::TypeInfo& RequireRegistered(const engine::reflect::TypeInfo* type,
                                                              const std::type_info& cppType);

    template <class T>
    static T ToInteger(std::string_view text) {
        // nearbyint rounds half to even, as the runtime's conversion does.
        const double rounded = std::nearbyint(ParseDouble(text));
        const double end = std::ldexp(1.0, std::numeric_limits<T>::digits);  // one past the largest
        const double lowest = std::is_signed_v<T> ? -end : 0.0;
        if (!(rounded >= lowest && rounded < end)) ThrowOutOfRange(typeid(T));
        return static_cast<T>(rounded);
    }
};

// ---- template definitions

template <class T>
std::optional<T> FileUtil::GetValue(std::string_view text) {
    if constexpr (!detail::ConvertsFromText<T>()) {
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return std::string(text);
    } else if constexpr (std::is_same_v<T, bool>) {
        return !(text == "0" || text == "false");
    } else if constexpr (std::is_integral_v<T>) {
        return ToInteger<T>(text);
    } else if constexpr (std::is_same_v<T, float>) {
        return ParseFloat(text);
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(ParseDouble(text));
    } else if constexpr (detail::IsStdVector<T>::value) {
        using E = typename detail::IsStdVector<T>::Element;
        T list;
        for (const std::string& entry : ParseList(text, ",")) list.push_back(std::move(*GetValue<E>(entry)));
        return list;
    } else {
        using K = typename detail::IsStdMap<T>::Key;
        using V = typename detail::IsStdMap<T>::Mapped;
        T map;
        for (const auto& [key, value] : ParseMap(text, ":", ",")) {
            map.emplace(std::move(*GetValue<K>(key)), std::move(*GetValue<V>(value)));
        }
        return map;
    }
}

template <class T>
SecurityElement FileUtil::SaveXml(T& config, const std::string& path) {
    using U = std::remove_cv_t<T>;
    (void)path;
    SecurityElement data = BuildXmlData(engine::reflect::Registry::Global().Of<U>(), &config, typeid(U));
    if constexpr (requires(T & c, SecurityElement & e) { c.SerializeXML(e); }) config.SerializeXML(data);
    SecurityElement root("root");
    root.AddChild(std::move(data));
    return root;
}

template <class T>
T FileUtil::GetDefaultValue() {
    if constexpr (detail::IsSharedPtr<T>::value) {
        using X = typename T::element_type;
        if constexpr (std::is_default_constructible_v<X> && !std::is_abstract_v<X>) {
            return std::make_shared<X>();
        } else {
            return nullptr;
        }
    } else {
        static_assert(std::is_default_constructible_v<T>, "GetDefaultValue needs a parameterless constructor");
        return T{};
    }
}

template <class M>
typename M::mapped_type FileUtil::Get(const M* dictionary, const typename M::key_type& key) {
    if (dictionary) {
        if (auto it = dictionary->find(key); it != dictionary->end()) return it->second;
    }
    return GetDefaultValue<typename M::mapped_type>();
}

template <class M>
typename M::mapped_type FileUtil::GetValueOrDefault(const M* dictionary, const typename M::key_type& key) {
    if (dictionary) {
        if (auto it = dictionary->find(key); it != dictionary->end()) return it->second;
    }
    return typename M::mapped_type{};
}

template <std::ranges::input_range R>
std::vector<std::ranges::range_value_t<R>> FileUtil::ToList(const R& sequence) {
    return std::vector<std::ranges::range_value_t<R>>(std::ranges::begin(sequence), std::ranges::end(sequence));
}

template <std::ranges::input_range R>
std::vector<std::ranges::range_value_t<R>> FileUtil::Distinct(const R& sequence) {
    using E = std::ranges::range_value_t<R>;
    std::vector<E> out;
    if constexpr (requires(const E& e) { std::hash<E>{}(e); }) {
        std::unordered_set<E> seen;
        for (const E& e : sequence) {
            if (seen.insert(e).second) out.push_back(e);
        }
    } else {
        for (const E& e : sequence) {
            if (std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
        }
    }
    return out;
}

template <class T>
T FileUtil::Clone(const T& source) {
    static_assert(!std::is_base_of_v<engine::Object, T>, "engine objects are cloned with Instantiate");
    static_assert(std::is_default_constructible_v<T>, "Clone needs a parameterless constructor");
    const engine::reflect::TypeInfo& type = RequireRegistered(engine::reflect::Registry::Global().Of<T>(), typeid(T));
    T copy{};
    engine::reflect::RecordValue::Read(type, &source)->WriteTo(&copy);
    return copy;
}

}  // namespace Qy
