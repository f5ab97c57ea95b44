// Device profiles: a game folder's canned answers of the phone's Java side.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "engine/core/Console.h"
#include "engine/java/JavaTable.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

JavaValue ProfileValue(const Json& node) {
    switch (node.type()) {
        case Json::value_t::null:
            return {};
        case Json::value_t::boolean:
            return node.get<bool>();
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: {
            if (node.is_number_unsigned() && node.get<uint64_t>() > std::numeric_limits<int64_t>::max()) break;
            const int64_t value = node.get<int64_t>();
            if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
                return static_cast<int32_t>(value);
            }
            return value;
        }
        case Json::value_t::number_float:
            return node.get<double>();
        case Json::value_t::string:
            return node.get<std::string>();
        case Json::value_t::array: {
            JavaValue::Bytes bytes;
            for (const Json& item : node) {
                if (!item.is_number_integer() || item.get<int64_t>() < 0 || item.get<int64_t>() > 255) {
                    throw std::invalid_argument("a byte array holds numbers from 0 to 255");
                }
                bytes.push_back(static_cast<uint8_t>(item.get<int64_t>()));
            }
            return bytes;
        }
        default:
            break;
    }
    throw std::invalid_argument("not a Java value: " + node.dump());
}

detail::JavaAnswerRule ProfileRule(const Json& node, bool allowCases) {
    detail::JavaAnswerRule rule;
    if (!node.is_object()) {
        rule.returns = ProfileValue(node);
        return rule;
    }
    for (const auto& [key, value] : node.items()) {
        if (key == "returns") {
            rule.returns = ProfileValue(value);
        } else if (key == "when" && allowCases && value.is_object()) {
            for (const auto& [text, sub] : value.items()) rule.when.push_back({text, ProfileRule(sub, false)});
        } else if (key == "send" && value.is_array()) {
            for (const Json& m : value) {
                if (!m.is_object() || !m.contains("object") || !m.contains("method") || !m["object"].is_string() ||
                    !m["method"].is_string() || (m.contains("text") && !m["text"].is_string())) {
                    throw std::invalid_argument("a message to send is {\"object\", \"method\", \"text\"}");
                }
                rule.send.push_back(
                    {m["object"].get<std::string>(), m["method"].get<std::string>(), m.value("text", std::string())});
            }
        } else {
            throw std::invalid_argument("unexpected \"" + key + "\" in an answer");
        }
    }
    return rule;
}

// A field keeps the kind of number it was defined with.
JavaValue FieldValue(const JavaValue& value, const JavaValue& old) {
    switch (old.Kind()) {
        case JavaKind::Int:
            return detail::JavaCoerce(value, {'I', {}});
        case JavaKind::Long:
            return detail::JavaCoerce(value, {'J', {}});
        case JavaKind::Float:
            return detail::JavaCoerce(value, {'F', {}});
        case JavaKind::Double:
            return detail::JavaCoerce(value, {'D', {}});
        default:
            return value;
    }
}

}  // namespace

bool JavaRegistry::ApplyDeviceProfile(const std::string& jsonText, const std::string& origin) {
    const Json doc = Json::parse(jsonText, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Console::Error(origin + ": not a JSON object");
        return false;
    }
    bool clean = true;
    auto report = [&](const std::string& where, const std::string& what) {
        Console::Error(origin + ": " + where + ": " + what);
        clean = false;
    };
    for (const auto& [key, value] : doc.items()) {
        if (key != "classes") report(key, "unknown key");
    }
    const auto classes = doc.find("classes");
    if (classes == doc.end()) return clean;
    if (!classes->is_object()) {
        report("classes", "not an object");
        return false;
    }
    detail::JavaTable& table = detail::TheJavaTable();
    for (const auto& [rawName, profile] : classes->items()) {
        const std::string className = detail::NormalJavaClassName(rawName);
        if (!profile.is_object()) {
            report(className, "not an object");
            continue;
        }
        for (const auto& [key, entries] : profile.items()) {
            if ((key != "methods" && key != "staticFields") || !entries.is_object()) {
                report(className + "." + key, "expected \"methods\" or \"staticFields\" objects");
                continue;
            }
            for (const auto& [member, node] : entries.items()) {
                try {
                    std::lock_guard lock(table.mutex);
                    detail::JavaClassDef& def = detail::ClassOf(table, className);
                    if (key == "methods") {
                        detail::SetJavaAnswer(def, member, ProfileRule(node, true));
                    } else {
                        const auto old = def.fields.find(member);
                        JavaValue value =
                            FieldValue(ProfileValue(node), old == def.fields.end() ? JavaValue() : old->second);
                        def.fields[member] = std::move(value);
                    }
                } catch (const std::exception& e) {
                    report(className + "." + member, e.what());
                }
            }
        }
    }
    return clean;
}

bool JavaRegistry::LoadDeviceProfile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (in && !std::filesystem::is_directory(path, ec)) {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (!in || std::filesystem::is_directory(path, ec)) {
        Console::Error("device profile " + path + ": cannot be read");
        return false;
    }
    return ApplyDeviceProfile(text, "device profile " + path);
}

}  // namespace engine
