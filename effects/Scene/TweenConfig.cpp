// The tree's export to and import from the scripts' configuration table "CfgTween".

#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "boot/LuaBind/Join/LuaEngine.h"
#include "boot/Util/SystemConfig.h"
#include "effects/Scene/TweenBehaviour.h"
#include "effects/Scene/TweenGenerate.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/lua/LuaErrorCatch.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/lua/LuaScriptValue.h"

namespace {

using engine::GameObject;
using engine::lua::LuaFunctionRef;
using engine::lua::LuaTableRef;
using Script::LuaBind::Join::LuaEngine;

constexpr const char* kConfigName = "CfgTween";
// The config keeps at most this many follow-on names per step.
constexpr int kMaxFollowOns = 99;

// The running scripts, for one export or import. Each script function is fetched for its call and
// let go after it; a script's failure is thrown on with its message.
class Scripts {
public:
    // Takes the runtime pointer unchecked; Function throws when it is null. A Call must therefore
    // come before the first NewTable, and both the export and the import begin with
    // ConfigMgr.getConfig.
    Scripts() : _runtime(LuaEngine::Instance().luaTranslator()) {}

    LuaTableRef NewTable() { return _runtime->NewTable(); }

    // The first result as R; `what` names it in the error when the script gives none.
    template <class R, class... A>
    R Call(const char* name, const char* what, const A&... args) {
        LuaFunctionRef function = Function(name);
        engine::lua::LuaErrorCatch failure(*_runtime);
        std::optional<R> result = function.CallFor<R>(args...);
        function.Release();
        // Comes before the test of the result, so a script that failed reports its own message and
        // not merely that it gave nothing. The function reference is already released by then, as
        // this may throw.
        failure.ThrowIfCaught(name);
        if (!result) throw std::runtime_error(std::string(name) + " gave no " + what);
        return std::move(*result);
    }

    template <class... A>
    LuaTableRef CallForTable(const char* name, const A&... args) {
        const auto table = Call<std::shared_ptr<engine::reflect::ScriptTable>>(name, "table", args...);
        const auto* held = dynamic_cast<const engine::lua::LuaScriptTable*>(table.get());
        if (!held || !held->Table()) throw std::runtime_error(std::string(name) + " gave no table");
        return held->Table();
    }

private:
    LuaFunctionRef Function(const char* name) const {
        if (!_runtime) throw std::runtime_error(std::string("CfgTween: no Lua runtime runs to call ") + name);
        LuaFunctionRef function = LuaEngine::Instance().GetFunction(name);
        if (!function) throw std::runtime_error(std::string("CfgTween: the scripts define no ") + name);
        return function;
    }

