#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace engine {

// The engine's persistent key-value store, kept in <folder>/prefs.json. Each key holds one typed
// value: reading it as another type gives the default, setting it as another type replaces it.
// Not thread-safe: the engine uses it from the main thread only.
class PrefsStore {
public:
    // Loads the file when present; a file that cannot be read back is set aside, logged, and the
    // store starts empty.
    explicit PrefsStore(std::string folder);

    void SetString(const std::string& key, const std::string& value);
    std::string GetString(const std::string& key, const std::string& def = "") const;
    void SetInt(const std::string& key, int32_t v);
    int32_t GetInt(const std::string& key, int32_t def = 0) const;
    void SetFloat(const std::string& key, float v);
    float GetFloat(const std::string& key, float def = 0) const;

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes a temp file in the same folder, syncs it and renames it over prefs.json, so a crash
    // leaves either the old file or the new one. Does nothing when nothing changed since the last
    // load or save; a failed write is logged and retried by the next Save.
    void Save();

    const std::string& FilePath() const { return _path; }

private:
    using Value = std::variant<int32_t, float, std::string>;

    void Set(const std::string& key, Value value);
    void Load();
    void SetAside(const std::string& reason);
    void RemoveStaleTempFiles() const;

    std::string _folder;
    std::string _path;
    std::map<std::string, Value> _entries;
    bool _dirty = false;
};

// The live engine's store (Engine::Instance().GetPrefs()) under the engine's static names.
class Prefs {
public:
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetInt(const std::string& key, int32_t v);
    static int32_t GetInt(const std::string& key, int32_t def = 0);
    static void SetFloat(const std::string& key, float v);
    static float GetFloat(const std::string& key, float def = 0);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
};

}  // namespace engine
