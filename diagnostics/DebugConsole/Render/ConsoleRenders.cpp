/*
 * Fills the rows of the console's lists: filter texts, messages, commands and loaded assets. In
 * each cell InitUI looks up the child controls and SetData passes the value to the base before
 * showing it. The record cells return early when the value isn't of their type, leaving their
 * controls as they were.
 */
#include "diagnostics/DebugConsole/Render/ConsoleRenders.h"

#include <string>

#include "diagnostics/DebugConsole/DebugConsole.h"
#include "diagnostics/DebugConsole/DebugConsoleMsg.h"
#include "resources/Loader/Vo/AssetVo.h"
#include "ui/Core/CBaseRender.h"

namespace Assets::Script::Module::DebugConsole {

using engine::Color;
using LogLevel = Assets::Plugins::Scripts::Comlib::LogLevel;

void FilterRender::InitUI() { _txt = ChildComponent<CLabel>(SelfTransform(), "Txt"); }

void FilterRender::SetData(const engine::reflect::ScriptValue& value) {
    BaseRender::SetData(value);
    if (!_txt) return;
    const std::string* text = value.String();
    // A value that isn't a string blanks the label, so no earlier text lingers.
    _txt->SetText(text ? *text : std::string());
}

void ConsoleMsgRender::InitUI() { _txt = ChildComponent<CLabel>(SelfTransform(), "Txt"); }

void ConsoleMsgRender::SetData(const engine::reflect::ScriptValue& value) {
    BaseRender::SetData(value);
    const DebugConsoleMsg* msg = value.As<DebugConsoleMsg>();
    if (!msg) return;
    if (_txt) {
        _txt->SetText(msg->msg);
        switch (msg->type) {
            case LogLevel::Warning:
                _txt->SetColor(Color(1, 1, 0, 1));
                break;
            case LogLevel::Error:
            case LogLevel::Except:
                _txt->SetColor(Color(1, 0, 0, 1));
                break;
            // The colour is set for every level, so a cell that showed an error doesn't stay red
            // for its next message.
            default:
                _txt->SetColor(Color::White());
                break;
        }
    }
    const int32_t row = DebugConsole::Instance().MsgIndex();
    // Faint stripes tell neighbouring rows apart: row 3 gets the white tint, row 4 the black one.
    if (CBaseRender* cell = Render()) cell->SetColor(row % 2 == 1 ? Color(1, 1, 1, 0.1f) : Color(0, 0, 0, 0.1f));
}

void ConsoleCodeRender::InitUI() {
    _btn = ChildComponent<CButton>(SelfTransform(), "Btn");
    _input = ChildComponent<CTextInput>(SelfTransform(), "Input");
    // Bound once here; Run looks up the command at click time, so the handler needs no rebinding
    // when the data changes.
    if (_btn) _btn->AddClick([this](const engine::PointerEventData&) { Run(); });
}

void ConsoleCodeRender::SetData(const engine::reflect::ScriptValue& value) {
    BaseRender::SetData(value);
    const ConsoleCodeVo* vo = value.As<ConsoleCodeVo>();
    if (!vo) return;
    if (_btn) _btn->SetText(vo->name);
    // The input field is shown only for commands that take a parameter.
    if (_input) _input->GetGameObject()->SetActive(vo->type == ConsoleCodeType::HasInput);
}

void ConsoleCodeRender::Run() const {
    const ConsoleCodeVo* vo = _data.As<ConsoleCodeVo>();
    if (!vo) return;
    // Commands without input, or cells lacking the field, run with an empty string.
    const bool hasInput = vo->type == ConsoleCodeType::HasInput && _input;
    vo->Run(hasInput ? _input->GetText() : std::string());
}

void ConsoleAssetVoInfoRender::InitUI() {
    _txt = ChildComponent<CLabel>(SelfTransform(), "TxtAssetInfo");
    _bg = ChildComponent<CSprite>(SelfTransform(), "InfoBg");
    // Hidden until SetData finds a state worth shading.
    if (_bg) _bg->GetGameObject()->SetActive(false);
}

void ConsoleAssetVoInfoRender::SetData(const engine::reflect::ScriptValue& value) {
    BaseRender::SetData(value);
    const auto* vo = value.As<Qy::Loader::AssetVo>();
    if (!vo) return;
    std::string text = vo->url;
    std::optional<Color> shade;
    // Tested before the count, so a KEEP asset with no references is not marked as unused.
    if (vo->GetLoadType() == Qy::Loader::LoadType::KEEP) {
        text += kKeepMark;
        shade = Color(0.24313726f, 0.37254903f, 0.6313726f, 1);
    } else if (vo->RefCount() <= 0) {
        text += kUnusedMark;
        shade = Color(1, 0, 0, 1);
    }
    if (_txt) _txt->SetText(text);
    if (_bg) {
        // Also switches the background off, so a cell refilled with an ordinary asset loses its
        // earlier shade.
        _bg->GetGameObject()->SetActive(shade.has_value());
        if (shade) _bg->SetColor(*shade);
    }
}

}  // namespace Assets::Script::Module::DebugConsole
