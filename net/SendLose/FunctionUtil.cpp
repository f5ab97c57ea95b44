#include "net/SendLose/FunctionUtil.h"

#include <exception>

#include "boot/Util/SystemConfig.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Comlib/GLog.h"
#include "net/SendLose/GameSendLose.h"

namespace Qy {

using Assets::Plugins::Scripts::Comlib::GLog;

namespace {

void SendCode(const std::string& code) {
    if (!code.empty()) GameSendLose::SendLose(code, nullptr, "loseCode");
}

}  // namespace

bool FunctionUtil::DoFunc(const std::function<void()>& action, const std::string& start, const std::string& end,
                          const std::string& error) {
    SendCode(start);
    if (!action) return false;
    if (SystemConfig::IsDebug) {
        action();
    } else {
        try {
            action();
        } catch (...) {
            GLog::Error(ExceptionMessage(std::current_exception()), true);
            SendCode(error);
            return false;
        }
    }
    SendCode(end);
    return true;
}

}  // namespace Qy
