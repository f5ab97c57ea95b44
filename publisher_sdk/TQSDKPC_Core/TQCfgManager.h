#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "publisher_sdk/TQSDKPC_Core/TQAbsSingleton.h"
#include "publisher_sdk/TQSDK_Core/TQBack.h"
#include "publisher_sdk/TQSDK_Core/TQParam.h"

// A configuration that loads once: callers during the load wait for its answer, a loaded one answers
// at once, a failed one loads again on the next request. Main thread only.
class TQCfgLoader {
public:
    static constexpr int32_t STATE_NONE = 0;
    static constexpr int32_t STATE_LOADING = 1;
    static constexpr int32_t STATE_LOADED = 2;
    static constexpr int32_t STATE_FAILED = -10;

    int32_t State() const { return _state; }
    int32_t ResultCode() const { return _resultCode; }
    const std::string& ResultMsg() const { return _resultMsg; }
    const std::string& ResultData() const { return _resultData; }
    const TQSDK::TQParam& ResultParam() const { return _resultParam; }

protected:
    // Where a load goes and what it sends. `self` finds the live loader when the answer comes.
    struct Source {
        TQCfgLoader& (*self)();
        const std::string& overrideKey;
        const std::string& defaultUrl;
        const std::string& skippedMsg;
        bool withExtras;  // the extra entries and the build join the query
    };
    void Request(TQSDK::TQBack back, const TQSDK::TQParam* extra, const Source& source);

private:
    void Load(TQSDK::TQBack back, const TQSDK::TQParam* extra, const Source& source);
    void Answer(TQSDK::TQBack back, int32_t code, const std::string& msg, std::string data);
    // The caller first, then each waiting one; a callback that throws is logged and the rest still run.
    void Finish(const TQSDK::TQBack& back);

    int32_t _state = STATE_NONE;
    int32_t _resultCode = -1;
    std::string _resultMsg, _resultData;
    TQSDK::TQParam _resultParam;
    std::vector<TQSDK::TQBack> _waitingBacks;
};

// The remote configuration.
class TQCfgManager : public TQAbsSingleton<TQCfgManager>, public TQCfgLoader {
public:
    // Every string entry of extra joins the query.
    void GetCfg(TQSDK::TQBack back, const TQSDK::TQParam* extra = nullptr);
};

// The initial configuration.
class TQInitCfgManager : public TQAbsSingleton<TQInitCfgManager>, public TQCfgLoader {
public:
    void GetInitCfg(TQSDK::TQBack back);
};

// The first loads: URLs, server time and the remote configuration.
class TQConfigAll {
public:
    static TQConfigAll& Instance();
    // Set as soon as Load starts, before the answers arrive.
    bool HasLoad = false;
    void Load(const TQSDK::TQParam* param, TQSDK::TQBack back, const TQSDK::TQParam* extra);
};
