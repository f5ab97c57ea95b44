/*
 * Starts the desktop SDK and chooses its adapters. init stores the parameters, adds the built-in
 * adapters and calls LoadAdapters, which gathers ready adapter objects and adapter names, turns
 * the names into objects through CreateAdapter and adds them all to the client. Errors travel as
 * texts, with "" for success: init then either invokes the init api or answers the callback with
 * -1. Adapters named in the parameters are found through the registry, so their types must be
 * registered before init runs.
 */
#include "publisher_sdk/TQSDKPC/TQSDKPC.h"

#include <exception>
#include <typeinfo>
#include <vector>

#include "engine/reflect/CoreTypes.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeInfo.h"
#include "publisher_sdk/TQSDKPC_Core/TQGlobalData.h"
#include "publisher_sdk/TQSDKPC_Core/TQKey.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCGlobalBehaviour.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCInnerAdapters.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCLog.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCRefUtil.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCStored.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCUtil.h"
#include "publisher_sdk/TQSDKPC_Core/TQSDKPCCoreTypes.h"
#include "publisher_sdk/TQSDK_Core/TQKeyMap.h"

namespace {

using engine::reflect::TypeInfo;
using engine::reflect::Value;
using TQSDK::TQParam;

const std::string& Stored(TQPCText id) { return TQPCStored::Get(id); }

// Falls back to the second key when the first is missing or empty, and gives "" when neither has a
// text.
std::string FirstNonEmpty(const TQParam& param, TQPCText first, TQPCText second) {
    std::string value = param.get(Stored(first)).value_or("");
    return value.empty() ? param.get(Stored(second)).value_or("") : value;
}

}  // namespace

std::shared_ptr<TQParam> TQSDKPC::getInitParam() {
    // Callers get an empty object before init. init replaces the pointer, so one fetched earlier
    // does not show the new parameters.
    if (!_initParam) _initParam = std::make_shared<TQParam>();
    return _initParam;
}

void TQSDKPC::init(std::shared_ptr<TQParam> param, TQSDK::TQBack callback) {
    if (!param) param = std::make_shared<TQParam>();
    _initParam = param;
    // The parameters go through Redact before they are logged.
    TQPCLog::LogAlways("init -> version: " + std::string(VERSION) + ", build: " + std::string(BUILD) +
                       ", param: " + TQPCLog::Redact(param->toJson()));
    TQPCGlobalBehaviour::Instance();
    // The built-in adapters go in before LoadAdapters, so they are present even if loading fails.
    TQSDKClientPCImpl::Add(std::make_shared<InnerAdapterInfo>());
    TQSDKClientPCImpl::Add(std::make_shared<InnerAdapterBase>());
    TQSDKClientPCImpl::Add(std::make_shared<InnerAdapterCircleLife>());
    TQSDKClientPCImpl::Add(std::make_shared<InnerAdapterKPLog>());
    const std::string error = LoadAdapters(*param);
    // Wrapped before the branch, so success and failure reach the caller through the same wrapper.
    TQSDK::TQBack wrapped = TQSDKClientPCImpl::GetInitBackWrapper(std::move(callback));
    if (error.empty()) {
        TQSDKApiPC::invoke(Stored(TQPCText::InitApi), param, std::move(wrapped));
        return;
    }
    TQPCLog::LogAlways(Stored(TQPCText::InitFailed) + error);
    // The init api is not invoked on this path; the answer carries the error text and the
    // parameters as JSON.
    wrapped(-1, error, param->toJson());
}

