#include "foundation/Util/ModelCallBack.h"

#include <utility>

namespace Qy {

void ModelCallBack::Awake() { _endCallBack = nullptr; }

void ModelCallBack::SetActionEndCallBack(ScriptFunctionPtr endCallBack) { _endCallBack = std::move(endCallBack); }

void ModelCallBack::RemoveCallBack() { _endCallBack = nullptr; }

void ModelCallBack::ActionEnd(const std::string& actName) {
    // Held by value: the function may clear or replace its own slot while it runs.
    ScriptFunctionPtr callBack = _endCallBack;
    if (!callBack || !callBack->IsAlive()) return;
    callBack->Invoke([&actName](engine::reflect::ResultWriter& out) { out.WriteString(actName); });
}

}  // namespace Qy
