/*
 * Counts frames and turns them into a rate once per interval, then draws that stored rate as an
 * on-screen label. Awake must run before Update, since it starts the clock and the count.
 */
#include "diagnostics/DebugConsole/ShowFPS.h"

#include <string>

#include "diagnostics/Memory/MemoryRecord.h"
#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/imgui/GUI.h"

namespace Assets::Script {

void ShowFPS::Awake() {
    f_LastInterval = engine::Time::RealtimeSinceStartup();
    i_Frames = 0;
    _labelStyle.name = "label";
    _labelStyle.fontSize = 30;
    _labelStyle.normal.textColor = engine::Color(1, 0, 0, 1);
}

void ShowFPS::Update() {
    ++i_Frames;
    const float now = engine::Time::RealtimeSinceStartup();
    // The count goes on until more than f_UpdateInterval has passed. The real elapsed time is the
    // divisor, so 30 frames in 0.6 s give 50.
    if (now <= f_LastInterval + f_UpdateInterval) return;
    f_Fps = static_cast<float>(i_Frames) / (now - f_LastInterval);
    i_Frames = 0;
    f_LastInterval = now;
}

void ShowFPS::OnGUI() {
    const auto x = static_cast<float>(engine::Screen::Width() - 400);
    // The button comes before the label, so the text is drawn over it.
    if (engine::GUI::Button(engine::Rect(x, 0, 150, 30), "     ")) {
        _showDetail = !_showDetail;
        if (_showDetail) {
            MemoryRecord::Enable();
        } else {
            MemoryRecord::Disable();
        }
    }
    engine::GUI::Label(engine::Rect(x, 0, 200, 200), "FPS:" + engine::FormatFixed(f_Fps, 2), _labelStyle);
}

}  // namespace Assets::Script
