/*
 * Builds and posts the profile record in a chain of coroutines. LateUpdate starts Sample once per
 * interval; Sample waits for the end of the frame, then goes either through UploadPic, which
 * passes a picture id on, or straight to UploadRecord. UploadRecord takes the memory sample, has
 * Document turn it into JSON and posts it. The frame rate reaches the record through the fps field
 * that Update writes, and the headers sit in one static object shared by every reporter.
 */
#include "diagnostics/Memory/MemoryReporter.h"

#include <cmath>
#include <memory>
#include <utility>

#include "boot/Util/SystemConfig.h"
#include "diagnostics/DebugConsole/DebugScreenShot.h"
#include "diagnostics/Memory/MemorySampler.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/web/WebRequest.h"
#include "resources/Loader/ResPool.h"
#include "resources/Loader/Vo/AssetVo.h"

using engine::LoadedKind;
using json = nlohmann::ordered_json;
using Qy::Diagnostics::MemorySample;
using Qy::Diagnostics::MemorySampler;

namespace {

constexpr const char* kContentType = "application/x-www-form-urlencoded";

// A json made without a value is null, and Headers takes null to mean that the headers are not
// built yet.
json& SharedHeaders() {
    static json headers;
    return headers;
}

int64_t UnixSeconds() { return engine::Engine::Instance().WallClockMs() / 1000; }

// Logs a finished upload's reply; false, with a warning, when it failed.
bool LogOutcome(const engine::WebRequest& request) {
    // The reply text is logged here for pictures and records alike, so callers need the result
    // only when they go on to use the reply.
    if (request.Result() == engine::WebResult::Success) {
        engine::Console::Log(request.Text());
        return true;
    }
    engine::Console::Warning("MemoryReporter upload failed: " + request.Error());
    return false;
}

}  // namespace

void MemoryReporter::TurnOn() { enabled = open = true; }
void MemoryReporter::TurnOff() { enabled = open = false; }
void MemoryReporter::setSendPicOpen(bool value) { isOpenSendPic = value; }

const json& MemoryReporter::Headers() {
    json& headers = SharedHeaders();
    // The key is read from the settings once and kept, so a setting changed later shows up only
    // after ResetHeaders.
    if (headers.is_null()) {
        headers = json{{"app_id", kHeaderAppId},
                       {"log_type", "log_client_profile"},
                       {"app_key", Qy::SystemConfig::GetAllCfg(kAppKeySetting)}};
    }
    return headers;
}

void MemoryReporter::ResetHeaders() { SharedHeaders() = json(); }

std::string MemoryReporter::PicIdOf(std::string_view reply) {
    // Taken as the one-key reply {"TFS_FILE_NAME":"name"} lays it out; a reply it cannot be cut
    // from names no picture, and the record still goes.
    const size_t colon = reply.find(':');
    if (colon == std::string_view::npos) return {};
    const size_t brace = reply.find('}', colon);
    // At least three characters after the colon are needed: both quotes and the brace. With
    // exactly that, as in {"TFS_FILE_NAME":""}, the id comes out empty.
    if (brace == std::string_view::npos || brace < colon + 3) return {};
    // For {"TFS_FILE_NAME":"name"} the colon is at 16 and the brace at 23, so the cut starts at 18
    // and is 23 - 1 - 18 = 4 characters long: name.
    return std::string(reply.substr(colon + 2, brace - 1 - (colon + 2)));
}

int64_t MemoryReporter::WholeMb(int64_t bytes) {
    // nearbyint follows the current rounding mode, by default to nearest with ties to even:
    // 1572864 bytes are 1.5 MB and give 2, while 2621440 are 2.5 MB and also give 2.
    return static_cast<int64_t>(std::nearbyint(static_cast<double>(bytes) * _rate));
}

void MemoryReporter::Start() {
    // Made once per Start, so the records one reporter sends afterwards share the id.
    loginId = std::to_string(UnixSeconds()) + "_" + std::to_string(engine::Random::Range(1, 100));
    guiRect = engine::Rect(static_cast<float>(engine::Screen::Width() - 170), 10, 200, 30);
    engine::Console::Log(loginId);
    engine::Console::Log(std::string("MemoryReporter:") + (enabled ? "True" : "False"));
}

void MemoryReporter::Update() {
    if (!IsOn()) return;
    ++frameNumber;
    const float realtime = engine::Time::RealtimeSinceStartup();
    if (realtime - lastShowFPSTime >= 0.5f) {
        // 30 frames counted over 0.5 seconds give 60; the cast drops any fraction.
        fps = static_cast<int32_t>(frameNumber / (realtime - lastShowFPSTime));
        frameNumber = 0;
        // The previous late step's time, as the period keeps it.
        lastShowFPSTime = now;
    }
}

void MemoryReporter::LateUpdate() {
    if (!IsOn()) return;
    now = engine::Time::RealtimeSinceStartup();
    // lastTime starts at 5, so with the default interval of 5 the first sample is due at 10
    // seconds of running time, not at 5.
    if (now - lastTime >= interval) {
        lastTime = now;
        StartCoroutine(Sample());
    }
}

