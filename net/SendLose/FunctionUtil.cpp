#include "net/SendLose/FunctionUtil.h"

#include <exception>

#include "boot/Util/SystemConfig.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoseReportHook.h"

namespace Qy {

using Assets::Plugins::Scripts::Comlib::GLog;

namespace {

// Through the one road every loss code takes (GameSendLose once installed), so the start-up's
// codes and everyone else's stay in one order for whoever watches them.
void SendCode(const std::string& code) {
    if (!code.empty()) LoseReportHook::Send(code, nullptr, "loseCode");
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
