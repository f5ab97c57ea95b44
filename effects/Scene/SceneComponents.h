#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/assets/Texture.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

// Small scene components that animate without game rules.

// A loading transition of four objects: the opening piece fades in over the main camera (which is
// switched off meanwhile), then the interactive piece shows; once the scene has loaded the closing
// piece plays for 1.7 s and everything is hidden again. Its steps are engine messages the templates
// call by name. The camera it switches off is the one it switches back on.
class LoadingPlay : public engine::Component {
public:
    engine::Ref<engine::GameObject> beginObj;
    engine::Ref<engine::GameObject> mainObj;
    engine::Ref<engine::GameObject> endObj;
    engine::Ref<engine::GameObject> interactObj;
    engine::Ref<engine::CanvasGroup> panel;
    engine::Ease easeType = engine::Ease::InBack;
    engine::Ref<engine::Camera> cam;

    void ResetPlayStatus();
    void BeginPlayLoading();
    void AfterBeginPlayLoading();
    void OnLoadSceneComplelted();
    void OnLoadingPlayEnd();

    void Start() override;

private:
    // The camera BeginPlayLoading switched off, if any.
    engine::Ref<engine::Camera> _switchedOff;
};

// Moves along its own z axis in a sawtooth from `start` to `end` at `speed` units a second, offset by
// `delay`, around where it was when enabled; goes back there when disabled. Idle when start = end.
class RepeatMove : public engine::Component {
public:
    float start = 0;
    float end = 0;
    float speed = 0;
    float delay = 0;
    float original = 0;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void MoveTo(float z);
};

namespace Plugins::Scripts::Util {

// Spins about the world y axis a tenth of a degree a frame.
class RotateGO : public engine::Component {
public:
    engine::Vector3 rotateParam;

    void Update() override;
};

}  // namespace Plugins::Scripts::Util

// A raw-image flip-book at `speed` frames a second (0: still), from frame `startIndex` (numbered
// from 1) and round again from it. A start outside the list begins at the first frame; an empty list
// shows nothing.
class ImageAnimation : public engine::Component {
public:
    int32_t startIndex = 1;
    int32_t speed = 0;
    std::vector<engine::Ref<engine::Texture>> texList;
    // Kept for templates; nothing reads them.
    std::string sourceName;
    int32_t endIndex = 0;

    void Start() override;
    void LateUpdate() override;

private:
    int32_t FirstIndex() const;

    engine::Ref<engine::RawImage> _img;
    int32_t _curIndex = 1;
    float _delta = 0;
};