    engine::lua::LuaRuntime* _runtime;
};

// "transform" for the object named like the root, else the object's name.
std::string ObjectKey(const GameObject& go, const std::string& rootName) {
    // Compares names, not objects: under a root "Panel" a child "Icon" keeps "Icon", but a deeper
    // object also called "Panel" gets "transform" too and shares the root's entry.
    return go.Name() == rootName ? "transform" : go.Name();
}

std::string PathOf(const GameObject& go) {
    std::string path = go.Name();
    for (const engine::Transform* t = go.GetTransform()->Parent(); t; t = t->Parent()) {
        path = t->GetGameObject()->Name() + "/" + path;
    }
    return path;
}

// Returns the table already there, so an export keeps the other names, types and object keys in
// the config. A new table is attached to its parent before it is returned, so what the caller sets
// in it becomes part of the config.
LuaTableRef FindOrAddTable(Scripts& scripts, const LuaTableRef& parent, const std::string& key) {
    LuaTableRef table = parent.GetTable(key);
    if (!table) {
        table = scripts.NewTable();
        parent.Set(key, table);
    }
    return table;
}

// Stores just the member that the step's kind uses; a kind in none of the four groups gets no key
// at all. ReadArgs must test the same groups and read the components in the same order.
void WriteArgs(const LuaTableRef& node, const char* key, TweenFunc func, const TweenArguments& args) {
    if (TweenArguments::IsVec3Func(func)) {
        node.Set(key, std::vector<float>{args.Vec3.x, args.Vec3.y, args.Vec3.z});
    } else if (TweenArguments::IsFvalFunc(func)) {
        node.Set(key, args.Fval);
    } else if (TweenArguments::IsColorFunc(func)) {
        node.Set(key, std::vector<float>{args.Color.r, args.Color.g, args.Color.b, args.Color.a});
    } else if (TweenArguments::IsStrFunc(func)) {
        node.Set(key, args.Str);
    }
}

void ReadArgs(const LuaTableRef& node, const char* key, TweenFunc func, TweenArguments& args) {
    // A missing component reads as 0: a stored {1, 2} becomes (1, 2, 0), and a colour with three
    // numbers gets alpha 0. A missing list, by contrast, leaves the member as it was.
    const auto item = [](const LuaTableRef& list, int64_t i) { return list.Get<float>(i).value_or(0); };
    if (TweenArguments::IsVec3Func(func)) {
        if (const LuaTableRef v = node.GetTable(key)) args.Vec3 = engine::Vector3(item(v, 1), item(v, 2), item(v, 3));
    } else if (TweenArguments::IsFvalFunc(func)) {
        args.Fval = node.Get<float>(key).value_or(args.Fval);
    } else if (TweenArguments::IsColorFunc(func)) {
        if (const LuaTableRef c = node.GetTable(key)) {
            args.Color = engine::Color(item(c, 1), item(c, 2), item(c, 3), item(c, 4));
        }
    } else if (TweenArguments::IsStrFunc(func)) {
        args.Str = node.Get<std::string>(key).value_or(args.Str);
    }
}

LuaTableRef NodeTable(Scripts& scripts, const TweenNode& node, float timeScale) {
    LuaTableRef t = scripts.NewTable();
    t.Set("nodeName", node.NodeName);
    t.Set("tweenFunc", static_cast<int32_t>(node.TweenFunc));
    t.Set("loopTimes", node.LoopTimes);
    t.Set("loopType", static_cast<int32_t>(node.LoopType));
    t.Set("easeType", static_cast<int32_t>(node.EaseType));
    t.Set("useCurveEase", node.UseCurveEase);
    t.Set("isRelative", node.IsRelative);
    if (node.UseCurveEase) {
        std::vector<float> frames;
        frames.reserve(node.EaseCurve.Keys().size() * 4);
        for (const engine::Keyframe& key : node.EaseCurve.Keys()) {
            // Four numbers a key in one flat list, so two keys give eight. The import passes this
            // list on to TweenUtil.makeAnimationCurve as it is, so the order is part of the stored
            // format.
            frames.insert(frames.end(), {key.time, key.value, key.inTangent, key.outTangent});
        }
        t.Set("curveFrames", frames);
    }
    t.Set("time", node.Time * timeScale);
    t.Set("delay", node.Delay * timeScale);
    t.Set("isInitArgs", node.IsInitArgs);
    WriteArgs(t, "args", node.TweenFunc, node.Args);
    WriteArgs(t, "initArgs", node.TweenFunc, node.InitArgs);
    if (!node.CompleteBehaviours.empty()) {
        // An empty slot leaves a hole at its place, which the import skips.
        LuaTableRef names = scripts.NewTable();
        for (size_t i = 0; i < node.CompleteBehaviours.size(); ++i) {
            if (const TweenBehaviour* target = node.CompleteBehaviours[i].Get()) {
                // Stores the plain object name, not the ObjectKey, since the import compares it
                // with Name(); the root appears here under its own name and not as "transform".
                // Slots 0 and 2 filled and 1 empty give keys 1 and 3.
                names.Set(static_cast<int64_t>(i + 1), target->GetGameObject()->Name());
            }
        }
        t.Set("completeBehaviours", names);
    }
    return t;
}

TweenNode ReadNode(Scripts& scripts, const LuaTableRef& t, std::vector<std::string>& followOns) {
    TweenNode node;
    node.NodeName = t.Get<std::string>("nodeName").value_or("");
    node.Time = t.Get<float>("time").value_or(0);
    node.Delay = t.Get<float>("delay").value_or(0);
    node.LoopTimes = t.Get<int32_t>("loopTimes").value_or(0);
    node.IsInitArgs = t.Get<bool>("isInitArgs").value_or(node.IsInitArgs);
    // Read before ReadArgs, which picks the member to fill by it. The enums are stored as plain
    // numbers, so renumbering one would change the meaning of configs already written.
    node.TweenFunc = static_cast<TweenFunc>(t.Get<int32_t>("tweenFunc").value_or(0));
    node.EaseType = static_cast<engine::Ease>(t.Get<int32_t>("easeType").value_or(0));
    node.LoopType = static_cast<engine::LoopType>(t.Get<int32_t>("loopType").value_or(0));
    node.UseCurveEase = t.Get<bool>("useCurveEase").value_or(false);
    node.IsRelative = t.Get<bool>("isRelative").value_or(false);
    if (node.UseCurveEase) {
        if (const LuaTableRef frames = t.GetTable("curveFrames")) {
            node.EaseCurve =
                scripts.Call<engine::AnimationCurve>("TweenUtil.makeAnimationCurve", "animation curve", frames);
        }
    }
    ReadArgs(t, "args", node.TweenFunc, node.Args);
    ReadArgs(t, "initArgs", node.TweenFunc, node.InitArgs);
    if (const LuaTableRef names = t.GetTable("completeBehaviours")) {
        // Tries each index instead of stopping at the first empty one, because the export leaves
        // holes: names at 1 and 3 both arrive.
        for (int64_t k = 1; k <= kMaxFollowOns; ++k) {
            if (std::optional<std::string> name = names.Get<std::string>(k)) followOns.push_back(std::move(*name));
        }
    }
    return node;
}

void WriteConfigFile(const std::string& text) {
    const std::string path = Qy::SystemConfig::LuaFilePath + "/Config/Data/CfgTween.lua";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "ConfigMgr.initConfig(\"CfgTween\"," << text << ");";
    // Closed before the test, so that a failure while flushing the buffered text is seen too; a
    // failed open is caught by the same test.
    out.close();
    if (!out) throw std::runtime_error("CfgTween: cannot write " + path);
}

}  // namespace

