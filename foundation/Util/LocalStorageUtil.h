#pragma once

#include <cstdint>
#include <string>

// The scripts' access to the engine's persistent key-value preferences. Values reach disk when the
// engine saves its preferences (at quit at the latest); no save is asked for here. Main thread only.
class LocalStorageUtil {
public:
    static void Delete(const std::string& key);
    // A failing store is logged to the engine console and the caller goes on.
    static void CreateOrUpdate(const std::string& key, const std::string& text);
    static void CreateOrUpdate(const std::string& key, int32_t value);
    // "" when the key is absent or holds no text.
    static std::string ReadString(const std::string& key);
    // 0 when the key is absent or holds no integer.
    static int32_t ReadInt(const std::string& key);
};
