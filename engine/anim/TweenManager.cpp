#include "engine/anim/TweenManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Console.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {

template <class T>
std::shared_ptr<ValueTween<T>> Make(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
    auto tween = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
    TweenManager::Instance().Add(tween);
    return tween;
}

void Report(const Tween& tween, const char* what) {
    Console::Error("Tween" + (tween.Id().empty() ? std::string() : " " + tween.Id()) + " failed and was killed: " +
                   what);
}

}  // namespace

TweenManager::TweenManager(Engine& engine) : _engine(engine) {
    _hook = engine.AddFrameHook(FramePhase::Tweens, [this] { Update(_engine.DeltaTime()); });
}

TweenManager::~TweenManager() { _engine.RemoveFrameHook(_hook); }

TweenManager& TweenManager::Instance() { return Engine::Instance().Service<TweenManager>(); }

void TweenManager::Add(std::shared_ptr<Tween> tween) {
    if (tween) _tweens.push_back(std::move(tween));
}

void TweenManager::Update(float dt) {
    ++_updating;
    // Tweens added by callbacks during the pass wait for the next frame.
    const size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        const std::shared_ptr<Tween> tween = _tweens[i];
        try {
            tween->Advance(dt);
        } catch (const std::exception& e) {
            tween->_active = false;
            Report(*tween, e.what());
        } catch (...) {
            tween->_active = false;
            Report(*tween, "unknown exception");
        }
    }
    --_updating;
    Compact();
}

void TweenManager::Compact() {
    if (_updating > 0) return;
    std::erase_if(_tweens, [](const std::shared_ptr<Tween>& t) { return !t->IsActive(); });
}

int32_t TweenManager::KillWhere(const std::function<bool(const Tween&)>& match, bool complete) {
    // Completing runs callbacks, which may add or kill tweens: work on a snapshot.
    std::vector<std::shared_ptr<Tween>> hits;
    for (const auto& t : _tweens) {
        if (t->IsActive() && match(*t)) hits.push_back(t);
    }
    ++_updating;
    int32_t killed = 0;
    for (const auto& t : hits) {
        if (!t->IsActive()) continue;
        ++killed;
        try {
            t->Kill(complete);
        } catch (const std::exception& e) {
            Report(*t, e.what());
        } catch (...) {
            Report(*t, "unknown exception");
        }
    }
    --_updating;
    Compact();
    return killed;
}

int32_t TweenManager::Kill(const void* target, bool complete) {
    if (!target) return 0;
    return KillWhere([target](const Tween& t) { return t.Target() == target; }, complete);
}

int32_t TweenManager::KillById(std::string_view id, bool complete) {
    return KillWhere([id](const Tween& t) { return t.Id() == id; }, complete);
}

int32_t TweenManager::KillAll(bool complete) {
    return KillWhere([](const Tween&) { return true; }, complete);
}

std::vector<std::shared_ptr<Tween>> TweenManager::TweensOf(const void* target) const {
    std::vector<std::shared_ptr<Tween>> out;
    for (const auto& t : _tweens) {
        if (t->IsActive() && t->Target() == target) out.push_back(t);
    }
    return out;
}

bool TweenManager::IsTweening(const void* target) const {
    return std::any_of(_tweens.begin(), _tweens.end(),
                       [target](const auto& t) { return t->IsActive() && t->Target() == target; });
}

int32_t TweenManager::ActiveCount() const {
    return static_cast<int32_t>(
        std::count_if(_tweens.begin(), _tweens.end(), [](const auto& t) { return t->IsActive(); }));
}

std::shared_ptr<ValueTween<float>> Tweens::To(std::function<float()> getter, std::function<void(float)> setter,
                                              float end, float duration) {
    return Make<float>(std::move(getter), std::move(setter), end, duration);
}

std::shared_ptr<ValueTween<Vector2>> Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                                                Vector2 end, float duration) {
    return Make<Vector2>(std::move(getter), std::move(setter), end, duration);
}

std::shared_ptr<ValueTween<Vector3>> Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                                                Vector3 end, float duration) {
    return Make<Vector3>(std::move(getter), std::move(setter), end, duration);
}

std::shared_ptr<ValueTween<Color>> Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter,
                                              Color end, float duration) {
    return Make<Color>(std::move(getter), std::move(setter), end, duration);
}

}  // namespace engine