// Returns "" on success, otherwise the error text. Ready objects come first, then names in the
// order main, listed, plugins: main "A", listed "B" and plugin "C" are created as A, B, C.
std::string TQSDKPC::LoadAdapters(const TQParam& param) {
    std::vector<std::shared_ptr<TQPCAbsAdapter>> adapters;
    const Value objectList = param.getObj(Stored(TQPCText::AdapterObjectsKey));
    if (const auto* objects = objectList.TryGet<std::vector<Value>>()) {
        for (const Value& item : *objects) {
            // Entries that do not convert to an adapter are skipped without an error.
            if (std::shared_ptr<TQPCAbsAdapter> adapter = TQPCAbsAdapter::FromValue(item)) adapters.push_back(adapter);
        }
    }
    const std::string& namesKey = Stored(TQPCText::AdapterNamesKey);
    std::vector<std::string> names;
    const Value nameList = param.getObj(namesKey);
    if (const auto* listed = nameList.TryGet<std::vector<Value>>()) {
        for (const Value& item : *listed) {
            if (const std::string* name = item.TryGet<std::string>()) names.push_back(*name);
        }
    }
    // The same key is also read as a text, so names can come as a list of values or as one text
    // that ParseList splits.
    for (std::string& name : TQPCUtil::ParseList(param.get(namesKey))) names.push_back(std::move(name));
    const std::string main = FirstNonEmpty(param, TQPCText::MainAdapterKey, TQPCText::MainAdapterKeyAlt);
    if (!main.empty()) names.insert(names.begin(), main);
    for (std::string& name : TQPCUtil::ParseList(FirstNonEmpty(param, TQPCText::PluginsKey, TQPCText::PluginsKeyAlt))) {
        names.push_back(std::move(name));
    }
    if (adapters.empty() && names.empty()) return Stored(TQPCText::AdaptersMissing);

    for (const std::string& name : names) {
        std::string error;
        if (std::shared_ptr<TQPCAbsAdapter> adapter = CreateAdapter(name, error)) {
            adapters.push_back(std::move(adapter));
        } else if (IsPlatformAdapterName(name)) {
            // A platform adapter that cannot be made ends the load before any adapter from the
            // parameters has been added to the client; a failed plugin is only logged and the rest
            // go on.
            return Stored(TQPCText::PlatformAdapterFailed) + name + ", " + error;
        } else {
            TQPCLog::Error(Stored(TQPCText::PluginAdapterFailed) + name + ", " + error);
        }
    }
    if (adapters.empty()) return Stored(TQPCText::AdaptersEmpty);

    std::shared_ptr<TQPCAbsAdapter> platform;
    for (const std::shared_ptr<TQPCAbsAdapter>& adapter : adapters) {
        const std::string fullName = adapter->TypeName();
        // Keeps what follows the last dot, so "X.Y.Foo" gives "Foo". Without a dot, rfind returns
        // npos, npos + 1 wraps to 0 and the whole name is kept.
        const std::string shortName = fullName.substr(fullName.rfind('.') + 1);
        // If several adapters match, the last one supplies the version below.
        if (IsPlatformAdapterName(shortName)) platform = adapter;
        TQPCLog::LogAlways(Stored(TQPCText::AdapterLoaded) + shortName);
        TQSDKClientPCImpl::Add(adapter);
    }
    if (!platform) return Stored(TQPCText::PlatformAdapterMissing);

    const Value version = TQPCRefUtil::GetPropertyStatic(platform->TypeName(), Stored(TQPCText::VersionField));
    // A platform adapter without a version is still a success; the version keys are just not put.
    if (version.IsNull()) {
        TQPCLog::LogAlways(Stored(TQPCText::PlatformVersionFailed) + platform->TypeName());
        return "";
    }
    const std::string platVersion = version.ToText();
    TQGlobalData::Put(TQKey::KEY_platVersion, platVersion);
    const std::string sdkVersion =
        Stored(TQPCText::SdkVersionPrefix) + std::string(VERSION) + Stored(TQPCText::SdkVersionSeparator) + platVersion;
    TQGlobalData::Put(TQKey::KEY_sdkVersion, sdkVersion);
    TQGlobalData::Put(TQKey::KEY_sdkVersionRaw, sdkVersion);
    return "";
}

// Takes a name without its namespace. On failure it returns null and puts the reason in error,
// which success leaves untouched.
std::shared_ptr<TQPCAbsAdapter> TQSDKPC::CreateAdapter(const std::string& className, std::string& error) {
    const std::string fullName = Stored(TQPCText::AdapterNamespace) + className;
    const TypeInfo* type = nullptr;
    // An exception from the lookup becomes an error text, so one bad plugin name does not abort
    // init.
    try {
        type = TQPCRefUtil::TryGetType(fullName);
    } catch (const std::exception& e) {
        error = Stored(TQPCText::AdapterLookupFailed) + fullName + ", " + typeid(e).name() + ", " + e.what();
        return nullptr;
    }
    if (!type) {
        error = Stored(TQPCText::AdapterTypeMissing) + fullName;
        return nullptr;
    }
    std::shared_ptr<void> made;
    try {
        // A type may have no create function; made then stays null and is reported below.
        if (type->create) made = type->create();
    } catch (const std::exception& e) {
        error = Stored(TQPCText::AdapterConstructFailed) + fullName + ", " + typeid(e).name() + ", " + e.what();
        return nullptr;
    }
    if (!made) {
        error = Stored(TQPCText::AdapterConstructNone) + fullName;
        return nullptr;
    }
    std::shared_ptr<TQPCAbsAdapter> adapter = TQPCAbsAdapter::FromValue(Value::Shared(made, type));
    if (!adapter) error = Stored(TQPCText::AdapterNotAdapter) + fullName;
    return adapter;
}

// Expects the short name. Either prefix matches, ignoring case, and the result decides whether a
// failed adapter ends the load.
bool TQSDKPC::IsPlatformAdapterName(std::string_view name) {
    if (name.empty()) return false;
    using Keys = TQSDK::TQKeyMap<int>;
    return Keys::StartsWithIgnoreCase(name, Stored(TQPCText::PlatformPrefix)) ||
           Keys::StartsWithIgnoreCase(name, Stored(TQPCText::PlatformPrefixAlt));
}

void RegisterTQSDKPCTypes(engine::reflect::Registry& registry) {
    // The host object is a component: the engine's own types come first.
    engine::reflect::RegisterEngineCoreTypes(registry);
    // TQSDKClientPC names TQSDKClientPCImpl as its base, so the core types are registered ahead of
    // it.
    RegisterTQSDKPCCoreTypes(registry);
    registry.Class<TQSDKClientPC, TQSDKClientPCImpl>("TQSDKPC.TQSDKClientPC")
        .ScriptVisible(false)
        .Method("setInvoker", &TQSDKClientPC::setInvoker);
    // The facade the desktop client calls by name; the plain TQSDK facade is bound to the Android client.
    registry.Class<TQSDKApiPC>(Stored(TQPCText::FacadeClass))
        .ScriptVisible(false)
        .StaticMethod(Stored(TQPCText::FacadeInvoke),
                      [](const std::string& apiName, std::shared_ptr<TQParam> param,
                         TQSDK::TQBack callback) -> std::optional<std::string> {
                          return TQSDKApiPC::invoke(apiName, std::move(param), std::move(callback));
                      })
        .StaticMethod(Stored(TQPCText::FacadeIsSupport),
                      [](const std::string& apiName) { return TQSDKApiPC::isSupport(apiName); });
}
