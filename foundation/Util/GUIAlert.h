#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/imgui/GUIBehaviour.h"
#include "engine/imgui/GUIStyle.h"

namespace Plugins::Scripts::Util {

// A last-resort message window drawn with the engine's immediate-mode GUI, independent of the UI
// toolkit. One window for the process: its object, once made, stays in the scene and is reused, and
// a dragged window keeps its place across later Show calls. Main thread only.
class GUIAlert : public engine::GUIBehaviour {
public:
    static engine::Ref<engine::GameObject> go;
    static engine::Rect windowRect;
    static engine::GUIStyle btnStyle, labelStyle, winStyle;
    static std::string _title, _msg;
    static bool showed;

    static void Show(const std::string& title, const std::string& msg);

    void OnGUI() override;

private:
    // Makes the object "GUIALert" and the styles when there is no live object.
    static void Init();
    static void DrawWindow(int32_t id);
};

}  // namespace Plugins::Scripts::Util
