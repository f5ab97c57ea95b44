#pragma once

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "foundation/Util/SceneObjectUtil.h"
#include "ui/Core/BaseRender.h"
#include "ui/Core/CButton.h"
#include "ui/Core/CLabel.h"
#include "ui/Core/CSprite.h"
#include "ui/Core/CTextInput.h"

namespace Assets::Script::Module::DebugConsole {

// The T on the descendant of `root` named `name` (the first, depth first), or null.
template <class T>
T* ChildComponent(engine::Transform* root, std::string_view name) {
    if (!root) return nullptr;
    engine::Transform* child = Qy::SceneObjectUtil::GetChildByName(root, name);
    return child ? child->GetGameObject()->GetComponent<T>() : nullptr;
}

// A text item in "Txt": the filter lists' cell.
class FilterRender : public BaseRender {
public:
    void InitUI() override;
    void SetData(const engine::reflect::ScriptValue& value) override;

protected:
    engine::Ref<CLabel> _txt;
};

// The same for a trace line; no list of the template uses it.
class ConsoleTraceRender : public FilterRender {};

// A kept message (DebugConsoleMsg): its text, yellow for a warning, red for an error or exception,
// white otherwise, over a shade that alternates with the console's row counter.
class ConsoleMsgRender : public BaseRender {
public:
    void InitUI() override;
    void SetData(const engine::reflect::ScriptValue& value) override;

private:
    engine::Ref<CLabel> _txt;
};

// A developer command (ConsoleCodeVo): "Btn" shows its name and runs it with "Input"'s text split
// at ","; the input shows only for a command that takes one.
class ConsoleCodeRender : public BaseRender {
public:
    void InitUI() override;
    void SetData(const engine::reflect::ScriptValue& value) override;

private:
    void Run() const;

    engine::Ref<CButton> _btn;
    engine::Ref<CTextInput> _input;
};

// A pooled bundle (Qy::Loader::AssetVo): its url, marked and shaded for a kept bundle and for one
// nothing references.
class ConsoleAssetVoInfoRender : public BaseRender {
public:
    static constexpr const char* kKeepMark = "(预加载)";
    static constexpr const char* kUnusedMark = "(无引用)";

    void InitUI() override;
    void SetData(const engine::reflect::ScriptValue& value) override;

private:
    engine::Ref<CLabel> _txt;
    engine::Ref<CSprite> _bg;
};

}  // namespace Assets::Script::Module::DebugConsole
