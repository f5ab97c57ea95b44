#pragma once

#include "publisher_sdk/TQSDK/Client/TQSDKClientAndroid.h"

namespace TQSDK {

// The client the engine-side facade drives; its base picks the platform, here Android.
class TQSDKClient : public TQSDKClientAndroid {};

}  // namespace TQSDK
