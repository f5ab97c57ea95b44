/*
 * Checks list-cell renders, views, tree nodes and module options, both with Lua classes bound and
 * with native subclasses that count their calls. In the scripted tests, recorder classes append
 * every call to the `log` global, a driver binds, attaches and feeds the render, and Lua asserts
 * then read the log back by position. Positions keep growing through a test, so a section that
 * counts from 1 again first empties `log`. Script failures collect in `errors`, which several
 * tests expect to be empty at the end. The last two tests use no scripts: one walks a table of
 * enum values, the other builds an object from JSON and clones it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/GameObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "ui/Core/BaseRender.h"
#include "ui/Core/BaseView.h"
#include "ui/Core/ModuleCreateOptions.h"
#include "ui/Core/TreeRender.h"
#include "ui/tests/RenderWorld.h"
#include "ui/tests/UiWorld.h"

namespace {

using uitest::CountingRender;
using uitest::CountingView;
using uitest::Drive;
using uitest::MakeCell;
using uitest::ScriptValue;

// Base order matters: C++ constructs bases as listed and destroys them in reverse, so the world is
// there before the script fixture and outlives it.
class Renders : public uitest::UiWorld, protected uitest::RenderScripts {
protected:
    using engine::testing::ScriptFixture::Run;

    // gtest builds a new fixture object for each test, so every test begins with an empty `log`
    // and none of the globals another test set.
    Renders() { StartScripts(); }

    // The error a bind raised, "" when it did not raise.
    static std::string BindError(BaseRender& render, const uitest::TablePtr& cls) {
        // Catches std::runtime_error alone; an exception of another kind leaves the helper and
        // fails the test by itself.
        try {
            render.BindLuaRender(cls, nullptr);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(Renders, AListBindsAFullClassWithItsOptionAttachesTheCellAndSetsTheDataTwice) {
    // ALL defines eight functions but four calls are expected, so the exact key string below also
    // proves that binding and feeding leave setActive, onDestroy and the tweens uncalled.
    Check("cls = Recorder(ALL) option = { nScale = 2 } data = { id = 1 }");
    CBaseRender* cell = MakeCell("Item");
    const ScriptValue data = Value("data");
    // The same value goes in twice on purpose: two setData entries must appear, so a render may
    // not skip data equal to what it already holds.
    const auto render = Drive(Table("cls"), Table("option"), cell, {data, data});
    runtime->SetGlobal("render", std::static_pointer_cast<BaseRender>(render));
    runtime->SetGlobal("cell", cell);
    // Both the component and its scene object become globals, because the script check must tell
    // which of the two setObj received.
    runtime->SetGlobal("go", cell->GetGameObject());
    // Recorder's "new" appends its entry before it returns { made = #log }, so the first instance
    // made carries made == 1. That ties render.luaInstance to the value "new" returned rather than
    // to the class table.
    Check(R"(
        assert(Keys() == "new setObj setData setData", Keys())
        assert(log[1].n == 1 and rawequal(log[1][1], option), "new gets the option alone")
        local instance = render.luaInstance
        assert(instance.made == 1, "the instance is what new returned")
        assert(log[2].n == 2 and rawequal(log[2][1], instance))
        assert(log[2][2] == go and log[2][2] ~= cell, "setObj gets the cell's scene object")
        assert(rawequal(log[3][1], instance) and rawequal(log[3][2], data))
        assert(rawequal(log[4][1], instance) and rawequal(log[4][2], data) and log[4].n == 2)
    )");
    EXPECT_EQ(render->SelfTransform(), cell->GetRectTransform());
    EXPECT_EQ(render->data().Table(), data.Table());

    // Without an option, new gets no argument at all; a later SetData goes to setData only.
    Check("log = {}");
    // The cell is null here as well: setObj is still called and its second argument is nil. No
    // data is given, so setData stays out of the log.
    Drive(Table("cls"), nullptr, nullptr);
    Check("assert(Keys() == 'new setObj' and log[1].n == 0 and log[2][2] == nil, Keys())");
    EXPECT_TRUE(errors.empty()) << AllErrors();
}

TEST_F(Renders, AClassWithoutNewRaisesAndKeepsWhatItFoundAndOneWithoutSetDataDrawsNothing) {
    // Three ways to be incomplete: "new" missing, "new" present but a table, and "new" as the one
    // function there is. The first two must fail alike, the third must bind.
    Check(R"(
        noNew = Recorder({ "setObj", "setData" })
        notAFunction = Recorder({ "setData" })
        notAFunction.new = { "a table" }
        onlyNew = Recorder({ "new" })
    )");
    for (const char* name : {"noNew", "notAFunction"}) {
        SCOPED_TRACE(name);
        BaseRender render;
        EXPECT_EQ(BindError(render, Table(name)), "There is no 'new' call function!");
        runtime->SetGlobal("kept", render.luaRender);
        Check(std::string("assert(rawequal(kept, ") + name + "), 'nothing is undone')");
        // Both classes define setData, so finding it here shows that the other functions were
        // looked up before the bind raised.
        EXPECT_TRUE(render.luaSetDataFunction);
        EXPECT_FALSE(render.luaNewFunction);
        EXPECT_FALSE(render.luaInstance);
    }
    // A null class raises the same message as a class without "new". Drive avoids this by binding
    // only when it gets a class.
    BaseRender none;
    EXPECT_EQ(BindError(none, nullptr), "There is no 'new' call function!");

    // A bound render never falls back to the native operations.
    CBaseRender* cell = MakeCell("Quiet");
    // The class has neither setObj nor setData, so attaching and feeding reach nothing: the zero
    // counters show that InitUI and OnGUI are not used as substitutes. The data is just some
    // non-nil value.
    const auto render = Drive<CountingRender>(Table("onlyNew"), nullptr, cell, {Value("onlyNew")});
    EXPECT_EQ(render->initUI, 0);
    EXPECT_TRUE(render->drawn.empty());
    Check("assert(Keys() == 'new', Keys())");

    // A "new" that raises is reported; the render stays without an instance, so it acts natively.
    Check("failing = { new = function() error('cannot make it') end }");
    // Drive does not catch, so reaching the next line already shows that an error inside "new" is
    // not thrown out of BindLuaRender, unlike a missing "new". Attaching then runs InitUI once and
    // the single value is drawn once.
    const auto failed = Drive<CountingRender>(Table("failing"), nullptr, cell, {ScriptValue::From(3)});
    EXPECT_FALSE(failed->luaInstance);
    EXPECT_EQ(failed->initUI, 1);
    EXPECT_EQ(failed->drawn.size(), 1u);
    // Fatal on a mismatch, because the next line indexes errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot make it"), std::string::npos) << errors[0];
}

TEST_F(Renders, ANativeRenderInitsWhenAttachedAndDrawsOnlyOnceACellIsThere) {
    CountingRender render;
    render.SetData(ScriptValue::From("early"));
    EXPECT_EQ(render.initUI, 0);
    EXPECT_TRUE(render.drawn.empty()) << "no cell yet: the data is only stored";
    EXPECT_EQ(*render.data().String(), "early");

    // Attaching runs InitUI but leaves "early" undrawn, so the later size of 1 counts "late"
    // alone. A native view differs: it draws its stored data as soon as it gets its page.
    render.SetRender(MakeCell("Native"));
    EXPECT_EQ(render.initUI, 1);
    EXPECT_TRUE(render.drawn.empty()) << "attaching does not draw";
    render.SetData(ScriptValue::From("late"));
    ASSERT_EQ(render.drawn.size(), 1u);
    EXPECT_EQ(*render.drawn[0].String(), "late");
}

TEST_F(Renders, TheItemLabelFillsTheDefaultLabelOnlyWithNonEmptyText) {
    struct Case {
        const char* data;
        const char* label;
    };
    // Order matters, because one cell takes all six rows in turn. The first row writes "Hi"; the
    // next four (empty text, no entry, a number, a bare string instead of a table) must leave it
    // standing; the last proves that the label can still change. A number is not turned into text
    // here.
    const Case cases[] = {
        {"{ label = 'Hi' }", "Hi"}, {"{ label = '' }", "Hi"}, {"{}", "Hi"},
        {"{ label = 5 }", "Hi"},    {"'Bye'", "Hi"},          {"{ label = 'Bye' }", "Bye"},
    };
    // Without a setData function the script cannot be what changes the label, so the bound round
    // tests the render itself.
    Check("onlyNew = Recorder({ 'new' })");
    // Bound or not, the label is filled before anything else.
    for (const bool bound : {true, false}) {
        SCOPED_TRACE(bound ? "bound" : "native");
        CBaseRender* cell = MakeCell("Labelled");
        // A null class makes Drive skip the bind, which gives the native round. No data is passed,
        // so the first row is the first write to the label.
        const auto render = Drive(bound ? Table("onlyNew") : nullptr, nullptr, cell);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.data);
            Check(std::string("data = ") + c.data);
            render->SetData(Value("data"));
            EXPECT_EQ(cell->DefultLabel(), c.label);
        }
    }
    EXPECT_TRUE(errors.empty()) << AllErrors();
}

TEST_F(Renders, SetActiveGoesToTheScriptWhenBoundAndToTheCellOtherwise) {
    // Neither class has setObj, so `log` holds just the "new" and setActive calls that the final
    // check counts.
    Check("onlyNew = Recorder({ 'new' }) shown = Recorder({ 'new', 'setActive' })");
    CBaseRender* quiet = MakeCell("Quiet");
    CBaseRender* told = MakeCell("Told");
    CBaseRender* native = MakeCell("Native");
    Drive(Table("onlyNew"), nullptr, quiet)->SetActive(false);
    Drive(Table("shown"), nullptr, told)->SetActive(false);
    const auto unbound = Drive(nullptr, nullptr, native);
    unbound->SetActive(false);
    EXPECT_TRUE(quiet->GetGameObject()->ActiveSelf()) << "a class without setActive leaves the cell as it is";
    // The recorder's setActive only logs. The object staying active shows that the render hands
    // the call over and does not also switch the cell itself.
    EXPECT_TRUE(told->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(native->GetGameObject()->ActiveSelf());
    unbound->SetActive(true);
    EXPECT_TRUE(native->GetGameObject()->ActiveSelf());
    // The entries are the quiet class's "new", the told class's "new", then setActive. The second
    // "new" ran when it became entry 2, so made == 2 identifies the instance that setActive was
    // called on.
    Check("assert(Keys() == 'new new setActive' and log[3][2] == false and log[3][1].made == 2, Keys())");
}

TEST_F(Renders, OnDestroyCallsTheScriptOnceDropsTheItemAndKeepsTheTweens) {
    Check("cls = Recorder(ALL) data = {}");
    const auto render = Drive(Table("cls"), nullptr, MakeCell("Doomed"), {Value("data")});
    // Saved now because OnDestroy empties render->luaInstance, and the check afterwards still has
    // to compare the argument with it.
    runtime->SetGlobal("instance", render->luaInstance);
    // Drops the entries from binding, attaching and feeding, so that onDestroy is expected at
    // position 1.
    Check("log = {}");
    render->OnDestroy();
    Check("assert(Keys() == 'onDestroy' and log[1].n == 1 and rawequal(log[1][1], instance), Keys())");
    EXPECT_TRUE(render->data().IsNil());
    EXPECT_FALSE(render->luaInstance);
    EXPECT_FALSE(render->luaRender);
    EXPECT_EQ(render->Render(), nullptr);
    EXPECT_EQ(render->SelfTransform(), nullptr);
    EXPECT_FALSE(render->luaNewFunction || render->luaSetObjFunction || render->luaSetDataFunction ||
                 render->luaSetActiveFunction);
    // What survives is as fixed as what goes: the onDestroy function and the three tween functions
    // stay set, while the instance, the class, the cell, the data and the other four functions are
    // released.
    EXPECT_TRUE(render->luaOnDestroyFunction && render->luaScrollTween && render->luaTweenIn && render->luaTweenOut);

    // A script may destroy its render from inside its own setData.
    Check(R"(
        selfDestroying = { new = function() return {} end }
        function selfDestroying.setData(self, data) self.render:OnDestroy() self.got = data end
    )");
    // Owned by a shared_ptr because the script gets the render as a global and reaches it again
    // through self.render.
    auto doomed = std::make_shared<BaseRender>();
    doomed->BindLuaRender(Table("selfDestroying"), nullptr);
    runtime->SetGlobal("doomed", doomed);
    Check("doomed.luaInstance.render = doomed");
    // This second owner keeps the instance table alive after the render lets go of it, so that
    // `got` can still be read.
    const uitest::TablePtr instance = doomed->luaInstance;
    // The script calls OnDestroy first and writes self.got afterwards. The render has by then
    // dropped its instance and its stored data, so both arguments must outlive that for the 7 to
    // arrive.
    doomed->SetData(ScriptValue::From(7));
    EXPECT_EQ(instance->Get("got").Number(), 7);
    EXPECT_FALSE(doomed->luaInstance);
    EXPECT_TRUE(errors.empty()) << AllErrors();
}

TEST_F(Renders, AViewIsItsOwnTableAndGivesItsDataAgainToANewPageObject) {
    // Recorder does not fit here: a view has no "new", the table bound is itself what the
    // functions receive as self, and it needs __cname. loadTemplate is recorded too, and its
    // absence from the log shows that binding does not call it.
    Check(R"(
        view = { __cname = "BagView" }
        for _, key in ipairs({ "loadTemplate", "setObj", "setData", "setActive" }) do
            view[key] = function(...) log[#log + 1] = { key = key, n = select("#", ...), ... } end
        end
        data = { bag = 1 }
    )");
    engine::GameObject* go = uitest::MakeRect("Page")->GetGameObject();
    runtime->SetGlobal("go", go);
    BaseView bound;
    EXPECT_EQ(bound.LuaViewName(), "");
    bound.BindLuaView(Table("view"));
    EXPECT_EQ(bound.LuaViewName(), "BagView");
    // Data comes before the page object here. The script hears it at once, and again after setObj,
    // which gives the three entries in the order checked below.
    bound.SetData(Value("data"));
    bound.SetMyObj(go);
    Check(R"(
        assert(Keys() == "setData setObj setData", Keys())
        assert(rawequal(log[1][1], view) and rawequal(log[1][2], data))
        assert(rawequal(log[2][1], view) and log[2][2] == go and rawequal(log[3][2], data))
    )");
    EXPECT_EQ(bound.MyObj(), nullptr) << "read off the table, which has no myObj yet";
    // The recording setObj stores nothing, so the script sets the field by hand. Both getters read
    // the table at call time and see the new values without another bind.
    Check("view.myObj = go view.isLoadingTemplate = true");
    EXPECT_EQ(bound.MyObj(), go);
    EXPECT_TRUE(bound.IsLoadingTemplate());
    bound.OnDestroy();
    EXPECT_FALSE(bound.luaInstance);
    EXPECT_TRUE(bound.data().IsNil());
    Check("assert(#log == 3, 'OnDestroy calls no script')");

    // Natively the page is the view's own; its data waits for it.
    CountingView native;
    native.SetData(ScriptValue::From(5));
    EXPECT_TRUE(native.drawn.empty());
    // Reverses the order of needs: the stored 5 is drawn by this call, after InitUI has run once,
    // with no second SetData.
    native.SetMyObj(go);
    EXPECT_EQ(native.initUI, 1);
    ASSERT_EQ(native.drawn.size(), 1u);
    EXPECT_EQ(native.drawn[0].Number(), 5);
    EXPECT_EQ(native.MyObj(), go);
    EXPECT_EQ(native.SelfTransform(), go->GetTransform());
    native.SetActive(false);
    EXPECT_FALSE(go->ActiveSelf());
    EXPECT_TRUE(errors.empty()) << AllErrors();
}

TEST_F(Renders, TreeNodesReadTheirKeysOffTheInstance) {
    struct Case {
        const char* level;
        int32_t expected;
    };
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2, while 2.51 goes
    // up to 3. A numeric string is converted first, so '4.5' gives 4. Other text, booleans, nil
    // and NaN (0/0) give 0, and 1e12 is held at the int32_t maximum.
    const Case cases[] = {
        {"2.5", 2},   {"3.5", 4},  {"nil", 0},
        {"-2.5", -2}, {"2.51", 3}, {"'4.5'", 4},
        {"'x'", 0},   {"true", 0}, {"1e12", std::numeric_limits<int32_t>::max()},
        {"0/0", 0},
    };
    Check(R"(
        Node = { new = function() return { childTreeData = { 1, 2, x = 3 }, treeBgPath = 12 } end }
    )");
    TreeRender node;
    // Set before the bind so the node has values of its own. With an instance bound, a nil level
    // reads as 0 and not as this 9, whereas missing child data does fall back to the node's list.
    node.SetLevel(9);
    node.SetChildData(TreeRender::Items{ScriptValue::From("own")});
    node.BindLuaRender(Table("Node"), nullptr);
    // The global `node` is the Lua instance, not the C++ TreeRender, so the assignments below
    // change the table that the getters read.
    runtime->SetGlobal("node", node.luaInstance);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Check(std::string("node.level = ") + c.level + " node.childTreeHeight = " + c.level);
        EXPECT_EQ(node.Level(), c.expected);
        EXPECT_EQ(node.ChildTreeHeight(), c.expected);
    }
    // The instance holds the number 12; the getter gives it as text. Entries that are absent come
    // back as nullopt or a null table.
    EXPECT_EQ(node.TreeBgPath(), "12");
    EXPECT_EQ(node.ChildRenderName(), std::nullopt);
    EXPECT_EQ(node.ChildLuaRenderType(), nullptr);
    const std::optional<TreeRender::Items> items = node.ChildData();
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2u) << "the array values only";
    EXPECT_EQ((*items)[0].Number(), 1);
    EXPECT_EQ((*items)[1].Number(), 2);
    Check("node.childTreeData = nil");
    ASSERT_TRUE(node.ChildData());
    EXPECT_EQ(*(*node.ChildData())[0].String(), "own") << "without the entry the node's own list answers";

    // A state change is looked up until the instance has one, which is then kept.
    node.SetIsShowChildTree(true);
    EXPECT_TRUE(node.IsShowChildTree());
    // The change to true above found no handler and logged nothing, so the first entry will be the
    // change to false.
    Check(R"(
        function node.onChildTreeStateChange(self, shown) log[#log + 1] = { self = self, shown = shown } end
    )");
    node.SetIsShowChildTree(false);
    // The replacement raises if it is called. Two clean entries therefore mean that the handler
    // found on the previous change was kept and used again.
    Check("node.onChildTreeStateChange = function() error('not looked up again') end");
    node.SetIsShowChildTree(true);
    Check("assert(#log == 2 and rawequal(log[1].self, node) and log[1].shown == false and log[2].shown == true)");

    node.ChildClickStack = TreeRender::Items{ScriptValue::From(1)};
    // Goes from shown to hidden without calling the handler. The node's own child list is dropped
    // too, while the level set at the start survives.
    node.OnDestroy();
    EXPECT_FALSE(node.IsShowChildTree());
    EXPECT_FALSE(node.ChildClickStack);
    EXPECT_FALSE(node.HasChildData());
    EXPECT_EQ(node.Level(), 9) << "no instance: the fields answer";
    Check("assert(#log == 2, 'no script is told once the instance is gone')");
    EXPECT_TRUE(errors.empty()) << AllErrors();
}

TEST(ModuleCreateOptionsTypes, ViewTypesTellLoadingPanelsAndTheirNames) {
    struct Case {
        ViewType type;
        bool forceNotLoad;
        bool panel;
        const char* name;
    };
    // Each row gives the two flags and the name. No type is both a panel and barred from loading,
    // and some are neither. The last row is easy to break: NotifyPanel reports "BasePanel", not
    // its own name.
    const Case cases[] = {
        {ViewType::None, false, false, "None"},
        {ViewType::DisplayObj, false, false, "DisplayObj"},
        {ViewType::BaseView, false, false, "BaseView"},
        {ViewType::BasePanel, false, true, "BasePanel"},
        {ViewType::WindowPanel, false, true, "WindowPanel"},
        {ViewType::WindowT2Panel, false, true, "WindowT2Panel"},
        {ViewType::FirstPanel, false, true, "FirstPanel"},
        {ViewType::FullPanel, false, true, "FullPanel"},
        {ViewType::FullT2Panel, false, true, "FullT2Panel"},
        {ViewType::FullT3Panel, false, true, "FullT3Panel"},
        {ViewType::BaseRender, true, false, "BaseRender"},
        {ViewType::TabNavPanel, false, true, "TabNavPanel"},
        {ViewType::TabNavFullPanel, false, true, "TabNavFullPanel"},
        {ViewType::TabNavMainView, true, false, "TabNavMainView"},
        {ViewType::TabNavSubView, true, false, "TabNavSubView"},
        {ViewType::自定义, false, false, "MyBase"},
        {ViewType::NotifyPanel, false, true, "BasePanel"},
    };
    ModuleCreateOptions options;
    // Set for every row, yet only the custom type's row may show it.
    options.自定义基类 = "MyBase";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options.viewType = c.type;
        EXPECT_EQ(options.ForceNotLoad(), c.forceNotLoad);
        EXPECT_EQ(options.IsPanel(), c.panel);
        EXPECT_EQ(options.GetViewTypeStr(), c.name);
    }
    // The free function knows nothing of the options, so it returns the enumerator's own name
    // where GetViewTypeStr puts in the configured base class.
    EXPECT_EQ(ViewTypeName(ViewType::自定义), "自定义");
}

using ModuleTemplates = uitest::UiWorld;

TEST_F(ModuleTemplates, TemplatesSetTheAuthoringOptionsAndACloneCopiesThem) {
    // The JSON below names its components by type, so the types are registered before it is
    // parsed.
    Qy::RegisterUiScriptTypes(engine::reflect::Registry::Global());
    // viewType is written once by name and once as a number; both forms must load, and 16 has to
    // read back as NotifyPanel.
    constexpr const char* kModule = R"({
      "name": "Shop",
      "components": [
        {"type": "engine.RectTransform"},
        {"type": "ModuleCreateOptions", "fields": {"viewType": "自定义", "autoLoad": false, "自定义基类": "ShopBase",
            "genCreateModulePanelFunc": false, "addTranSafeArea": true, "isInitCom": false}},
        {"type": "Qy.ModuleCreateOption", "fields": {"viewType": 16, "customViewType": "Notice"}}
      ]
    })";
    std::string error;
    auto asset = engine::GameObjectTemplate::FromJson("Shop", kModule, error);
    ASSERT_TRUE(asset) << error;
    engine::GameObject* shop = asset->Instantiate();
    ASSERT_TRUE(shop);
    // The list is built before the loop starts, so the clone is taken from the object as the
    // template made it. Both then pass the same checks.
    for (engine::GameObject* root : {shop, engine::GameObject::Instantiate(shop)}) {
        SCOPED_TRACE(root == shop ? "built" : "cloned");
        const auto* options = root->GetComponent<ModuleCreateOptions>();
        ASSERT_TRUE(options);
        EXPECT_EQ(options->viewType, ViewType::自定义);
        EXPECT_FALSE(options->autoLoad);
        EXPECT_EQ(options->GetViewTypeStr(), "ShopBase");
        EXPECT_FALSE(options->genCreateModulePanelFunc);
        EXPECT_TRUE(options->addTranSafeArea);
        EXPECT_FALSE(options->isInitCom);
        const auto* older = root->GetComponent<Qy::ModuleCreateOption>();
        ASSERT_TRUE(older);
        EXPECT_EQ(older->viewType, ViewType::NotifyPanel);
        EXPECT_EQ(older->customViewType, "Notice");
    }
    EXPECT_EQ(h.Console().Count(engine::LogType::Warning), 0u);
}

}  // namespace
