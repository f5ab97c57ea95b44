#include "publisher_sdk/TQSDKPC_Core/TQSDKClientPCImpl.h"

#include <cctype>
#include <exception>
#include <typeindex>
#include <utility>

#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/ValueCall.h"
#include "foundation/Comlib/Exceptions.h"
#include "publisher_sdk/TQSDKPC_Core/TQGlobalData.h"
#include "publisher_sdk/TQSDKPC_Core/TQInnerKey.h"
#include "publisher_sdk/TQSDKPC_Core/TQKey.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCAbsAdapter.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCLog.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCRefUtil.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCStored.h"
#include "publisher_sdk/TQSDK_Core/TQKeyMap.h"
#include "publisher_sdk/TQSDK_Core/TQResult.h"

namespace {

using engine::reflect::MethodInfo;
using engine::reflect::Registry;
using engine::reflect::SharedHandle;
using engine::reflect::TypeInfo;
using engine::reflect::Value;
using TQSDK::TQParam;

// Base levels searched above an adapter's own type.
constexpr int kMaxBaseLevels = 5;

const std::string& Stored(TQPCText id) { return TQPCStored::Get(id); }

bool DebugLines() { return TQPCLog::IsFileLogEnabled() && !TQPCLog::IsDemoApp; }

// The callback-keeping api names: "setcallback…" or "set…listener", in any case.
bool KeepsCallback(std::string_view apiName) {
    using Keys = TQSDK::TQKeyMap<int>;
    return Keys::StartsWithIgnoreCase(apiName, "setcallback") ||
           (Keys::StartsWithIgnoreCase(apiName, "set") && Keys::EndsWithIgnoreCase(apiName, "listener"));
}

const TypeInfo* ParamType() {
    static const TypeInfo* type = Registry::Global().Of<TQParam>();
    return type;
}

Value ParamValue(const std::shared_ptr<TQParam>& param) {
    return Value::Shared(std::static_pointer_cast<void>(param), ParamType());
}

// A registered instance method taking one TQParam.
bool IsApiMethod(const MethodInfo& method) {
    return !method.isStatic && method.params.size() == 1 && method.params[0].type == ParamType() &&
           ParamType() != nullptr;
}

// The levels of an adapter's type searched for its methods: its own, then up to five bases, never
// past the root adapter type's base (the root object has no api methods).
template <class Visit>
auto WalkLevels(const TypeInfo* type, Visit&& visit) -> decltype(visit(type)) {
    for (int level = 0; type && level <= kMaxBaseLevels; ++level, type = type->base) {
        if (auto found = visit(type)) return found;
    }
    return nullptr;
}

const MethodInfo* OwnMethod(const TypeInfo& type, std::string_view name, bool (*accept)(const MethodInfo&)) {
    for (const MethodInfo& method : type.methods) {
        if (method.name == name && accept(method)) return &method;
    }
    return nullptr;
}

// A registered instance method without parameters, by either name, on the type or its bases.
const MethodInfo* FindNoArgMethod(const TypeInfo* type, std::string_view name, std::string_view otherName) {
    return WalkLevels(type, [&](const TypeInfo* level) -> const MethodInfo* {
        auto noArg = +[](const MethodInfo& m) { return !m.isStatic && m.params.empty(); };
        if (const MethodInfo* found = OwnMethod(*level, name, noArg)) return found;
        return OwnMethod(*level, otherName, noArg);
    });
}

std::string UpperFirst(std::string_view name) {
    std::string upper(name);
    if (!upper.empty()) upper[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper[0])));
    return upper;
}