void TweenGenerate::GenerateForLua() {
    Scripts scripts;
    const LuaTableRef config = scripts.CallForTable("ConfigMgr.getConfig", kConfigName);
    const LuaTableRef names = FindOrAddTable(scripts, config, ConfigName());
    const LuaTableRef types = FindOrAddTable(scripts, names, TypeKey(TweenType));
    const std::string& rootName = GetGameObject()->Name();
    std::map<std::string, const TweenBehaviour*> written;
    for (const TweenBehaviour* behaviour : GetGameObject()->GetComponentsInChildren<TweenBehaviour>(true)) {
        const GameObject& go = *behaviour->GetGameObject();
        const std::string key = ObjectKey(go, rootName);
        // emplace leaves an existing entry alone and returns it in `at`, so the second of two
        // objects called "Icon", or of two behaviours on one object, arrives here with `fresh`
        // false.
        if (const auto [at, fresh] = written.emplace(key, behaviour); !fresh) {
            // The config holds one entry per object key.
            engine::Console::Warning("TweenGenerate " + ConfigName() + ": " + PathOf(*at->second->GetGameObject()) +
                                     " and " + PathOf(go) + " share the config key \"" + key +
                                     "\"; only the last is kept");
            at->second = behaviour;
        }
        // A new table, not the old one, so steps of an earlier export do not linger: after five
        // steps, an export of three leaves no keys 4 and 5.
        const LuaTableRef entry = scripts.NewTable();
        types.Set(key, entry);
        entry.Set("isCallPlay", behaviour->IsCallPlay);
        for (size_t i = 0; i < behaviour->TweenNodes.size(); ++i) {
            entry.Set(static_cast<int64_t>(i + 1), NodeTable(scripts, behaviour->TweenNodes[i], timeScale));
        }
        // Turns the whole config into text, since the file is truncated and the other trees'
        // entries must go back into it. A tree without behaviours never gets here and leaves the
        // file as it is.
        WriteConfigFile(scripts.Call<std::string>("table.tostring2", "text", config, "", true));
    }
}

