/*
 * Fetches and caches the platform's raw publisher id, and translates the SDK's answer codes into
 * the channel's numbers.
 */
#include "publisher_sdk/TQSDK/SDK/ChannelApiUtil.h"

#include "publisher_sdk/TQSDK/Client/TQSDKClient.h"
#include "publisher_sdk/TQSDK/SDK/PlatformRecords.h"
#include "publisher_sdk/TQSDK_Core/TQSDKApi.h"

namespace TQSDK::Platform {

std::string SpecialApiUtil::_tqpidraw;

bool SpecialApiUtil::IsTQPidRaw(std::string_view tqpid) {
    if (_tqpidraw.empty()) {
        const PlatformInfo info(TQSDKApi<TQSDKClient>::invoke("getPlatformInfo"));
        // A missing id is stored as empty text, which is also the mark for "not known yet", so the
        // next call asks again.
        _tqpidraw = info.tqpidraw.value_or("");
    }
    return _tqpidraw == tqpid;
}

int32_t SpecialApiUtil::GetRawSpecialCode(int32_t code) {
    switch (code) {
        case -2:
            return 2;
        case -1:
            return 1;
        case 0:
        case 1:
            return 0;
        default:
            return code;
    }
}

}  // namespace TQSDK::Platform
