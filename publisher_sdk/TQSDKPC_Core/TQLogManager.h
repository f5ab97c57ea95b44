#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "publisher_sdk/TQSDKPC_Core/TQAbsSingleton.h"
#include "publisher_sdk/TQSDK_Core/TQBack.h"
#include "publisher_sdk/TQSDK_Core/TQParam.h"

// The SDK's log APIs as MD5-signed reports, one GET each to the report URL. Answers are
// (code, msg, data JSON); a null back is never called. Main thread only.
class TQLogManager : public TQAbsSingleton<TQLogManager> {
public:
    using Param = std::shared_ptr<TQSDK::TQParam>;

    void LogOpenApp(const Param& param, TQSDK::TQBack back);
    void LogRegisterUser(const Param& param, TQSDK::TQBack back);
    void LogLoginFinish(const Param& param, TQSDK::TQBack back);
    void LogSelectServer(const Param& param, TQSDK::TQBack back);
    void LogCreateRole(const Param& param, TQSDK::TQBack back);
    void LogRoleLevel(const Param& param, TQSDK::TQBack back);
    void LogEnterGame(const Param& param, TQSDK::TQBack back);
    void LogCustomEvent(const Param& param, TQSDK::TQBack back);
    void LogGameEvent(const Param& param, TQSDK::TQBack back);

    // Fields of every report, and of the next one only. An empty key is ignored; none removes.
    void AddGlobalExtraData(std::string_view key, std::optional<std::string> value);
    void AddOnceExtraData(std::string_view key, std::optional<std::string> value);

    // -2 while all reports are switched off; else PushReport.
    void SendLog(Param data, const std::string& tid, TQSDK::TQBack back);
    // Adds the common fields (using up the once extras), then signs and sends; -1 without a device
    // id and 1 without a type id, nothing sent.
    void PushReport(Param data, const std::string& tid, TQSDK::TQBack back);

    struct Row;
    struct Event;

private:
    void LogEvent(const Event& event, const Param& param, TQSDK::TQBack back);
    void AddCommonReportFields(TQSDK::TQParam& data);

    TQSDK::TQParam _globalExtraData;
    TQSDK::TQParam _onceExtraData;
};
