/*
 * Keeps one message window whose state is all static: Show fills in the texts and raises the flag,
 * and OnGUI draws the window on its passes until the button lowers the flag again. A second Show
 * while the window is open replaces its texts, since there is no queue.
 */
#include "foundation/Util/GUIAlert.h"

#include "engine/imgui/GUI.h"

namespace Plugins::Scripts::Util {

using engine::GUI;
using engine::Rect;

engine::Ref<engine::GameObject> GUIAlert::go;
Rect GUIAlert::windowRect;
engine::GUIStyle GUIAlert::btnStyle, GUIAlert::labelStyle, GUIAlert::winStyle;
std::string GUIAlert::_title, GUIAlert::_msg;
bool GUIAlert::showed = false;

void GUIAlert::Show(const std::string& title, const std::string& msg) {
    Init();
    _title = title;
    _msg = msg;
    showed = true;
}

void GUIAlert::Init() {
    // A live object ends the setup here, so the styles and the dragged position survive. Once the
    // object is gone, the next Show builds a new one and puts the window back at 100, 300.
    if (go) return;
    engine::GameObject* object = engine::GameObject::Create("GUIALert");
    object->AddComponent<GUIAlert>();
    go = object;
    windowRect = Rect(100, 300, 300, 200);
    btnStyle = GUI::skin().GetStyle("Button");
    winStyle = GUI::skin().GetStyle("Window");
    labelStyle = engine::GUIStyle();
    labelStyle.alignment = engine::TextAnchor::MiddleCenter;
    labelStyle.fontSize = 25;
    labelStyle.normal.textColor = engine::Color(1, 1, 1, 1);
}

void GUIAlert::OnGUI() {
    if (!showed) return;
    // The returned rectangle is kept, so a dragged window stays where it was dropped.
    windowRect = GUI::Window(0, windowRect, &GUIAlert::DrawWindow, _title, winStyle);
}

void GUIAlert::DrawWindow(int32_t /*id*/) {
    GUI::Label(Rect(10, 20, 100, 20), _msg, labelStyle);
    if (GUI::Button(Rect(50, 50, 60, 28), "确定", btnStyle)) showed = false;
    GUI::DragWindow(Rect(0, 0, 10000, 1000));
}

}  // namespace Plugins::Scripts::Util
