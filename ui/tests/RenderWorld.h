#pragma once
// What the render and view tests share: the toolkit's script types on a test registry, a script
// prelude whose render classes record every call, cells with a default label, and a native driver
// that makes a cell as the lists do.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/ScriptValue.h"
#include "engine/testing/ScriptRuntime.h"
#include "engine/tests/UiTestSupport.h"
#include "resources/Loader/ResourcesScriptTypes.h"
#include "ui/Base/UiScriptTypes.h"
#include "ui/Core/BaseRender.h"
#include "ui/Core/BaseView.h"
#include "ui/Core/CBaseRender.h"
#include "ui/Core/CLabel.h"

namespace uitest {

using engine::reflect::ScriptTable;
using engine::reflect::ScriptValue;
using TablePtr = std::shared_ptr<ScriptTable>;

// Recorder(keys) makes a class whose listed functions append {key =, n = argument count, ...} to
// `log`; its "new" returns a fresh instance { made = position in the log }. Keys() lists the keys.
inline constexpr const char* kRecorderPrelude = R"(
    log = {}
    ALL = { "new", "setObj", "setData", "setActive", "onDestroy", "scrollTween", "tweenIn", "tweenOut" }
    function Recorder(keys)
        local cls = {}
        for _, key in ipairs(keys) do
            cls[key] = function(...)
                log[#log + 1] = { key = key, n = select("#", ...), ... }
                if key == "new" then return { made = #log } end
            end
        end
        return cls
    end
    function Keys()
        local keys = {}
        for i, entry in ipairs(log) do keys[i] = entry.key end
        return table.concat(keys, " ")
    end
)";

// Counts what the native operations were asked to do.
struct CountingRender : BaseRender {
    int initUI = 0;
    std::vector<ScriptValue> drawn;
    void InitUI() override { ++initUI; }
    void OnGUI(const ScriptValue& value) override { drawn.push_back(value); }
};

struct CountingView : BaseView {
    int initUI = 0;
    std::vector<ScriptValue> drawn;
    void InitUI() override { ++initUI; }
    void OnGUI(const ScriptValue& value) override { drawn.push_back(value); }
};

// A list's cell with its default label.
inline CBaseRender* MakeCell(const std::string& name) {
    engine::RectTransform* rect = MakeRect(name, nullptr, {200, 60});
    auto* cell = rect->GetGameObject()->AddComponent<CBaseRender>();
    cell->defaultLabel = MakeRect("Label", rect, {200, 60})->GetGameObject()->AddComponent<CLabel>();
    return cell;
}

// As a list makes a cell: construct the render, bind the class when there is one, attach the cell,
// then set each data in turn.
template <class R = BaseRender>
std::shared_ptr<R> Drive(const TablePtr& cls, const TablePtr& option, CBaseRender* cell,
                         std::initializer_list<ScriptValue> data = {}) {
    auto render = std::make_shared<R>();
    if (cls) render->BindLuaRender(cls, option);
    render->SetRender(cell);
    for (const ScriptValue& item : data) render->SetData(item);
    return render;
}

// The toolkit's script types on the fixture's registry; derive after the world that holds the engine.
class RenderScripts : protected engine::testing::ScriptFixture {
protected:
    void StartScripts() {
        engine::reflect::RegisterEngineCoreTypes(registry);
        Qy::Loader::RegisterResourcesScriptTypes(registry);
        Qy::RegisterUiScriptTypes(registry);
        StartRuntime();
        EXPECT_TRUE(Run(kRecorderPrelude)) << AllErrors();
    }
    // Runs Lua checks; a failed assert is reported with its message.
    void Check(const std::string& code) { EXPECT_TRUE(Run(code)) << AllErrors(); }
    // A global of the scripts as it is held.
    ScriptValue Value(const std::string& name) {
        return runtime->GetTable("_G").Get<ScriptValue>(name).value_or(ScriptValue());
    }
    TablePtr Table(const std::string& name) { return Value(name).Table(); }
};

}  // namespace uitest