// A method's result as the dispatch keeps it: text as it is, an entity as its JSON, anything else
// through its text form, nothing as none.
std::optional<std::string> ResultText(const Value& value) {
    if (value.kind() == engine::reflect::Kind::None) return std::nullopt;
    if (const std::string* text = value.TryGet<std::string>()) return *text;
    if (const SharedHandle* handle = value.TryGet<SharedHandle>()) {
        if (!handle->instance) return std::nullopt;
        static const TypeInfo* entityType = Registry::Global().Of<TQSDK::TQEntity>();
        if (const void* entity = handle->type ? handle->type->Upcast(handle->instance.get(), entityType) : nullptr) {
            return static_cast<const TQSDK::TQEntity*>(entity)->ToString();
        }
    }
    if (value.IsNull()) return std::nullopt;
    return value.ToText();
}

}  // namespace

// AdapterWrapper

AdapterWrapper::AdapterWrapper(std::shared_ptr<TQPCAbsAdapter> impl)
    : _impl(std::move(impl)), _implType(_impl ? Registry::Global().Find(std::type_index(typeid(*_impl))) : nullptr) {}

void AdapterWrapper::SetInvoker(TQSDK::TQInvoker* invoker) {
    if (_impl) _impl->SetInvoker(invoker);
}

std::string AdapterWrapper::ToString() const {
    const TypeInfo* self = Registry::Global().Find(std::type_index(typeid(*this)));
    return (self ? self->fullName : std::string(typeid(*this).name())) + " -> " +
           (_impl ? _impl->TypeName() : std::string("null"));
}

AdapterWrapperDefault::AdapterWrapperDefault(std::shared_ptr<TQPCAbsAdapter> impl) : AdapterWrapper(std::move(impl)) {}

const MethodInfo* AdapterWrapperDefault::FindApiMethod(const std::string& apiName) {
    if (!_implType || apiName.empty()) return nullptr;
    if (auto cached = _methodCache.find(apiName); cached != _methodCache.end()) return cached->second;
    const std::string upper = UpperFirst(apiName);
    const MethodInfo* found = WalkLevels(_implType, [&](const TypeInfo* level) -> const MethodInfo* {
        if (const MethodInfo* exact = OwnMethod(*level, apiName, IsApiMethod)) return exact;
        return OwnMethod(*level, upper, IsApiMethod);
    });
    _methodCache.emplace(apiName, found);
    return found;
}

bool AdapterWrapperDefault::IsSupport(const std::string& apiName) { return FindApiMethod(apiName) != nullptr; }

InvokeResult AdapterWrapperDefault::Invoke(const std::string& apiName, const std::string& jsonStr) {
    const MethodInfo* method = FindApiMethod(apiName);
    if (!method) return {};
    const Value arg = ParamValue(std::make_shared<TQParam>(jsonStr));
    engine::reflect::ValueArgReader args({&arg, 1});
    engine::reflect::ValueResultWriter out;
    _implType->Call(dynamic_cast<void*>(_impl.get()), *method, args, out);
    return {true, ResultText(out.Result())};
}

// InitChecker

void InitChecker::CheckInitState(TQSDK::TQBack callback) {
    _stateCallback = std::move(callback);
    if (_isDone && _stateCallback) _stateCallback(_initCode, _initMsg, _initData);
}

void InitChecker::OnInitBack(int32_t code, const std::optional<std::string>& msg,
                             const std::optional<std::string>& data) {
    _initCode = code;
    _initMsg = msg.value_or("");
    _initData = data.value_or("");
    _isDone = true;
    if (_stateCallback) _stateCallback(_initCode, _initMsg, _initData);
}

// TQSDKWrapper

std::optional<std::string> TQSDKWrapper::invoke(std::string_view apiName, std::shared_ptr<TQParam> param,
                                                TQSDK::TQBack callback) {
    if (!param) param = std::make_shared<TQParam>();
    Value back;
    if (callback) {
        back = Value::Function(engine::reflect::MakeNativeFunction([callback](std::span<const Value> args) {
            auto text = [&](size_t i) -> std::optional<std::string> {
                if (i >= args.size() || args[i].IsNull()) return std::nullopt;
                return args[i].ToText();
            };
            callback(args.empty() ? 0 : static_cast<int32_t>(args[0].ToInt64()), text(1), text(2));
            return Value();
        }));
    }
    const Value call[] = {Value::From(apiName), ParamValue(param), back};
    const Value result = TQPCRefUtil::InvokeStatic(Stored(TQPCText::FacadeClass), Stored(TQPCText::FacadeInvoke), call);
    if (const std::string* text = result.TryGet<std::string>()) return *text;
    return std::nullopt;
}