engine::Routine MemoryReporter::Sample() {
    // The capture below reads the screen, so it has to wait until this frame has been drawn.
    co_await engine::EndOfFrame{};
    if (isOpenSendPic) {
        // The record is not started here: UploadPic starts it when the picture request is over,
        // whatever came of it.
        StartCoroutine(UploadPic(Assets::Script::Module::DebugConsole::DebugScreenShot::CaptureScreen(kPicQuality)));
    } else {
        StartCoroutine(UploadRecord(std::string()));
    }
}

engine::Routine MemoryReporter::UploadPic(std::vector<uint8_t> jpeg) {
    const auto request = engine::WebRequest::Post(pic_url, std::move(jpeg), kContentType);
    request->SetTimeout(kTimeoutSeconds);
    co_await engine::NextFrame{};
    co_await request->Send();
    std::string pic;
    if (LogOutcome(*request)) {
        const std::string reply = request->Text();
        std::string stripped;
        stripped.reserve(reply.size());
        // PicIdOf cuts by fixed offsets from the colon, so a blank after it would shift the cut:
        // {"TFS_FILE_NAME": "name"} would give the name with its opening quote still on.
        for (const char c : reply) {
            if (c != '\n' && c != '\r' && c != ' ') stripped += c;
        }
        engine::Console::Log(stripped);
        if (stripped.find("TFS_FILE_NAME") != std::string::npos) {
            pic = PicIdOf(stripped);
            engine::Console::Log(pic);
        }
    }
    request->Dispose();
    // pic is still empty after a failed upload or a reply without the marker, and the record goes
    // out with an empty "pic".
    StartCoroutine(UploadRecord(std::move(pic)));
}

json MemoryReporter::Document(const MemorySample& sample, const std::string& pic) const {
    using engine::SystemInfo;
    using Qy::SystemConfig;
    const auto kindMb = [&sample](LoadedKind kind) { return WholeMb(sample.Of(kind).bytes); };
    json ab = json::array();
    for (const auto& vo : Qy::Loader::ResPool::GetAssetVoList()) ab.push_back(vo->url);
    // The list is sent with at least one entry; the word "empty" stands for no loaded bundles.
    if (ab.empty()) ab.push_back("empty");
    // A braced list whose items are all pairs led by a string becomes a JSON object, and
    // ordered_json keeps the keys in the order written. lua_mem is turned from KB into MB with its
    // fraction kept, 2048 KB giving 2.0, unlike the whole MB beside it; it is 0.0 when Lua gave no
    // figure.
    json record{
        {"app_id", appId},
        {"device_name", SystemInfo::DeviceName()},
        {"system_mem", SystemInfo::SystemMemorySize()},
        {"system_cpu", SystemInfo::ProcessorType()},
        {"graphics_divice", SystemInfo::GraphicsDeviceName()},
        {"graphics_mem", SystemInfo::GraphicsMemorySize()},
        {"package_name", engine::Application::Identifier()},
        {"login_id", loginId},
        {"mtime", UnixSeconds()},
        {"fps", fps},
        {"total_mem", WholeMb(sample.totalReserved)},
        {"used_mem", WholeMb(sample.totalAllocated)},
        {"managed_heap_mem", WholeMb(sample.managedHeap)},
        {"managed_used_mem", WholeMb(sample.managedUsed)},
        {"lua_mem", sample.luaKb ? *sample.luaKb * 1024 * _rate : 0.0},
        {"texture", kindMb(LoadedKind::Texture)},
        {"mesh", kindMb(LoadedKind::Mesh)},
        {"animation", kindMb(LoadedKind::Animation)},
        {"audio", kindMb(LoadedKind::AudioClip)},
        {"font", kindMb(LoadedKind::Font)},
        {"text_asset", kindMb(LoadedKind::TextAsset)},
        {"shader", kindMb(LoadedKind::Shader)},
        {"ab", std::move(ab)},
        {"ext",
         {{"product_name", engine::Application::ProductName()},
          {"device_model", SystemInfo::DeviceModel()},
          {"pic", pic},
          {"version", std::to_string(SystemConfig::AppVersion) + "." + std::to_string(SystemConfig::ResVersion)},
          {"account_name", SystemConfig::Account()}}},
    };
    // The headers carry the app_key, so the finished document must not be logged.
    return json{{"headers", Headers()}, {"logs", json::array({std::move(record)})}};
}

// pic is taken by value because the coroutine outlives the call that starts it; a reference could
// dangle after the first wait.
engine::Routine MemoryReporter::UploadRecord(std::string pic) {
    // The sample is taken now, after any picture upload, so its figures can be later than the
    // screenshot. body stays in the coroutine's frame, which keeps the view passed to Post valid
    // until the send is over.
    const std::string body = Document(MemorySampler::Take(), pic).dump();
    const auto request = engine::WebRequest::Post(url, std::string_view(body), kContentType);
    request->SetTimeout(kTimeoutSeconds);
    co_await request->Send();
    LogOutcome(*request);
    request->Dispose();
}
