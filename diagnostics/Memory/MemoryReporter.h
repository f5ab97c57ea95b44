#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/imgui/GUIStyle.h"

namespace Qy::Diagnostics {
struct MemorySample;
}

// Uploads client profile records in debug builds; the game entry adds it beside the debugger
// window. While switched on it counts the frame rate and every `interval` seconds posts one record
// of device facts, frame rate and memory to `url`, first uploading a screenshot to `pic_url` when
// asked to. Failed uploads are only logged; nothing is retried.
class MemoryReporter : public engine::Component {
public:
    // The built-in setting that holds the profile service's key; the key is never logged.
    static constexpr const char* kAppKeySetting = "ProfileAppKey";
    static constexpr int32_t kHeaderAppId = 10019;
    static constexpr double kTimeoutSeconds = 5;
    // The encoder's default quality.
    static constexpr int32_t kPicQuality = 75;

    // The reporter works only while both are set.
    static inline bool enabled = false;
    static inline bool open = false;
    static inline bool isOpenSendPic = false;
    static constexpr double _rate = 1.0 / 1048576;

    static void TurnOn();
    static void TurnOff();
    static void setSendPicOpen(bool value);
    static bool IsOn() { return enabled && open; }

    // The shared headers, built on the first record; ResetHeaders makes the next record build them again.
    static const nlohmann::ordered_json& Headers();
    static void ResetHeaders();
    // The picture id in a screenshot reply stripped of line breaks and blanks: from two characters
    // after the first ":" to the one before the first "}" after it; "" when that cannot be taken.
    static std::string PicIdOf(std::string_view reply);
    // Whole MB, ties to even.
    static int64_t WholeMb(int64_t bytes);
    // The document one record goes in.
    nlohmann::ordered_json Document(const Qy::Diagnostics::MemorySample& sample, const std::string& pic) const;

    // Settings.
    std::string url;
    std::string pic_url;
    int32_t appId = 30;
    float interval = 5;

    std::string loginId;
    int32_t frameNumber = 0;
    int32_t fps = 0;
    float lastShowFPSTime = 0;
    float now = 0;
    float lastTime = 5;
    // Kept for a drawn label; nothing draws it.
    engine::Rect guiRect;
    engine::GUIStyle style;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    engine::Routine Sample();
    engine::Routine UploadPic(std::vector<uint8_t> jpeg);
    engine::Routine UploadRecord(std::string pic);
};
