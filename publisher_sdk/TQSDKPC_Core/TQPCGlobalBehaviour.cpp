#include "publisher_sdk/TQSDKPC_Core/TQPCGlobalBehaviour.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCLog.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCStored.h"

namespace {

constexpr float kMinInterval = 0.3f;

std::string NameOf(const TQSDK::TQParam& param) { return param.get(TQPCStored::Get(TQPCText::TimerName)).value_or(""); }

}  // namespace

engine::Ref<TQPCGlobalBehaviour> TQPCGlobalBehaviour::_instance;
std::mutex TQPCGlobalBehaviour::_mainThreadLock;
std::vector<TQPCGlobalBehaviour::Action> TQPCGlobalBehaviour::_mainThreadActions;
std::vector<TQPCGlobalBehaviour::Action> TQPCGlobalBehaviour::_mainThreadActionsClone;
std::atomic<bool> TQPCGlobalBehaviour::_hasMainThreadActions{false};

TQPCGlobalBehaviour::TimerItem::TimerItem(const TQSDK::TQParam& param, Back back)
    : name(NameOf(param)),
      interval(param.get<float>(TQPCStored::Get(TQPCText::TimerInterval), 1.0f)),
      isStopOnPause(param.get<bool>(TQPCStored::Get(TQPCText::TimerStopOnPause), false)),
      listener(std::move(back)) {}

TQPCGlobalBehaviour* TQPCGlobalBehaviour::Instance() {
    if (TQPCGlobalBehaviour* live = _instance.Get()) return live;
    engine::GameObject* go = engine::GameObject::Create(TQPCStored::Get(TQPCText::HostObjectName));
    go->SetKeepAcrossScenes(true);
    _instance = go->AddComponent<TQPCGlobalBehaviour>();
    return _instance.Get();
}

void TQPCGlobalBehaviour::Awake() {
    if (engine::GameObject* go = GetGameObject()) go->SetKeepAcrossScenes(true);
}

void TQPCGlobalBehaviour::AddTimerListener(const TQSDK::TQParam* param, Back back) {
    if (!param || !back) return;
    auto item = std::make_shared<TimerItem>(*param, std::move(back));
    if (!item->IsAvail()) return;
    if (!_timerList.try_emplace(item->name, item).second) {
        throw std::invalid_argument(TQPCStored::Get(TQPCText::TimerDuplicate) + item->name);
    }
}

void TQPCGlobalBehaviour::RemoveTimerListener(const TQSDK::TQParam* param) {
    if (!param) return;
    const std::string name = NameOf(*param);
    if (!name.empty()) _timerList.erase(name);
}

void TQPCGlobalBehaviour::RemoveTimerListenerAll() { _timerList.clear(); }

void TQPCGlobalBehaviour::RunOnMainThread(Action action) {
    if (!action) return;
    std::lock_guard guard(_mainThreadLock);
    _mainThreadActions.push_back(std::move(action));
    _hasMainThreadActions.store(true, std::memory_order_release);
}

void TQPCGlobalBehaviour::RunDelay(float seconds, Action back) {
    Instance()->StartCoroutine(DelayRoutine(seconds, std::move(back)));
}

engine::Routine TQPCGlobalBehaviour::DelayRoutine(float seconds, Action back) {
    co_await engine::WaitForSeconds(seconds);
    if (!back) co_return;
    try {
        back();
    } catch (...) {
        TQPCLog::Error(TQPCStored::Get(TQPCText::DelayActionFailed), std::current_exception());
    }
}

void TQPCGlobalBehaviour::Update() {
    ProcessTimerCallbacks();
    ProcessMainThreadCallbacks();
}

void TQPCGlobalBehaviour::ProcessTimerCallbacks() {
    if (_timerList.empty()) return;
    const engine::Engine& engine = engine::Engine::Instance();
    const float scaled = engine.Time();
    const float real = engine.RealtimeSinceStartup();
    const std::string& countKey = TQPCStored::Get(TQPCText::TimerCount);
    for (const auto& [name, timer] : _timerList) {
        if (!timer->listener) continue;
        const float clock = timer->isStopOnPause ? scaled : real;
        if (clock - timer->lastTime > std::max(timer->interval, kMinInterval)) {
            ++timer->backCount;
            timer->backData.put(countKey, std::to_string(timer->backCount));
            timer->lastTime = clock;
            _timerBackList.push_back(timer);
        }
    }
    // Listeners run after the walk, so they may add or remove timers. The list is emptied whatever
    // a listener does, so no firing is ever called twice.
    for (const std::shared_ptr<TimerItem>& timer : _timerBackList) {
        try {
            timer->listener(1, std::string(), timer->backData.toJson());
        } catch (...) {
            TQPCLog::Error(TQPCStored::Get(TQPCText::TimerListenerFailed) + timer->name + ", ",
                           std::current_exception());
        }
    }
    _timerBackList.clear();
}

void TQPCGlobalBehaviour::ProcessMainThreadCallbacks() {
    while (_hasMainThreadActions.load(std::memory_order_acquire)) {
        {
            std::lock_guard guard(_mainThreadLock);
            std::swap(_mainThreadActionsClone, _mainThreadActions);
            _hasMainThreadActions.store(false, std::memory_order_release);
        }
        for (const Action& action : _mainThreadActionsClone) {
            try {
                action();
            } catch (...) {
                TQPCLog::Error(TQPCStored::Get(TQPCText::MainThreadActionFailed), std::current_exception());
            }
        }
        _mainThreadActionsClone.clear();
    }
}

void TQPCGlobalBehaviour::ResetForTests() {
    std::lock_guard guard(_mainThreadLock);
    _mainThreadActions.clear();
    _hasMainThreadActions = false;
}
