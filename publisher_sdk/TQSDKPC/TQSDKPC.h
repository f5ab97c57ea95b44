#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "publisher_sdk/TQSDKPC_Core/TQPCAbsAdapter.h"
#include "publisher_sdk/TQSDKPC_Core/TQSDKClientPCImpl.h"
#include "publisher_sdk/TQSDK_Core/TQBack.h"
#include "publisher_sdk/TQSDK_Core/TQParam.h"
#include "publisher_sdk/TQSDK_Core/TQSDKApi.h"

namespace engine::reflect {
class Registry;
}

// The engine side's desktop client; its invoker is handed over by the registered "setInvoker".
class TQSDKClientPC : public TQSDKClientPCImpl {
public:
    void setInvoker(TQSDK::TQInvoker* invoker) { setInvokerReal(invoker); }
};

using TQSDKApiPC = TQSDK::TQSDKApi<TQSDKClientPC>;

// Starts the desktop client: host object, built-in adapters, the adapters the init param names, then
// the init api through the desktop facade. Main thread only.
class TQSDKPC {
public:
    static constexpr std::string_view VERSION = "1.3.3";
    static constexpr std::string_view BUILD = "20230628";

    // A failure still answers the callback (with -1), runs the after-init broadcast and sets the checker.
    static void init(std::shared_ptr<TQSDK::TQParam> param, TQSDK::TQBack callback);
    static std::shared_ptr<TQSDK::TQParam> getInitParam();

    // "" on success, else why init cannot go on.
    static std::string LoadAdapters(const TQSDK::TQParam& param);
    // The registered adapter of the prefixed name; null with `error` set on failure.
    static std::shared_ptr<TQPCAbsAdapter> CreateAdapter(const std::string& className, std::string& error);
    static bool IsPlatformAdapterName(std::string_view name);

    // Tests: no init param.
    static void ResetForTests() { _initParam.reset(); }

private:
    static inline std::shared_ptr<TQSDK::TQParam> _initParam;
};

// The desktop client's types (with the core ones below them): adapters, wrappers, the client and its
// facade. Scripts see none. Registering twice changes nothing.
void RegisterTQSDKPCTypes(engine::reflect::Registry& registry);
