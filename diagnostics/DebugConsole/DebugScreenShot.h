#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "ui/Core/CButton.h"

namespace Assets::Script::Module::DebugConsole {

// The console template's screenshot button: a click waits for the end of the frame, then hands the
// whole screen, as a JPEG at the console's picture quality, to DebugConsole::AsynPicturePost.
class DebugScreenShot : public engine::Component {
public:
    // Set in the template.
    engine::Ref<CButton> shotBtn;

    // The screen as it stands, as a baseline JPEG at the quality.
    static std::vector<uint8_t> CaptureScreen(int32_t quality);

    void Awake() override;

private:
    engine::Routine Shot();
};

}  // namespace Assets::Script::Module::DebugConsole
