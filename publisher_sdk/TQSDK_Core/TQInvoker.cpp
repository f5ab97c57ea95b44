/*
 * Pairs outgoing calls with answers that arrive later. invoke stores the callback under a fresh
 * id, writes that id into the parameter and sends its JSON; onCallbackDefault reads the id from
 * the answer, finds the callback and runs it. The map of callbacks and the list of one-shot ids
 * must stay in step: a one-shot entry has exactly one list node and keeps an iterator to it. For
 * that reason entries are removed through RemoveBack alone.
 */
#include "publisher_sdk/TQSDK_Core/TQInvoker.h"

#include <exception>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Console.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/ValueCall.h"
#include "publisher_sdk/TQSDK_Core/TQKeyMap.h"
#include "publisher_sdk/TQSDK_Core/TQResult.h"

namespace TQSDK {

namespace {

// DateTime ticks of 1970-01-01 00:00:00.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
constexpr int64_t kTicksPerMs = 10'000;

std::optional<std::string> Copy(std::optional<std::string_view> text) {
    return text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
}

}  // namespace

// Both observers are shared by all invokers and start empty, which is why each use tests them
// before calling.
decltype(TQInvoker::ObserveOnInvoke) TQInvoker::ObserveOnInvoke;
decltype(TQInvoker::ObserveOnCallback) TQInvoker::ObserveOnCallback;

TQInvoker::TQInvoker(std::shared_ptr<TQClient> client)
    : _random(static_cast<int32_t>(engine::NowUnixMs())), _client(std::move(client)) {
    if (!_client) return;
    using namespace engine::reflect;
    const Registry& registry = Registry::Global();
    // The lookup uses the client's run-time class, so the method is found on the registered
    // platform class and not on TQClient.
    const TypeInfo* clientType = registry.Find(std::type_index(typeid(*_client)));
    const TypeInfo* invokerType = registry.Of<TQInvoker>();
    if (!clientType || !invokerType) return;
    for (const MethodInfo* method : clientType->FindMethods("setInvoker")) {
        if (method->isStatic || method->params.size() != 1 || method->params[0].type != invokerType) continue;
        // A live handle on this invoker that owns nothing: the client is told who drives it.
        const Value self = Value::Shared(std::shared_ptr<void>(std::shared_ptr<void>(), this), invokerType);
        try {
            // The cast to void* gives the address of the most derived object, the one clientType
            // describes.
            CallMethod(*clientType, dynamic_cast<void*>(_client.get()), "setInvoker", {&self, 1});
        } catch (const std::exception& e) {
            // A failing setInvoker is only logged; the invoker is still constructed and keeps its
            // client.
            engine::Console::Error("TQInvoker: setInvoker " + clientType->fullName + ": " + e.what());
        }
        return;
    }
}

bool TQInvoker::isSupport(std::optional<std::string_view> apiName) const {
    if (!apiName || apiName->empty() || !_client) return false;
    return _client->isSupport(std::string(*apiName));
}

std::optional<std::string> TQInvoker::invoke(std::optional<std::string_view> apiName, std::shared_ptr<TQParam> param,
                                             TQBack callback) {
    if (ObserveOnInvoke) ObserveOnInvoke(Copy(apiName), param);
    if (!apiName || apiName->empty()) return std::nullopt;
    // The id needs a parameter to travel in, so a missing one is replaced by an empty one.
    if (!param) param = std::make_shared<TQParam>();
    if (callback) {
        const bool listener =
            TQKeyMap<int>::StartsWithIgnoreCase(*apiName, "setcallback") || param->get<bool>(TQParam::KEY_KEEP, false);
        if (listener) {
            // The ids are collected first because RemoveBack erases from _backs, which would
            // invalidate the iterator of a loop running over it. One-shot entries of the same api
            // go as well.
            std::vector<std::string> ids;
            ids.reserve(_backs.size());
            for (const auto& [id, item] : _backs) {
                if (TQKeyMap<int>::EqualsIgnoreCase(item.ApiName, *apiName)) ids.push_back(id);
            }
            for (const std::string& id : ids) RemoveBack(id);
        }
        // Two calls in one clock tick may draw the same number; a live id is never reused.
        std::string id = CreateCallbackId();
        while (_backs.contains(id)) id = CreateCallbackId();
        InvokeItem& item = _backs[id];
        item.ApiName = std::string(*apiName);
        item.Callback = std::move(callback);
        if (!listener) {
            item.oneShot = true;
            // List iterators survive changes to other nodes, so RemoveBack can later take this id
            // out without searching.
            item.order = _oneShotOrder.insert(_oneShotOrder.end(), id);
            // The 1001st waiting one-shot call pushes out the first. The entry just added sits at
            // the back, so it is never the one dropped here.
            if (_oneShotOrder.size() > MAX_ONE_SHOT_BACKS) {
                const std::string oldest = _oneShotOrder.front();
                engine::Console::Warning("TQInvoker: 回调过多未应答, 丢弃最早的回调: " + _backs.at(oldest).ApiName);
                RemoveBack(oldest);
            }
        }
        // This changes the caller's own parameter object, replacing an "_id_" left from an earlier
        // call. It comes last because the id is moved away.
        param->put(TQParam::KEY_ID, std::move(id));
    }
    if (!_client) return std::nullopt;
    // The callback is already stored at this point, so an answer delivered before the client
    // returns still finds it.
    return _client->invoke(std::string(*apiName), param->toJson());
}

bool TQInvoker::setCallbackDefault(std::optional<std::string_view> callbackFuncName,
                                   std::optional<std::string_view> callbackObjectName) {
    if (!callbackFuncName || callbackFuncName->empty() || !callbackObjectName || callbackObjectName->empty() ||
        !_client) {
        return false;
    }
    return _client->setCallbackDefault(std::string(*callbackFuncName), std::string(*callbackObjectName));
}

void TQInvoker::onCallbackDefault(std::optional<std::string_view> jsonStr) {
    if (!jsonStr || jsonStr->empty()) return;
    const TQResult result(jsonStr);
    const std::optional<std::string> id = result.get(TQParam::KEY_ID);
    if (!id) return;
    TQBack callback;
    // The callback is copied out because RemoveBack below destroys the stored one. Removing before
    // calling also lets the callback start new calls, which may change _backs, without touching an
    // entry in use.
    if (auto it = _backs.find(*id); it != _backs.end()) callback = it->second.Callback;
    const std::optional<std::string> keep = result.get(TQParam::KEY_KEEP);
    if (!keep || !TQKeyMap<int>::EqualsIgnoreCase(*keep, "true")) RemoveBack(*id);
    if (!callback) return;
    const std::optional<std::string> dataStr =
        result.data ? std::optional<std::string>(result.data->toJson()) : std::nullopt;
    if (ObserveOnCallback) ObserveOnCallback(result.get(TQParam::KEY_API), result.code, result.msg, dataStr);
    callback(result.code, result.msg, dataStr);
}

void TQInvoker::RemoveBack(const std::string& id) {
    auto it = _backs.find(id);
    if (it == _backs.end()) return;
    // The list node goes first, since its iterator lives in the map entry erased next. A
    // listener's iterator was never set and must not be used.
    if (it->second.oneShot) _oneShotOrder.erase(it->second.order);
    _backs.erase(it);
}

// At Unix time 0 with an offset of 120 minutes, localMs is 7,200,000 and ticks is
// 621,356,040,000,000,000. The clock advances in whole milliseconds, so ids made within the same
// one differ only by the drawn number.
std::string TQInvoker::CreateCallbackId() {
    const int64_t localMs = engine::NowUnixMs() + int64_t{engine::LocalUtcOffsetMinutes()} * 60'000;
    const int64_t ticks = kUnixEpochTicks + localMs * kTicksPerMs;
    return std::to_string(ticks) + "_" + std::to_string(_random.Next(0, 1'000'000) + 1'000'000);
}

}  // namespace TQSDK
