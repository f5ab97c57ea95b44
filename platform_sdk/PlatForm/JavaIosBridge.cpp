/*
 * Keeps one process-wide holder of a Java object and lends it to the image loader as a source of
 * pictures. The hook set by Install asks for the instance at each request, so after
 * DestroyInstance the next picture fetches a new Java object.
 */
#include "platform_sdk/PlatForm/JavaIosBridge.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Application.h"
#include "resources/Loader/Theme/QyImageHook.h"

namespace Assets::Plugins::Scripts::Util {

std::unique_ptr<JavaIosBridge> JavaIosBridge::_instance;

JavaIosBridge& JavaIosBridge::Instance() {
    if (_instance) return *_instance;
    // Built in a local first: if "getInstance" throws, the bridge is dropped, _instance stays null
    // and the next call tries again.
    std::unique_ptr<JavaIosBridge> bridge(new JavaIosBridge());
    if (IsAndroid()) {
        engine::AndroidJavaClass javaClass(ClientUtilClass);
        try {
            bridge->_clientUnitl = javaClass.CallStatic<engine::AndroidJavaObject>("getInstance");
        } catch (...) {
            javaClass.Dispose();
            throw;
        }
        javaClass.Dispose();
    }
    _instance = std::move(bridge);
    return *_instance;
}

void JavaIosBridge::DestroyInstance() { _instance.reset(); }

bool JavaIosBridge::IsAndroid() {
    return engine::Application::Platform() == engine::RuntimePlatform::Android && !engine::Application::IsEditor();
}

void JavaIosBridge::Install() {
    Qy::QyImageHook::Install([](const std::string& path) -> std::optional<std::vector<uint8_t>> {
        std::vector<uint8_t> bytes = Instance().CallJava<std::vector<uint8_t>>("getImage", path);
        // An empty array means no image; off Android CallJava answers one every time, so the hook
        // gives nullopt there.
        if (bytes.empty()) return std::nullopt;
        return bytes;
    });
}

}  // namespace Assets::Plugins::Scripts::Util
