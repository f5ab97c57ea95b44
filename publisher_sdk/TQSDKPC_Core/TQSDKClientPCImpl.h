#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "publisher_sdk/TQSDK_Core/TQBack.h"
#include "publisher_sdk/TQSDK_Core/TQClient.h"
#include "publisher_sdk/TQSDK_Core/TQInvoker.h"
#include "publisher_sdk/TQSDK_Core/TQParam.h"

namespace engine::reflect {
struct MethodInfo;
struct TypeInfo;
}  // namespace engine::reflect

class TQPCAbsAdapter;

struct InvokeResult {
    bool isSupport = false;
    std::optional<std::string> result;
};

// One adapter as the dispatch sees it.
class AdapterWrapper {
public:
    explicit AdapterWrapper(std::shared_ptr<TQPCAbsAdapter> impl);
    virtual ~AdapterWrapper() = default;

    virtual InvokeResult Invoke(const std::string& apiName, const std::string& jsonStr) = 0;
    virtual bool IsSupport(const std::string& apiName) = 0;
    void SetInvoker(TQSDK::TQInvoker* invoker);
    virtual std::string ToString() const;

    const std::shared_ptr<TQPCAbsAdapter>& Impl() const { return _impl; }
    // The adapter's registered run-time type; null when it has none.
    const engine::reflect::TypeInfo* ImplType() const { return _implType; }

protected:
    std::shared_ptr<TQPCAbsAdapter> _impl;
    const engine::reflect::TypeInfo* _implType;
};

// Finds api methods among the adapter's registered methods: public (registered), one TQParam.
class AdapterWrapperDefault : public AdapterWrapper {
public:
    explicit AdapterWrapperDefault(std::shared_ptr<TQPCAbsAdapter> impl);

    InvokeResult Invoke(const std::string& apiName, const std::string& jsonStr) override;
    bool IsSupport(const std::string& apiName) override;

    // Cached per api name, misses included, so a broadcast costs one map lookup per adapter.
    const engine::reflect::MethodInfo* FindApiMethod(const std::string& apiName);

private:
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, const engine::reflect::MethodInfo*, StringHash, std::equal_to<>> _methodCache;
};

// Keeps the init answer for observers that ask before or after it.
class InitChecker {
public:
    // A later callback replaces a waiting one; after the answer it is called at once.
    void CheckInitState(TQSDK::TQBack callback);
    void OnInitBack(int32_t code, const std::optional<std::string>& msg, const std::optional<std::string>& data);

    int32_t InitCode() const { return _initCode; }
    bool IsDone() const { return _isDone; }

private:
    int32_t _initCode = -99;
    std::string _initMsg, _initData;
    TQSDK::TQBack _stateCallback;
    bool _isDone = false;
};

// Calls the SDK facade again by name, so the init stages' broadcasts pass its callback registry.
class TQSDKWrapper {
public:
    static std::optional<std::string> invoke(std::string_view apiName, std::shared_ptr<TQSDK::TQParam> param,
                                             TQSDK::TQBack callback);
    static bool isSupport(std::string_view apiName);
};

// The desktop client: every api call is broadcast to the registered adapters that have a method of
// its name. Main thread only.
class TQSDKClientPCImpl : public TQSDK::TQClient {
public:
    TQSDKClientPCImpl();

    // Registers an adapter for the next init; a repeated object or type name is logged and ignored.
    static void Add(std::shared_ptr<TQPCAbsAdapter> adapter);
    static const std::vector<std::shared_ptr<TQPCAbsAdapter>>& Adapters() { return _adapters(); }

    void setInvokerReal(TQSDK::TQInvoker* invoker);

    std::optional<std::string> invoke(const std::string& apiName, const std::string& jsonStr) override;
    bool isSupport(const std::string& apiName) override;
    bool setCallbackDefault(const std::string& callbackFuncName, const std::string& callbackObjectName) override;

    // The answer's JSON carrying the request's "_id_" and "_keep_"; "" without a request.
    static std::string ResultToJsonStr(const TQSDK::TQParam* request, int32_t code,
                                       const std::optional<std::string>& msg,
                                       const std::shared_ptr<TQSDK::TQParam>& data);
    // Wraps the caller's init callback: log, after-init broadcast, the callback, then the checker.
    static TQSDK::TQBack GetInitBackWrapper(TQSDK::TQBack callback);
    static InitChecker& GetInitChecker() { return _initChecker(); }

    const std::vector<std::shared_ptr<AdapterWrapper>>& Wrappers() const { return _wrappers; }

    // Tests: no registered adapters and a fresh init checker.
    static void ResetForTests();

protected:
    std::optional<std::string> Dispatch(const std::string& apiName, const std::string& jsonStr,
                                        const TQSDK::TQParam& param);
    void Reply(const std::string& jsonStr, int32_t code, const std::string& msg,
               const std::shared_ptr<TQSDK::TQParam>& data);
    void RunBeforeInit(const TQSDK::TQParam& param);
    void AfterInit(const TQSDK::TQParam&) {}
    void WrapAndRegister(const std::shared_ptr<TQPCAbsAdapter>& adapter);
    void RegisterWrapper(std::shared_ptr<AdapterWrapper> wrapper);

private:
    static std::vector<std::shared_ptr<TQPCAbsAdapter>>& _adapters();
    static InitChecker& _initChecker();

    std::vector<std::shared_ptr<AdapterWrapper>> _wrappers;
    TQSDK::TQInvoker* _invoker = nullptr;
};
