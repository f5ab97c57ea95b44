#include "engine/core/Prefs.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Console.h"
#include "engine/core/DiskWrite.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr int kFileVersion = 1;
constexpr const char* kFileName = "prefs.json";
// What DiskWrite names the temporaries of the prefs file.
const std::string kTempPrefix = std::string("prefs.json") + std::string(DiskWrite::kTempMarker);

// A finite float is written as the double that reads back to it, preferring its shortest form
// ("0.1", not "0.10000000149011612") when that also reads back bit for bit. Non-finite values
// have no JSON number, so they go as their bit pattern.
Json FloatToJson(float v) {
    const uint32_t bits = std::bit_cast<uint32_t>(v);
    if (!std::isfinite(v)) return fmt::format("0x{:08x}", bits);
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, v);
    double shortest = 0;
    auto read = std::from_chars(text, written.ptr, shortest);
    if (written.ec == std::errc() && read.ec == std::errc() &&
        std::bit_cast<uint32_t>(static_cast<float>(shortest)) == bits) {
        return shortest;
    }
    return static_cast<double>(v);
}

bool FloatFromJson(const Json& v, float& out) {
    if (v.is_number()) {
        const double d = v.get<double>();
        // Anything below FLT_MAX plus half an ulp still rounds to a finite float (the shortest
        // form of FLT_MAX, 3.4028235e38, is just above it).
        const double limit = static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
        if (!std::isfinite(d) || std::fabs(d) >= limit) return false;
        out = static_cast<float>(d);
        return true;
    }
    if (!v.is_string()) return false;
    const std::string& s = v.get_ref<const std::string&>();
    uint32_t bits = 0;
    if (s.size() != 10 || s.compare(0, 2, "0x") != 0) return false;
    auto read = std::from_chars(s.data() + 2, s.data() + s.size(), bits, 16);
    if (read.ec != std::errc() || read.ptr != s.data() + s.size()) return false;
    out = std::bit_cast<float>(bits);
    return true;
}

bool IntFromJson(const Json& v, int32_t& out) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        out = static_cast<int32_t>(u);
        return true;
    }
    if (!v.is_number_integer()) return false;
    const auto i = v.get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(i);
    return true;
}

using Value = std::variant<int32_t, float, std::string>;

// Floats compare by bits so that writing the same NaN again is not a change, and 0 then -0 is.
bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

int64_t UnixMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

PrefsStore::PrefsStore(std::string folder)
    : _folder(std::move(folder)), _path((fs::path(_folder) / kFileName).string()) {
    RemoveStaleTempFiles();
    Load();
}

void PrefsStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }
void PrefsStore::SetInt(const std::string& key, int32_t v) { Set(key, v); }
void PrefsStore::SetFloat(const std::string& key, float v) { Set(key, v); }

