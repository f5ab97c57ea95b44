#include "diagnostics/DebugConsole/DebugScreenShot.h"

#include <memory>

#include "diagnostics/DebugConsole/DebugConsole.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Application.h"

namespace Assets::Script::Module::DebugConsole {

std::vector<uint8_t> DebugScreenShot::CaptureScreen(int32_t quality) {
    const int32_t width = engine::Screen::Width(), height = engine::Screen::Height();
    // Never given to the asset store: it lives for this one encode.
    const auto texture = std::make_shared<engine::Texture2D>(width, height, engine::TextureFormat::RGB24, false);
    texture->ReadPixels(engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    return texture->EncodeToJPG(quality);
}

void DebugScreenShot::Awake() {
    if (CButton* button = shotBtn.Get()) {
        button->AddClick([this](const engine::PointerEventData&) { StartCoroutine(Shot()); });
    }
}

engine::Routine DebugScreenShot::Shot() {
    // What the frame drew, not what it is about to draw.
    co_await engine::EndOfFrame{};
    DebugConsole& console = DebugConsole::Instance();
    console.AsynPicturePost(CaptureScreen(console.picQuaValue));
}

}  // namespace Assets::Script::Module::DebugConsole
