#pragma once

#include <string>

#include "effects/Scene/TweenArguments.h"
#include "engine/core/Component.h"

// The root of an authored tween tree: plays and stops every TweenBehaviour at and below its object,
// and carries the tree to and from the scripts' configuration table "CfgTween".
class TweenGenerate : public engine::Component {
public:
    ::TweenType TweenType = ::TweenType::TweenDefault;
    float timeScale = 1;
    // The tree's name in the config; empty: the object's name.
    std::string generateName;

    // Every behaviour below, inactive ones included: InitArgs, then PlayTween(timeScale) unless it
    // waits for a completion (IsCallPlay).
    void PlayAllTween();
    // Every behaviour below: StopTween, then InitArgs.
    void StopAllTween();

    // Writes the tree into "CfgTween" (name, type key, object key) and the table into the file
    // SystemConfig.LuaFilePath + "/Config/Data/CfgTween.lua", rewritten after each behaviour. Times
    // and delays are written scaled by timeScale. Throws std::runtime_error when no Lua runtime runs,
    // a script function is missing or fails (with the script's message) or the file cannot be written.
    void GenerateForLua();
    // Rebuilds the behaviours from "CfgTween": timeScale becomes 1, each object below with an entry
    // gets a new behaviour in place of its old one, follow-on names are matched against the rebuilt
    // IsCallPlay behaviours. A missing name or type table is logged and builds nothing; script
    // failures throw as in GenerateForLua.
    void LoadFromLua();

    // The config name: generateName, or the object's name when that is empty.
    std::string ConfigName() const;
};
