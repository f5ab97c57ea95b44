#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "publisher_sdk/TQSDKPC_Core/TQAbsSingleton.h"
#include "publisher_sdk/TQSDK_Core/TQBack.h"

// The open time and the offset of the server's clock to the local one (TQPCUtil's milliseconds).
// Main thread only.
class TQPCTimeManager : public TQAbsSingleton<TQPCTimeManager> {
public:
    TQPCTimeManager() { RecordOpenTime(); }

    // Forgets the server time and starts the online time anew.
    void RecordOpenTime();
    int64_t GetOnlineTimeMs() const;
    // Days, else hours, else minutes when more than 10 of them, else seconds: "240h".
    std::string GetOnlineTimeStr() const;

    // Answers (1, "", none) once the server answered, whatever it said, or at once when a time is
    // known already; never fails.
    void LoadServerTime(TQSDK::TQBack back);
    // 10 digits as seconds, 13 as milliseconds; anything else is ignored.
    void SetServerTime(std::optional<std::string_view> text);
    bool HasServerTime() const { return _hasServerTime; }
    int64_t GetServerMilliseconds() const;
    int64_t GetServerSeconds() const { return GetServerMilliseconds() / 1000; }

private:
    bool _hasServerTime = false;
    int64_t _serverOffsetMs = 0;
    int64_t _openTimeMs = 0;
};
