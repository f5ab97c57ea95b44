/*
 * Ties a component to its game object and turns changes of activity into Awake, OnEnable and
 * OnDisable calls. Name and transform are read through the object while there is one. SetEnabled
 * and the owner both go through RefreshActive, which compares the wanted state with the stored one
 * and calls a hook only when they differ.
 */
#include "engine/core/Component.h"

#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

Transform* Component::GetTransform() const { return _gameObject ? _gameObject->GetTransform() : nullptr; }

const std::string& Component::Name() const { return _gameObject ? _gameObject->Name() : Object::Name(); }

void Component::SetName(std::string name) {
    if (_gameObject) {
        _gameObject->SetName(std::move(name));
    } else {
        Object::SetName(std::move(name));
    }
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    RefreshActive();
}

void Component::RefreshActive() {
    if (_dying || !_gameObject) return;
    Engine& engine = Engine::Instance();
    // Awake may destroy this component, so self is tested before another member is read.
    Ref<Component> self(this);
    // Awake follows the object's activity alone, whatever the component's own flag says.
    if (!_awoken && _gameObject->ActiveInHierarchy()) {
        _awoken = true;
        engine.SafeCall(this, "Awake", [this] { Awake(); });
        if (!self || _dying) return;
    }
    const bool should = _enabled && _gameObject->ActiveInHierarchy();
    if (should == _activeAndEnabled) return;
    _activeAndEnabled = should;
    // Without _started the first enable would let Update run before Start; RunStarts sets the flag
    // later.
    _hookable = _activeAndEnabled && _started;
    if (should) {
        engine.SafeCall(this, "OnEnable", [this] { OnEnable(); });
    } else {
        engine.SafeCall(this, "OnDisable", [this] { OnDisable(); });
    }
}

void Component::DestroyNow() {
    if (!_gameObject) return;
    if (_gameObject->GetTransform() == this) {
        Console::Error("Destroying the transform component is not permitted. Destroy the game object instead.");
        return;
    }
    _gameObject->RemoveComponentNow(this);
}

}  // namespace engine
