#pragma once

#include <optional>
#include <string>

#include "publisher_sdk/TQSDKPC_Core/TQLogManager.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCAbsAdapter.h"

// The built-in adapters every init registers first.

// Makes the lifecycle and init-state apis always supported.
class InnerAdapterBase : public TQPCAbsAdapter {
public:
    void init(Param) {}
    void beforeInit(Param) {}
    void afterInitFinish(Param) {}
    void setCallbackInitState(Param) {}
    void release(Param) {}
};

// Registered for its lifecycle role only.
class InnerAdapterCircleLife : public TQPCAbsAdapter {};

// Fills global data with the device and run facts when made; answers the information apis.
class InnerAdapterInfo : public TQPCAbsAdapter {
public:
    InnerAdapterInfo();

    void init(Param param);
    std::string getTQInfo(Param param);
    std::string getPlatformInfo(Param param);
    std::string getDeviceInfo(Param param);
    void getCfgData(Param param);
};

// The report apis, answered with the report's outcome.
class InnerAdapterKPLog : public TQPCAbsAdapter {
public:
    void logLoginFinish(Param param);
    void logSelectServer(Param param);
    void logCreateRole(Param param);
    void logRoleLevel(Param param);
    void logEnterGame(Param param);
    void logCustomEvent(Param param);
    void logGameEvent(Param param);

private:
    using Report = void (TQLogManager::*)(const Param&, TQSDK::TQBack);
    void Send(Report report, Param param);
};
