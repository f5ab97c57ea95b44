/*
 * Plays trees of tween nodes on a fixed time step, and sends them through their Lua config form
 * and back. A TweenGenerate on the panel gathers the TweenBehaviours below it: PlayAllTween and
 * StopAllTween drive their nodes, GenerateForLua writes them to the scripts' ConfigMgr and to a
 * file, and LoadFromLua replaces the behaviours with ones built from that config. Tests that
 * export or import must call StartScripts first, as those paths run through Lua functions defined
 * in kScripts; plain playback needs no runtime. After an import the fixture's behaviour pointers
 * are stale until Rebuilt() fetches the new ones.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "boot/LuaBind/Join/LuaEngine.h"
#include "boot/tests/LuaHostTestSupport.h"
#include "effects/Effect/EffectsScriptTypes.h"
#include "effects/Scene/TweenArguments.h"
#include "effects/Scene/TweenBehaviour.h"
#include "effects/Scene/TweenGenerate.h"
#include "engine/anim/TweenManager.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::GameObject;
using engine::LogType;
using engine::Vector3;
using Script::LuaBind::Join::LuaEngine;

// The scripts' side of the config, as the game's content would give it: a store of config tables, a
// sorted Lua-source printer and the curve maker.
constexpr const char* kScripts = R"(
ConfigMgr = { configs = {} }
function ConfigMgr.getConfig(name)
    if ConfigMgr.broken then error("config store broke") end
    local c = ConfigMgr.configs[name]
    if c == nil then c = {} ConfigMgr.configs[name] = c end
    return c
end
function ConfigMgr.initConfig(name, t) ConfigMgr.configs[name] = t end

local function keyText(k)
    if type(k) == "number" then return "[" .. k .. "]" end
    return string.format("[%q]", k)
end
function table.tostring2(t, indent, sorted)
    local keys = {}
    for k in pairs(t) do keys[#keys + 1] = k end
    if sorted then
        table.sort(keys, function(a, b)
            if type(a) == type(b) then return a < b end
            return type(a) == "number"
        end)
    end
    local parts = {}
    for _, k in ipairs(keys) do
        local v = t[k]
        local text
        if type(v) == "table" then text = table.tostring2(v, indent .. "  ", sorted)
        elseif type(v) == "string" then text = string.format("%q", v)
        elseif type(v) == "number" then text = string.format("%.17g", v)
        else text = tostring(v) end
        parts[#parts + 1] = indent .. "  " .. keyText(k) .. " = " .. text
    end
    return "{\n" .. table.concat(parts, ",\n") .. "\n" .. indent .. "}"
end

TweenUtil = {}
function TweenUtil.makeAnimationCurve(frames)
    local keys = {}
    for i = 1, #frames, 4 do
        keys[#keys + 1] = engine.Keyframe(frames[i], frames[i + 1], frames[i + 2], frames[i + 3])
    end
    return engine.AnimationCurve(keys)
end

Main = {}
function Main.main() end
)";

// An eighth of a second is exact in binary, as are the times and delays used with it, so adding
// steps brings no rounding and a node starts on a predictable frame.
constexpr float kDt = 0.125f;

// The ease is linear so that a value halfway through the time is halfway between the ends; a test
// that needs another ease sets it afterwards.
TweenNode Node(std::string name, TweenFunc func, float time, float delay = 0) {
    TweenNode node;
    node.NodeName = std::move(name);
    node.TweenFunc = func;
    node.Time = time;
    node.Delay = delay;
    node.EaseType = engine::Ease::Linear;
    return node;
}

// `from` goes into InitArgs, the value put on the object before the move and restored by stopping;
// `to` goes into Args, the end of the move.
TweenNode Move(std::string name, Vector3 from, Vector3 to, float time, float delay = 0) {
    TweenNode node = Node(std::move(name), TweenFunc::DoMove, time, delay);
    node.InitArgs.Vec3 = from;
    node.Args.Vec3 = to;
    return node;
}

class TweenTree : public ::testing::Test {
protected:
    // Types are registered and the Main script is written here, but Lua is not started. That lets
    // a test run with no runtime, which the failure cases depend on.
    TweenTree() {
        Qy::RegisterEffectsScriptTypes(engine::reflect::Registry::Global());
        world.WriteScript("Main", kScripts);
        std::filesystem::create_directories(ConfigFolder());
    }

    // InitEngine comes before CallLuaMain, which runs the Main script that the constructor wrote.
    // The helper returns void because ASSERT_TRUE can be used only in a void function.
    void StartScripts() {
        LuaEngine::Instance().InitEngine(world.entry->GetTransform());
        LuaEngine::Instance().CallLuaMain();
        ASSERT_TRUE(Runtime());
    }
    // Asked for again at each use and not kept, since one test destroys the Lua client and starts
    // another in the same fixture.
    engine::lua::LuaRuntime* Runtime() { return LuaEngine::Instance().luaTranslator(); }
    bool Lua(const std::string& code) { return Runtime()->DoString(code, "=test"); }
    // Assigns the expression to a global and reads that back. It gives nullopt when the chunk
    // fails, for example on indexing a nil table, so a missing entry fails a comparison instead of
    // passing as zero or false. Comparisons work too: "x == nil" yields a bool.
    template <class T>
    std::optional<T> LuaValue(const std::string& expression) {
        if (!Lua("__probe = " + expression)) return std::nullopt;
        return Runtime()->GetTable("_G").Get<T>("__probe");
    }

    std::filesystem::path ConfigFolder() const { return world.scripts.Path() / "Config" / "Data"; }
    std::filesystem::path ConfigFile() const { return ConfigFolder() / "CfgTween.lua"; }
    // Read in binary so that line ends arrive as they were written and the text can be compared
    // byte for byte.
    std::string FileText() const {
        std::ifstream in(ConfigFile(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // A panel "Panel" holding the root, a mover "Icon" whose move starts "Title" on completion, and
    // an inactive "Title" that waits for it.
    TweenGenerate* BuildTree() {
        GameObject* panel = GameObject::Create("Panel");
        panel->AddComponent<engine::RectTransform>();
        root = panel->AddComponent<TweenGenerate>();
        root->generateName = "PanelTween";
        root->TweenType = TweenType::TweenIn;
        auto* own = panel->AddComponent<TweenBehaviour>();
        TweenNode fade = Node("fade", TweenFunc::DoFade, 0.5f);
        fade.InitArgs.Fval = 0;
        fade.Args.Fval = 1;
        own->TweenNodes.push_back(fade);

        // Icon is created before Title. The copy test finds the two behaviours by position, 1 and
        // 2 after the panel's own, so this order matters.
        icon = Child("Icon", panel);
        title = Child("Title", panel);
        iconObject = icon->GetGameObject();
        titleObject = title->GetGameObject();
        // Title is inactive and marked IsCallPlay, so playing the tree does not start it by
        // itself: its scale reaches 1 only if the slide's completion plays it.
        title->GetGameObject()->SetActive(false);
        title->IsCallPlay = true;
        TweenNode grow = Node("grow", TweenFunc::DoScale, 0.25f);
        grow.InitArgs.Vec3 = Vector3(0, 0, 0);
        grow.Args.Vec3 = Vector3(1, 1, 1);
        title->TweenNodes.push_back(grow);

        TweenNode slide = Move("slide", Vector3(-100, 0, 0), Vector3(0, 0, 0), 0.5f, 0.25f);
        slide.EaseType = engine::Ease::OutQuad;
        slide.CompleteBehaviours.emplace_back(title);
        icon->TweenNodes.push_back(slide);
        return root;
    }
    // After an import: the behaviours that replaced the old ones.
    void Rebuilt() {
        // An import replaces the components but keeps their objects, so the new behaviours are
        // looked up through the stored objects. Call this after a successful LoadFromLua and
        // before using `icon` or `title` again.
        icon = iconObject->GetComponent<TweenBehaviour>();
        title = titleObject->GetComponent<TweenBehaviour>();
    }
    static TweenBehaviour* Child(const std::string& name, GameObject* parent) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<engine::RectTransform>();
        go->GetTransform()->SetParent(parent->GetTransform(), false);
        return go->AddComponent<TweenBehaviour>();
    }

    float Now() { return world.harness.GetEngine().Time(); }
    // `time` is absolute engine time, so callers add to Now(). The half-step margin keeps a small
    // rounding error from adding or dropping a frame: from 0, StepTo(0.875) takes exactly seven
    // steps.
    void StepTo(float time) {
        while (Now() < time - kDt / 2) world.harness.Step(kDt);
    }
    static float X(const TweenBehaviour* b) { return b->GetTransform()->LocalPosition().x; }

    // Holds the engine and the script folder. The raw pointers below refer to objects that live in
    // that engine, and the fixture does not delete them.
    lua_host_test::HostWorld world;
    TweenGenerate* root = nullptr;
    TweenBehaviour* icon = nullptr;
    TweenBehaviour* title = nullptr;
    GameObject* iconObject = nullptr;
    GameObject* titleObject = nullptr;
};

// What one play of the tree shows: the icon's x at each step and the title's scale once done.
struct Playback {
    std::vector<float> iconX;
    Vector3 titleScale;
    float alpha = 0;
};

TEST_F(TweenTree, PlaysStopsExportsAtItsScaleAndImportsToPlayAtTheSameSpeed) {
    StartScripts();
    BuildTree();
    // The scale stretches times and delays alike: the slide waits 0.5 s and lasts 1 s, so it ends
    // at 1.5 s, and the title's growth takes another 0.5 s.
    root->timeScale = 2;
    const auto play = [&] {
        Playback seen;
        const float start = Now();
        root->PlayAllTween();
        // Sixteen steps cover 2 s, past the slide's end at 1.5 s. The first sample, at 0.125 s,
        // falls within the delay and still shows the start value. Running on to 3 s leaves room
        // for the title to finish.
        for (int i = 0; i < 16; ++i) {
            world.harness.Step(kDt);
            seen.iconX.push_back(X(icon));
        }
        StepTo(start + 3);
        seen.titleScale = title->GetTransform()->LocalScale();
        seen.alpha = root->GetGameObject()->GetComponent<engine::CanvasGroup>()->Alpha();
        return seen;
    };
    const Playback first = play();
    EXPECT_EQ(first.iconX.front(), -100) << "the slide waits 0.25 s x 2";
    EXPECT_EQ(first.iconX.back(), 0);
    EXPECT_EQ(first.titleScale, Vector3(1, 1, 1)) << "the slide's completion played the title";
    EXPECT_EQ(first.alpha, 1);

    // Stopping puts the nodes' initial values back instead of leaving the objects where the play
    // ended.
    root->StopAllTween();
    EXPECT_EQ(X(icon), -100);
    EXPECT_EQ(title->GetTransform()->LocalScale(), Vector3(0, 0, 0));

    root->GenerateForLua();
    const std::string entry = "ConfigMgr.configs.CfgTween.PanelTween.tweenIn";
    // The export multiplies the scale into the numbers: time 0.5 * 2 = 1 and delay 0.25 * 2 = 0.5.
    // The import therefore sets timeScale to 1; keeping 2 would apply the scale twice and play at
    // half the speed.
    EXPECT_EQ(LuaValue<double>(entry + ".Icon[1].time"), 1.0);
    EXPECT_EQ(LuaValue<double>(entry + ".Icon[1].delay"), 0.5);
    EXPECT_EQ(LuaValue<std::string>(entry + ".Icon[1].completeBehaviours[1]"), "Title");
    EXPECT_EQ(LuaValue<double>(entry + ".Icon[1].easeType"), static_cast<double>(engine::Ease::OutQuad));
    // A vector kind is stored as an array counted from 1, so args[1] is x. The fade further down
    // has a single value, stored as a bare number under args.
    EXPECT_EQ(LuaValue<double>(entry + ".Icon[1].args[1]"), 0);
    EXPECT_EQ(LuaValue<double>(entry + ".Icon[1].initArgs[1]"), -100);
    EXPECT_EQ(LuaValue<bool>(entry + ".Title.isCallPlay"), true);
    EXPECT_EQ(LuaValue<double>(entry + ".transform[1].args"), 1) << "the root's object is keyed \"transform\"";
    EXPECT_EQ(LuaValue<bool>(entry + ".Icon[1].curveFrames == nil"), true);

    // The scripts start again from the file alone.
    ASSERT_TRUE(Lua("ConfigMgr.configs = {}"));
    // Running the file calls ConfigMgr.initConfig, which fills the table just emptied. What is
    // imported next can then come only from the file's text.
    ASSERT_TRUE(Runtime()->DoString(FileText(), "=CfgTween"));
    // Ids are compared because a new component may be given the memory address of the one just
    // destroyed, which would make two different behaviours look the same.
    const int32_t oldIcon = icon->GetInstanceID();
    root->LoadFromLua();
    EXPECT_EQ(root->timeScale, 1);
    Rebuilt();
    ASSERT_EQ(iconObject->GetComponents<TweenBehaviour>().size(), 1u) << "the old behaviour is gone now";
    EXPECT_NE(icon->GetInstanceID(), oldIcon);
    ASSERT_EQ(icon->TweenNodes.size(), 1u);
    const TweenNode& slide = icon->TweenNodes[0];
    EXPECT_EQ(slide.NodeName, "slide");
    EXPECT_EQ(slide.Time, 1);
    EXPECT_EQ(slide.Delay, 0.5f);
    EXPECT_EQ(slide.EaseType, engine::Ease::OutQuad);
    EXPECT_EQ(slide.InitArgs.Vec3, Vector3(-100, 0, 0));
    ASSERT_EQ(slide.CompleteBehaviours.size(), 1u);
    // The config stores the follow-on by object name; after the import it must point at the
    // rebuilt Title and not at the behaviour it replaced.
    EXPECT_EQ(slide.CompleteBehaviours[0].Get(), title);
    EXPECT_TRUE(title->IsCallPlay);

    const Playback second = play();
    // Exact equality of the whole series is possible because both plays run the same scaled
    // durations on the same steps.
    EXPECT_EQ(second.iconX, first.iconX);
    EXPECT_EQ(second.titleScale, first.titleScale);
    EXPECT_EQ(second.alpha, first.alpha);
}

TEST_F(TweenTree, ADelayedNodeStartsAfterItsScaledDelayAndLastsItsScaledTime) {
    auto* mover = Child("Mover", GameObject::Create("Holder"));
    mover->TweenNodes.push_back(Move("late", Vector3(), Vector3(8, 0, 0), 0.75f, 0.5f));
    // With scale 2 the 0.5 s delay becomes 1 s and the 0.75 s move 1.5 s. At 0.875 s no tween
    // exists yet; the next step reaches 1 s and creates it.
    mover->PlayTween(2);
    StepTo(0.875f);
    EXPECT_FALSE(engine::TweenManager::Instance().IsTweening(mover->GetTransform()));
    world.harness.Step(kDt);
    const auto running = engine::TweenManager::Instance().TweensOf(mover->GetTransform());
    ASSERT_EQ(running.size(), 1u) << "it starts at 1 s";
    EXPECT_EQ(running[0]->Duration(), 1.5f);
}

TEST_F(TweenTree, StoppingDropsTheNodesStillWaitingAndAGoneBehavioursNodes) {
    struct Case {
        const char* what;
        bool destroy;
    };
    for (const Case& c : {Case{"StopAllTween", false}, Case{"destroyed behaviour", true}}) {
        SCOPED_TRACE(c.what);
        GameObject* holder = GameObject::Create("Holder");
        auto* gen = holder->AddComponent<TweenGenerate>();
        auto* mover = Child("Mover", holder);
        // The move would start at 0.5 s and end at 1 s. The stop or the destruction comes at 0.125
        // s, while the node still waits, and the 2 s that follow would show a late start.
        mover->TweenNodes.push_back(Move("late", Vector3(1, 0, 0), Vector3(8, 0, 0), 0.5f, 0.5f));
        gen->PlayAllTween();
        world.harness.Step(kDt);
        if (c.destroy) {
            engine::Object::DestroyImmediate(mover);
        } else {
            gen->StopAllTween();
        }
        StepTo(Now() + 2);
        // The transform is reached through the holder because `mover` dangles in the destroyed
        // case; only the component was destroyed, so its object is still the first child.
        EXPECT_FALSE(engine::TweenManager::Instance().IsTweening(holder->GetTransform()->Children()[0]));
        EXPECT_EQ(holder->GetTransform()->Children()[0]->LocalPosition(), Vector3(1, 0, 0));
        engine::Object::DestroyImmediate(holder);
    }
}

TEST_F(TweenTree, TypesAreKeyedInTheConfigAsTheFilesSpellThem) {
    StartScripts();
    struct Case {
        int type;
        const char* key;
    };
    for (const Case& c : {Case{1, "tweenIn"}, Case{2, "tweenOut"}, Case{3, "defalut"}, Case{0, "defalut"}}) {
        SCOPED_TRACE(c.type);
        // Types 3 and 0 share one key, so without emptying the store the last row could pass on
        // the table left by the row before it.
        ASSERT_TRUE(Lua("ConfigMgr.configs = {}"));
        BuildTree()->TweenType = static_cast<TweenType>(c.type);
        root->GenerateForLua();
        EXPECT_EQ(LuaValue<bool>(std::string("ConfigMgr.configs.CfgTween.PanelTween.") + c.key + ".Icon ~= nil"), true);
        EXPECT_EQ(TypeKey(static_cast<TweenType>(c.type)), std::string(c.key));
        engine::Object::DestroyImmediate(root->GetGameObject());
    }
}

// The list has gaps, so it must be read by its keys and not up to the first nil. "Nobody" matches
// no object, index 2 is a hole, and Icon at 99 exists but has isCallPlay false. Only "Title" at
// index 3 remains.
TEST_F(TweenTree, ImportSkipsFollowOnNamesThatMatchNothingAndHoles) {
    StartScripts();
    BuildTree();
    ASSERT_TRUE(Lua(R"(
        ConfigMgr.configs.CfgTween = { PanelTween = { tweenIn = {
            Icon = { isCallPlay = false, { nodeName = "slide", tweenFunc = 1, time = 0.5, delay = 0,
                     loopTimes = 0, loopType = 0, easeType = 1, isInitArgs = true, isRelative = false,
                     useCurveEase = false, args = {10, 0, 0}, initArgs = {0, 0, 0},
                     completeBehaviours = { [1] = "Nobody", [3] = "Title", [99] = "Icon" } } },
            Title = { isCallPlay = true, { nodeName = "grow", tweenFunc = 0, time = 0.25, delay = 0,
                      loopTimes = 0, loopType = 0, easeType = 1, isInitArgs = true, isRelative = false,
                      useCurveEase = false, args = {2, 2, 2}, initArgs = {1, 1, 1} } } } } }
    )"));
    root->LoadFromLua();
    Rebuilt();
    ASSERT_EQ(icon->TweenNodes.size(), 1u);
    ASSERT_EQ(icon->TweenNodes[0].CompleteBehaviours.size(), 1u) << "Icon waits for no completion";
    EXPECT_EQ(icon->TweenNodes[0].CompleteBehaviours[0].Get(), title);
    EXPECT_EQ(root->GetGameObject()->GetComponents<TweenBehaviour>().size(), 1u) << "the root's own had no entry";

    root->PlayAllTween();
    // The slide takes 0.5 s and the growth it starts another 0.25 s, so 1 s is enough for both to
    // finish.
    StepTo(Now() + 1);
    EXPECT_EQ(X(icon), 10);
    EXPECT_EQ(title->GetTransform()->LocalScale(), Vector3(2, 2, 2));
}

TEST_F(TweenTree, AnUnsupportedNodeFailsAloneWithItsNameAndKind) {
    for (const bool play : {true, false}) {
        SCOPED_TRACE(play ? "PlayTween" : "InitArgs");
        // The console is cleared for each pass because the check expects exactly one error from
        // the path under test.
        world.harness.Console().Clear();
        auto* mover = Child("Mover", GameObject::Create("Holder"));
        TweenNode effect = Node("spark", TweenFunc::DoEffect, 0.5f);
        mover->TweenNodes.push_back(effect);
        // The good node comes after the unsupported one, so reaching x 5, or the initial x 3,
        // shows that the error did not end the loop over the nodes.
        mover->TweenNodes.push_back(Move("slide", Vector3(3, 0, 0), Vector3(5, 0, 0), 0.5f));
        if (play) {
            mover->PlayTween(1);
            StepTo(Now() + 1);
            EXPECT_EQ(X(mover), 5);
        } else {
            mover->InitArgs();
            EXPECT_EQ(X(mover), 3);
        }
        EXPECT_EQ(world.harness.Console().Count(LogType::Error), 1u);
        EXPECT_TRUE(world.harness.Console().Contains(LogType::Error, "node \"spark\" (kind 15)"));
    }
}

TEST_F(TweenTree, InitialisingOneScaleAxisKeepsTheOthersAndOneMoveAxisZeroesZ) {
    struct Case {
        TweenFunc func;
        Vector3 scale;
        Vector3 position;
    };
    // The three components differ, so a value written to the wrong axis shows. Setting a scale x
    // of 5 gives (5, 3, 4), while setting a move x of 5 gives (5, 3, 0): y is kept and z becomes
    // 0.
    const Vector3 start(2, 3, 4);
    for (const Case& c : {Case{TweenFunc::DoScaleX, {5, 3, 4}, start}, Case{TweenFunc::DoScaleY, {2, 5, 4}, start},
                          Case{TweenFunc::DoMoveX, start, {5, 3, 0}}, Case{TweenFunc::DoMoveY, start, {2, 5, 0}}}) {
        SCOPED_TRACE(static_cast<int>(c.func));
        auto* b = Child("Axis", GameObject::Create("Holder"));
        b->GetTransform()->SetLocalScale(start);
        b->GetTransform()->SetLocalPosition(start);
        TweenNode node = Node("axis", c.func, 1);
        node.InitArgs.Fval = 5;
        b->TweenNodes.push_back(node);
        b->InitArgs();
        EXPECT_EQ(b->GetTransform()->LocalScale(), c.scale);
        EXPECT_EQ(b->GetTransform()->LocalPosition(), c.position);
    }
}

TEST_F(TweenTree, ARotationTakesTheShortWayRoundUnlessRelative) {
    struct Case {
        bool relative;
        float end;
        float halfway;
    };
    // A z of -90 reads back as 270.
    for (const Case& c : {Case{false, 0, 315}, Case{true, 90, 315}}) {
        SCOPED_TRACE(c.relative);
        auto* b = Child("Dial", GameObject::Create("Holder"));
        b->GetTransform()->SetLocalEulerAngles(Vector3(0, 0, -90));
        TweenNode turn = Node("turn", TweenFunc::DoRotate, 1);
        turn.Args.Vec3 = Vector3(0, 0, c.end);
        turn.IsRelative = c.relative;
        b->TweenNodes.push_back(turn);
        b->PlayTween(1);
        world.harness.Step(0.5f);
        EXPECT_NEAR(b->GetTransform()->LocalEulerAngles().z, c.halfway, 1e-3);
    }
}

TEST_F(TweenTree, AMissingNameOrTypeTableLogsItsErrorAndBuildsNothing) {
    StartScripts();
    BuildTree();
    root->timeScale = 2;
    struct Case {
        const char* config;
        std::string error;
    };
    // The first config has no entry for the name at all. The second has the name but only a
    // tweenOut table, while the tree asks for tweenIn. Both cases are logged and not thrown, and
    // the time scale is still set to 1.
    for (const Case& c : {Case{"{}", "生成名称=PanelTween，物体名称=Panel，都找不到对应配置."},
                          Case{"{ PanelTween = { tweenOut = {} } }", "动画类型=tweenIn，都找不到对应配置."}}) {
        SCOPED_TRACE(c.config);
        world.harness.Console().Clear();
        ASSERT_TRUE(Lua(std::string("ConfigMgr.configs.CfgTween = ") + c.config));
        root->LoadFromLua();
        EXPECT_EQ(root->timeScale, 1);
        EXPECT_TRUE(world.harness.Console().Contains(LogType::Error, c.error));
        // `icon` can be used without Rebuilt() here because a failed lookup leaves the old
        // behaviours in place.
        EXPECT_EQ(iconObject->GetComponent<TweenBehaviour>(), icon) << "nothing rebuilt";
        EXPECT_EQ(icon->TweenNodes.size(), 1u);
    }
}

TEST_F(TweenTree, ACurveEaseRoundTripsAsFourNumbersPerKey) {
    StartScripts();
    BuildTree();
    // This reference points into the present behaviour's node list and ends with it at the import,
    // so the later checks go through `icon` again.
    TweenNode& slide = icon->TweenNodes[0];
    slide.UseCurveEase = true;
    slide.EaseCurve = engine::AnimationCurve({engine::Keyframe(0, 0, 0, 3), engine::Keyframe(1, 1, 0.5f, 0)});
    // With no delay and a time of 0.5 s, a single 0.25 s step lands exactly halfway.
    slide.CompleteBehaviours.clear();
    slide.Delay = 0;
    // The lambda reads `icon` when it is called, so after Rebuilt() it measures the new behaviour.
    // InitArgs first puts x back to -100, and StopTween ends the move so that the next measurement
    // starts from nothing running.
    const auto halfway = [&] {
        icon->InitArgs();
        icon->PlayTween(1);
        world.harness.Step(0.25f);
        const float x = X(icon);
        icon->StopTween();
        return x;
    };
    const float before = halfway();
    root->GenerateForLua();
    const std::string frames = "ConfigMgr.configs.CfgTween.PanelTween.tweenIn.Icon[1].curveFrames";
    // The four numbers of a key are time, value, in tangent and out tangent. makeAnimationCurve
    // reads the list back in strides of four, so the order and the count must stay the same on
    // both sides.
    EXPECT_EQ(LuaValue<std::string>("table.concat(" + frames + ", ',')"), "0,0,0,3,1,1,0.5,0");

    root->LoadFromLua();
    Rebuilt();
    ASSERT_TRUE(icon->TweenNodes[0].UseCurveEase);
    const auto& keys = icon->TweenNodes[0].EaseCurve.Keys();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].outTangent, 3);
    EXPECT_EQ(keys[1].inTangent, 0.5f);
    EXPECT_EQ(halfway(), before);
}

TEST_F(TweenTree, TheFileHoldsExactlyTheInitCallAroundTheScriptsText) {
    StartScripts();
    BuildTree();
    root->GenerateForLua();
    const std::optional<std::string> text =
        LuaValue<std::string>(R"(table.tostring2(ConfigMgr.getConfig("CfgTween"), "", true))");
    ASSERT_TRUE(text);
    EXPECT_EQ(FileText(), "ConfigMgr.initConfig(\"CfgTween\"," + *text + ");");
}

TEST_F(TweenTree, TwoBehavioursWithOneKeyExportTheLastAndWarnNamingBoth) {
    StartScripts();
    BuildTree();
    // Entries are keyed by object name and not by path, so this Icon below Title collides with the
    // one below Panel. It is reached later in the walk, so its node is the one exported, and the
    // warning gives both paths.
    TweenBehaviour* twin = Child("Icon", title->GetGameObject());
    twin->TweenNodes.push_back(Move("twin", Vector3(), Vector3(7, 0, 0), 1));
    root->GenerateForLua();
    EXPECT_EQ(LuaValue<std::string>("ConfigMgr.configs.CfgTween.PanelTween.tweenIn.Icon[1].nodeName"), "twin");
    EXPECT_TRUE(world.harness.Console().Contains(LogType::Warning, "Panel/Icon and Panel/Title/Icon"));
}

TEST_F(TweenTree, ExportAndImportFailuresAreThrownNamingTheirCauseAndWriteNothing) {
    // The node asks for a curve ease and supplies one key's four numbers, so the import has to
    // count them and call makeAnimationCurve; the last two import rows break one of those steps
    // each.
    const std::string entry =
        "ConfigMgr.configs.CfgTween = { PanelTween = { tweenIn = { Icon = { "
        "{ nodeName = 'bent', tweenFunc = 1, useCurveEase = true, curveFrames = {0, 0, 0, 0} } "
        "} } } } ";
    struct Case {
        const char* what;
        bool import;
        bool scripts;
        std::string setup;
        bool folder;
        const char* error;
    };
    constexpr bool exportTree = false, importTree = true;
    for (const Case& c : {
             Case{"export, no runtime", exportTree, false, "", true, "no Lua runtime runs to call ConfigMgr.getConfig"},
             Case{"export, no function", exportTree, true, "table.tostring2 = nil", true,
                  "the scripts define no table.tostring2"},
             Case{"export, script error", exportTree, true, "ConfigMgr.broken = true", true, "config store broke"},
             Case{"export, no folder", exportTree, true, "", false, "cannot write"},
             Case{"import, no runtime", importTree, false, "", true, "no Lua runtime runs to call ConfigMgr.getConfig"},
             Case{"import, no count", importTree, true, entry + "table.getn = nil", true,
                  "the scripts define no table.getn"},
             Case{"import, curve error", importTree, true,
                  entry + "function TweenUtil.makeAnimationCurve() error('no curve today') end", true,
                  "no curve today"},
         }) {
        SCOPED_TRACE(c.what);
        if (c.scripts) {
            StartScripts();
            ASSERT_TRUE(Lua(c.setup));
        }
        // The folder goes after the scripts have started, so the only thing left to fail in that
        // row is opening the file for writing.
        if (!c.folder) std::filesystem::remove_all(ConfigFolder());
        BuildTree();
        try {
            if (c.import) {
                root->LoadFromLua();
            } else {
                root->GenerateForLua();
            }
            ADD_FAILURE() << "nothing thrown";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
        // A failed export must leave no partial file behind. The folder starts without one and no
        // row writes one, so a file found here comes from the present row.
        EXPECT_FALSE(std::filesystem::exists(ConfigFile()));
        EXPECT_EQ(world.harness.Console().Count(LogType::Error), 0u) << "a script error is thrown, not logged";
        engine::Object::DestroyImmediate(root->GetGameObject());
        // Ending the client gives the next row a clean start: a row with `scripts` false really
        // has no runtime, and one with it true gets fresh tables without the last row's broken
        // functions. The folder is made again for the same reason.
        LuaEngine::Instance().DestroyClient(true, nullptr);
        std::filesystem::create_directories(ConfigFolder());
    }
}

TEST_F(TweenTree, InstantiateCopiesTheTreeAndTheKindsCarryTheirLabels) {
    BuildTree();
    GameObject* copy = GameObject::Instantiate(root->GetGameObject());
    auto* copyRoot = copy->GetComponent<TweenGenerate>();
    ASSERT_NE(copyRoot, nullptr);
    EXPECT_EQ(copyRoot->generateName, "PanelTween");
    EXPECT_EQ(copyRoot->TweenType, TweenType::TweenIn);
    // `true` includes inactive objects; without it the inactive Title would be left out and the
    // count would be two.
    const auto behaviours = copy->GetComponentsInChildren<TweenBehaviour>(true);
    ASSERT_EQ(behaviours.size(), 3u);
    const TweenNode& slide = behaviours[1]->TweenNodes.at(0);
    EXPECT_EQ(slide.NodeName, "slide");
    EXPECT_EQ(slide.InitArgs.Vec3, Vector3(-100, 0, 0));
    ASSERT_EQ(slide.CompleteBehaviours.size(), 1u);
    EXPECT_EQ(slide.CompleteBehaviours[0].Get(), behaviours[2]) << "the follow-on points into the copy";
    EXPECT_TRUE(behaviours[2]->IsCallPlay);

    const engine::reflect::Registry& registry = engine::reflect::Registry::Global();
    // Labels are kept in the registry as marks on the enum's values, found by the value's name and
    // the mark's type. The fixture's constructor has registered these types already.
    const auto marks = registry.Of<TweenFunc>()->EnumMarksOf("DoAnchorPosX", registry.Of<EnumLabelAttribute>());
    ASSERT_EQ(marks.size(), 1u);
    const auto* label = static_cast<const EnumLabelAttribute*>(marks[0]->As(registry.Of<EnumLabelAttribute>()));
    EXPECT_EQ(label->Label, "Anchored x");
    EXPECT_EQ(label->Order, 11);
}

TEST(TweenArgumentsTest, FamiliesAndCurrentValuesFollowTheKind) {
    EXPECT_TRUE(TweenArguments::IsVec3Func(TweenFunc::DoWorldMove));
    EXPECT_TRUE(TweenArguments::IsFvalFunc(TweenFunc::DoSkeletonTimeScale));
    EXPECT_TRUE(TweenArguments::IsColorFunc(TweenFunc::DoColor));
    EXPECT_TRUE(TweenArguments::IsStrFunc(TweenFunc::DoSkeletonAnimation));
    // These kinds take no value, so they belong to none of the four families.
    for (const TweenFunc none : {TweenFunc::DoSkeletonEffect, TweenFunc::DoEffect, TweenFunc::DoAudioEffect}) {
        EXPECT_FALSE(TweenArguments::IsVec3Func(none) || TweenArguments::IsFvalFunc(none) ||
                     TweenArguments::IsColorFunc(none) || TweenArguments::IsStrFunc(none));
    }

    // The family checks above are static and need no engine; the harness starts here because
    // GameObjects need one.
    engine::testing::Harness h;
    GameObject* go = GameObject::Create("Value");
    go->GetTransform()->SetLocalScale(Vector3(2, 3, 4));
    TweenArguments args;
    // SetVal reads the object's present value for the given kind into the matching field: y of the
    // scale (2, 3, 4) is 3.
    args.SetVal(*go->GetTransform(), TweenFunc::DoScaleY);
    EXPECT_EQ(args.Fval, 3);
    args.SetVal(*go->GetTransform(), TweenFunc::DoFade);
    // The object has no CanvasGroup, and its fade value reads as 1, fully opaque. A colour has no
    // such fallback on this bare object, so asking for it throws.
    EXPECT_EQ(args.Fval, 1);
    EXPECT_THROW(args.SetVal(*go->GetTransform(), TweenFunc::DoColor), std::out_of_range);
}

}  // namespace
