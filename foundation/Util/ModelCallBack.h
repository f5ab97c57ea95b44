#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/ScriptCall.h"

namespace Qy {

// On a character model: forwards the end of a model action to a script function. The members are
// the targets of the model's animation events.
class ModelCallBack : public engine::Component {
public:
    using ScriptFunctionPtr = std::shared_ptr<engine::reflect::ScriptFunction>;

    void Awake() override;

    void SetActionEndCallBack(ScriptFunctionPtr endCallBack);
    void RemoveCallBack();
    // Calls the stored function with actName while it is alive; else nothing.
    void ActionEnd(const std::string& actName);
    void OnStartAction() {}
    void OnCompleteAction() {}

private:
    ScriptFunctionPtr _endCallBack;
};

}  // namespace Qy
