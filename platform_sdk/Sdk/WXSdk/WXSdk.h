#pragma once

#include <string>

namespace Qy {

// The mini-game branch's SDK classes; they have no members in this build.
class WXSdk {};

class TQSDKInterface : public WXSdk {};

// A message of the mini-game's open-data context.
struct OpenDataMessage {
    std::string type;
    std::string openid;
    std::string value;
};

}  // namespace Qy