void TweenGenerate::LoadFromLua() {
    // The stored times already hold the scale: 2 seconds exported at 0.5 are stored as 1, and
    // would play in 0.5 if the scale stayed. Being first, the reset holds even when a lookup below
    // fails.
    timeScale = 1;
    Scripts scripts;
    const LuaTableRef config = scripts.CallForTable("ConfigMgr.getConfig", kConfigName);
    const LuaTableRef names = config.GetTable(ConfigName());
    if (!names) {
        engine::Console::Error("生成名称=" + generateName + "，物体名称=" + Name() + "，都找不到对应配置.");
        return;
    }
    const char* typeKey = TypeKey(TweenType);
    const LuaTableRef types = names.GetTable(typeKey);
    if (!types) {
        engine::Console::Error(std::string("动画类型=") + typeKey + "，都找不到对应配置.");
        return;
    }

    std::vector<GameObject*> objects;
    GetGameObject()->VisitHierarchy([&objects](GameObject* go) { objects.push_back(go); }, true);
    const std::string rootName = GetGameObject()->Name();
    // A step whose follow-on names must wait until all behaviours exist. It is held by index
    // because TweenNodes grows while steps are read, and a pointer into the vector could dangle.
    struct Pending {
        TweenBehaviour* behaviour;
        size_t node;
        std::vector<std::string> followOns;
    };
    std::vector<Pending> pending;
    std::vector<TweenBehaviour*> callPlayed;
    for (GameObject* go : objects) {
        // Objects sharing a key each get their own behaviour from the one entry; an object without
        // an entry keeps the behaviours it has.
        const LuaTableRef entry = types.GetTable(ObjectKey(*go, rootName));
        if (!entry) continue;
        // At once: a deferred destroy would leave two behaviours for the next PlayAllTween.
        for (TweenBehaviour* old : go->GetComponents<TweenBehaviour>()) engine::Object::DestroyImmediate(old);
        auto* behaviour = go->AddComponent<TweenBehaviour>();
        behaviour->IsCallPlay = entry.Get<bool>("isCallPlay").value_or(false);
        if (behaviour->IsCallPlay) callPlayed.push_back(behaviour);
        const int32_t count = scripts.Call<int32_t>("table.getn", "count", entry);
        for (int64_t i = 1; i <= count; ++i) {
            const LuaTableRef nodeTable = entry.GetTable(i);
            if (!nodeTable) continue;
            std::vector<std::string> followOns;
            behaviour->TweenNodes.push_back(ReadNode(scripts, nodeTable, followOns));
            if (!followOns.empty()) {
                // The index comes from the vector and not from i, as skipped steps close up: with
                // a count of 3 and nothing at 2, steps 1 and 3 become nodes 0 and 1.
                pending.push_back({behaviour, behaviour->TweenNodes.size() - 1, std::move(followOns)});
            }
        }
    }
    // A name that matches no rebuilt follow-on behaviour is left out.
    for (Pending& p : pending) {
        std::vector<engine::Ref<TweenBehaviour>>& targets = p.behaviour->TweenNodes[p.node].CompleteBehaviours;
        for (const std::string& name : p.followOns) {
            // The first match in visiting order wins, so of two IsCallPlay behaviours on objects
            // with the same name the second never becomes a target.
            for (TweenBehaviour* candidate : callPlayed) {
                if (candidate->GetGameObject()->Name() == name) {
                    targets.emplace_back(candidate);
                    break;
                }
            }
        }
    }
}