bool TQSDKWrapper::isSupport(std::string_view apiName) {
    const Value call[] = {Value::From(apiName)};
    const Value result =
        TQPCRefUtil::InvokeStatic(Stored(TQPCText::FacadeClass), Stored(TQPCText::FacadeIsSupport), call);
    return !result.IsNull() && result.ToBool();
}

// TQSDKClientPCImpl

std::vector<std::shared_ptr<TQPCAbsAdapter>>& TQSDKClientPCImpl::_adapters() {
    static std::vector<std::shared_ptr<TQPCAbsAdapter>> adapters;
    return adapters;
}

InitChecker& TQSDKClientPCImpl::_initChecker() {
    static InitChecker checker;
    return checker;
}

void TQSDKClientPCImpl::ResetForTests() {
    _adapters().clear();
    _initChecker() = InitChecker();
}

TQSDKClientPCImpl::TQSDKClientPCImpl() { TQPCLog::Log("TQSDKClientPC()"); }

void TQSDKClientPCImpl::Add(std::shared_ptr<TQPCAbsAdapter> adapter) {
    if (!adapter) return;
    const std::string typeName = adapter->TypeName();
    for (const std::shared_ptr<TQPCAbsAdapter>& known : _adapters()) {
        if (known == adapter) {
            TQPCLog::LogAlways("add adapter " + typeName + " cancel, has exist this object");
            return;
        }
    }
    for (const std::shared_ptr<TQPCAbsAdapter>& known : _adapters()) {
        if (known->TypeName() == typeName) {
            TQPCLog::LogAlways("add adapter " + typeName + " cancel, has exist this type name");
            return;
        }
    }
    TQPCLog::LogAlways("add adapter real: " + typeName);
    _adapters().push_back(std::move(adapter));
}

void TQSDKClientPCImpl::setInvokerReal(TQSDK::TQInvoker* invoker) {
    if (!invoker) TQPCLog::LogAlways("TQSDKClientPCImpl.setInvokerReal, param invoker is null");
    _invoker = invoker;
    for (const std::shared_ptr<AdapterWrapper>& wrapper : _wrappers) wrapper->SetInvoker(invoker);
}

std::optional<std::string> TQSDKClientPCImpl::invoke(const std::string& apiName, const std::string& jsonStr) {
    if (apiName.empty()) {
        Reply(jsonStr, TQSDK::TQResult::FAIL, "apiName is null or empty", std::make_shared<TQParam>());
        return std::nullopt;
    }
    TQParam param(jsonStr);
    std::string json = jsonStr;
    if (KeepsCallback(apiName)) {
        param.put(TQParam::KEY_KEEP, Stored(TQPCText::TrueWord));
        json = param.toJson();
    }
    if (apiName == "setCallbackInitState") {
        TQPCLog::LogAlways("invoke setCallbackInitState");
        GetInitChecker().CheckInitState([this, json](int32_t code, const std::optional<std::string>& msg,
                                                     const std::optional<std::string>& data) {
            if (!TQPCLog::IsWriteLog) {
                TQPCLog::Log("setCallbackInitState back, code: " + std::to_string(code) + ", msg: " + msg.value_or(""));
            }
            Reply(json, code, msg.value_or(""), std::make_shared<TQParam>(data));
        });
        return "";
    }
    if (apiName == "init") RunBeforeInit(param);
    std::optional<std::string> result = Dispatch(apiName, json, param);
    if (apiName == "init") AfterInit(param);
    return result;
}

