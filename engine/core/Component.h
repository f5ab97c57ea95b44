#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Routine;
class RoutineHandle;

namespace detail {

// The per-frame hooks a component type overrides. Only those are called, so a component
// without Update costs nothing in the Update pass. Hooks must be overridden publicly.
enum FrameHookBit : uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4 };

template <class T>
constexpr uint8_t FrameHooksOf();

}  // namespace detail

// A component lives on one game object and receives the frame's hooks while it is enabled
// and its object is active in the hierarchy.
class Component : public Object {
public:
    Component() = default;

    GameObject* GetGameObject() const { return _gameObject; }
    Transform* GetTransform() const;
    const std::string& Name() const override;
    void SetName(std::string name) override;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return _activeAndEnabled; }

    // Routines hosted by this component; they stop with it (destroyed, or its object deactivated).
    RoutineHandle StartCoroutine(Routine routine);
    RoutineHandle StartCoroutine(std::string name, Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();

    // Frame hooks, in the order the engine calls them over a component's life.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

protected:
    void DestroyNow() override;

private:
    friend class GameObject;
    friend class Engine;

    // Called by the owner whenever activity or the enabled flag may have changed.
    void RefreshActive();

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _activeAndEnabled = false;
    bool _awoken = false;
    bool _started = false;
    bool _frameCalls = true;  // transforms never take frame hooks
    bool _destroyQueued = false;
    bool _dying = false;
    uint8_t _frameHooks = 0;               // which of FixedUpdate, Update, LateUpdate the type overrides
    int32_t _hookSlots[3] = {-1, -1, -1};  // places in the engine's per-hook lists
};

namespace detail {

template <class T>
constexpr uint8_t FrameHooksOf() {
    uint8_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) hooks |= kFixedUpdateHook;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= kUpdateHook;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) hooks |= kLateUpdateHook;
    return hooks;
}

}  // namespace detail

}  // namespace engine