std::string PrefsStore::GetString(const std::string& key, const std::string& def) const {
    auto it = _entries.find(key);
    if (it == _entries.end()) return def;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

int32_t PrefsStore::GetInt(const std::string& key, int32_t def) const {
    auto it = _entries.find(key);
    if (it == _entries.end()) return def;
    const int32_t* v = std::get_if<int32_t>(&it->second);
    return v ? *v : def;
}

float PrefsStore::GetFloat(const std::string& key, float def) const {
    auto it = _entries.find(key);
    if (it == _entries.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

bool PrefsStore::HasKey(const std::string& key) const { return _entries.count(key) != 0; }

void PrefsStore::DeleteKey(const std::string& key) {
    if (_entries.erase(key) != 0) _dirty = true;
}

void PrefsStore::DeleteAll() {
    if (_entries.empty()) return;
    _entries.clear();
    _dirty = true;
}

void PrefsStore::Set(const std::string& key, Value value) {
    auto it = _entries.find(key);
    if (it != _entries.end() && SameValue(it->second, value)) return;
    _entries.insert_or_assign(key, std::move(value));
    _dirty = true;
}

void PrefsStore::Save() {
    if (!_dirty) return;

    Json entries = Json::object();
    for (const auto& [key, value] : _entries) {
        if (const int32_t* i = std::get_if<int32_t>(&value)) {
            entries[key] = {{"t", "int"}, {"v", *i}};
        } else if (const float* f = std::get_if<float>(&value)) {
            entries[key] = {{"t", "float"}, {"v", FloatToJson(*f)}};
        } else {
            entries[key] = {{"t", "string"}, {"v", std::get<std::string>(value)}};
        }
    }
    Json root = {{"version", kFileVersion}, {"entries", std::move(entries)}};
    // Invalid UTF-8 in a value is written as U+FFFD rather than failing the whole save.
    const std::string text = root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";

    std::error_code ec;
    fs::create_directories(_folder, ec);
    std::string error;
    if (!DiskWrite::WriteAtomic(_path, text, &error)) {
        Console::Error("prefs: " + error);
        return;
    }
    _dirty = false;
}

void PrefsStore::Load() {
    std::error_code ec;
    if (!fs::exists(_path, ec)) return;

    std::ifstream in(_path, std::ios::binary);
    if (!in) {
        SetAside("cannot be opened");
        return;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    in.close();

    const Json root = Json::parse(buffer.str(), nullptr, false);
    if (root.is_discarded()) {
        SetAside("not valid JSON");
        return;
    }
    if (!root.is_object() || !root.contains("version") || root["version"] != kFileVersion ||
        !root.contains("entries") || !root["entries"].is_object()) {
        SetAside("unexpected layout");
        return;
    }

    std::map<std::string, Value> loaded;
    for (const auto& [key, entry] : root["entries"].items()) {
        bool ok = entry.is_object() && entry.contains("t") && entry["t"].is_string() && entry.contains("v");
        if (ok) {
            const std::string& type = entry["t"].get_ref<const std::string&>();
            const Json& v = entry["v"];
            if (type == "int") {
                int32_t i = 0;
                ok = IntFromJson(v, i);
                if (ok) loaded.emplace(key, i);
            } else if (type == "float") {
                float f = 0;
                ok = FloatFromJson(v, f);
                if (ok) loaded.emplace(key, f);
            } else if (type == "string") {
                ok = v.is_string();
                if (ok) loaded.emplace(key, v.get<std::string>());
            } else {
                ok = false;
            }
        }
        if (!ok) {
            SetAside(fmt::format("bad entry \"{}\"", key));
            return;
        }
    }
    _entries = std::move(loaded);
    _dirty = false;
}

// The bad file is kept for whoever wants to recover it; the store then starts empty.
void PrefsStore::SetAside(const std::string& reason) {
    const int64_t now = UnixMs();
    std::string aside = fmt::format("{}.corrupt-{}", _path, now);
    std::error_code ec;
    for (int n = 1; fs::exists(aside, ec); ++n) aside = fmt::format("{}.corrupt-{}-{}", _path, now, n);
    fs::rename(_path, aside, ec);
    if (ec) {
        Console::Error(
            fmt::format("prefs: {} is unreadable ({}) and could not be moved aside: {}", _path, reason, ec.message()));
    } else {
        Console::Error(fmt::format("prefs: {} is unreadable ({}); moved to {}", _path, reason, aside));
    }
    _entries.clear();
    _dirty = false;
}

// A temp file is only ever half of a save that did not finish; the store is prefs.json alone.
void PrefsStore::RemoveStaleTempFiles() const {
    std::error_code ec;
    for (fs::directory_iterator it(_folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(kTempPrefix, 0) == 0) {
            std::error_code removeError;
            fs::remove(it->path(), removeError);
        }
    }
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    Engine::Instance().GetPrefs().SetString(key, value);
}
std::string Prefs::GetString(const std::string& key, const std::string& def) {
    return Engine::Instance().GetPrefs().GetString(key, def);
}
void Prefs::SetInt(const std::string& key, int32_t v) { Engine::Instance().GetPrefs().SetInt(key, v); }
int32_t Prefs::GetInt(const std::string& key, int32_t def) { return Engine::Instance().GetPrefs().GetInt(key, def); }
void Prefs::SetFloat(const std::string& key, float v) { Engine::Instance().GetPrefs().SetFloat(key, v); }
float Prefs::GetFloat(const std::string& key, float def) { return Engine::Instance().GetPrefs().GetFloat(key, def); }
bool Prefs::HasKey(const std::string& key) { return Engine::Instance().GetPrefs().HasKey(key); }
void Prefs::DeleteKey(const std::string& key) { Engine::Instance().GetPrefs().DeleteKey(key); }
void Prefs::DeleteAll() { Engine::Instance().GetPrefs().DeleteAll(); }
void Prefs::Save() { Engine::Instance().GetPrefs().Save(); }

}  // namespace engine