std::optional<std::string> TQSDKClientPCImpl::Dispatch(const std::string& apiName, const std::string& jsonStr,
                                                       const TQParam& param) {
    if (DebugLines()) TQPCLog::Log("#invoke -> " + apiName + ": " + TQPCLog::Redact(jsonStr));
    std::string name = apiName;
    std::string twin = apiName + Stored(TQPCText::InjectSuffix);
    if (isSupport(twin)) {
        if (!param.get<bool>(Stored(TQPCText::DisableInjectKey), false)) {
            TQPCLog::Log("#has Inject api, turn to invoke " + twin);
            name = std::move(twin);
        } else {
            TQPCLog::Log("#has Inject api, but config param[\"disableInject\"] = \"true\"; not turn to invoke " +
                         apiName);
        }
    }
    bool supported = false;
    std::optional<std::string> kept;
    std::exception_ptr lastError;
    // By index over shared handles: an adapter may call back in, and a nested init may append wrappers.
    for (size_t i = 0; i < _wrappers.size(); ++i) {
        const std::shared_ptr<AdapterWrapper> wrapper = _wrappers[i];
        try {
            InvokeResult r = wrapper->Invoke(name, jsonStr);
            if (!r.isSupport) continue;
            supported = true;
            if (r.result && !r.result->empty()) kept = std::move(r.result);
        } catch (...) {
            // One adapter's fault must not silence the adapters behind it.
            lastError = std::current_exception();
            TQPCLog::Error("#invoke " + name + " failed in " + wrapper->ToString() + ": ", lastError);
        }
    }
    if (!supported) {
        if (lastError) {
            Reply(jsonStr, TQSDK::TQResult::FAIL, Qy::ExceptionMessage(lastError), std::make_shared<TQParam>());
        } else {
            Reply(jsonStr, TQSDK::TQResult::CANCEL, "not support api: " + apiName, std::make_shared<TQParam>());
        }
    }
    return kept;
}

bool TQSDKClientPCImpl::isSupport(const std::string& apiName) {
    for (const std::shared_ptr<AdapterWrapper>& wrapper : _wrappers) {
        if (wrapper->IsSupport(apiName)) return true;
    }
    return false;
}

bool TQSDKClientPCImpl::setCallbackDefault(const std::string&, const std::string&) { return false; }

std::string TQSDKClientPCImpl::ResultToJsonStr(const TQParam* request, int32_t code,
                                               const std::optional<std::string>& msg,
                                               const std::shared_ptr<TQParam>& data) {
    if (!request) return "";
    TQSDK::TQResult result;
    result.code = code;
    result.msg = msg;
    result.data = data;
    result.put(TQParam::KEY_ID, request->get(TQParam::KEY_ID));
    result.put(TQParam::KEY_KEEP, request->get(TQParam::KEY_KEEP));
    return result.toJson();
}

void TQSDKClientPCImpl::Reply(const std::string& jsonStr, int32_t code, const std::string& msg,
                              const std::shared_ptr<TQParam>& data) {
    if (!_invoker) return;
    if (DebugLines()) {
        TQPCLog::Log("#back -> code: " + std::to_string(code) + ", msg: " + msg +
                     ", data: " + TQPCLog::Redact(data ? data->toJson() : std::string()));
    }
    const TQParam request(jsonStr);
    _invoker->onCallbackDefault(ResultToJsonStr(&request, code, msg, data));
}

void TQSDKClientPCImpl::RunBeforeInit(const TQParam& param) {
    const Value objects = TQGlobalData::GetObj(TQInnerKey::KEY_adapters);
    if (const auto* list = objects.TryGet<std::vector<Value>>()) {
        for (const Value& item : *list) {
            if (std::shared_ptr<TQPCAbsAdapter> adapter = TQPCAbsAdapter::FromValue(item)) WrapAndRegister(adapter);
        }
    }
    for (const std::shared_ptr<TQPCAbsAdapter>& adapter : std::vector(_adapters())) WrapAndRegister(adapter);
    for (const std::string* key : {&TQKey::KEY_tqgid, &TQKey::KEY_tqpid, &TQKey::KEY_projectId, &TQKey::KEY_cid,
                                   &TQKey::KEY_aid, &TQKey::KEY_oid, &TQKey::KEY_tqchannel, &TQKey::KEY_appVersion}) {
        TQGlobalData::PutIfNotEmpty(*key, param.get(*key));
    }
    auto copy = std::make_shared<TQParam>();
    copy->from(&param);
    TQSDKWrapper::invoke("beforeInit", std::move(copy), [](int32_t, const auto&, const auto&) {});
}

TQSDK::TQBack TQSDKClientPCImpl::GetInitBackWrapper(TQSDK::TQBack callback) {
    return [callback = std::move(callback)](int32_t code, const std::optional<std::string>& msg,
                                            const std::optional<std::string>& data) {
        std::string version = TQGlobalData::Get(TQKey::KEY_sdkVersion).value_or("");
        const std::string raw = TQGlobalData::Get(TQKey::KEY_sdkVersionRaw).value_or("");
        if (version != raw) version += ", raw sdkVersion: " + raw;
        TQPCLog::LogAlways("tqpc init finish -> sdkVersion: " + version + ", init code: " + std::to_string(code) +
                           ", init msg: " + msg.value_or(""));
        TQSDKWrapper::invoke("afterInitFinish", std::make_shared<TQParam>(), [](int32_t, const auto&, const auto&) {});
        if (callback) callback(code, msg, data);
        GetInitChecker().OnInitBack(code, msg, data);
    };
}

void TQSDKClientPCImpl::WrapAndRegister(const std::shared_ptr<TQPCAbsAdapter>& adapter) {
    // Each adapter object is wrapped once: a second init must not reach it twice per broadcast.
    for (const std::shared_ptr<AdapterWrapper>& wrapper : _wrappers) {
        if (wrapper->Impl() == adapter) return;
    }
    const TypeInfo* adapterType = Registry::Global().Find(std::type_index(typeid(*adapter)));
    const MethodInfo* custom = FindNoArgMethod(adapterType, "GetAdapterWrapper", "getAdapterWrapper");
    if (custom) {
        try {
            engine::reflect::ValueArgReader none({});
            engine::reflect::ValueResultWriter out;
            adapterType->Call(dynamic_cast<void*>(adapter.get()), *custom, none, out);
            const Value result = out.Result();
            const SharedHandle* handle = result.TryGet<SharedHandle>();
            static const TypeInfo* wrapperType = Registry::Global().Of<AdapterWrapper>();
            void* asWrapper = handle && handle->type && handle->instance
                                  ? handle->type->Upcast(handle->instance.get(), wrapperType)
                                  : nullptr;
            if (asWrapper) {
                std::shared_ptr<AdapterWrapper> wrapper(handle->instance, static_cast<AdapterWrapper*>(asWrapper));
                TQPCLog::LogAlways("use custom AdapterWrapper: " + handle->type->fullName + " for " +
                                   adapter->TypeName());
                RegisterWrapper(std::move(wrapper));
                return;
            }
            if (!result.IsNull()) {
                TQPCLog::Error("found GetAdapterWrapper(), but return obj is not the sub class of AdapterWrapper");
            }
        } catch (...) {
            TQPCLog::Error("found GetAdapterWrapper(), but invoke error: ", std::current_exception());
        }
    }
    try {
        RegisterWrapper(std::make_shared<AdapterWrapperDefault>(adapter));
    } catch (...) {
        TQPCLog::Error("new AdapterWrapperDefault(Adapter " + adapter->TypeName() + ") error: ",
                       std::current_exception());
    }
}

void TQSDKClientPCImpl::RegisterWrapper(std::shared_ptr<AdapterWrapper> wrapper) {
    wrapper->SetInvoker(_invoker);
    _wrappers.push_back(std::move(wrapper));
}
