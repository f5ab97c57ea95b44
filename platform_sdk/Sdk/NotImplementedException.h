#pragma once

#include <string>
#include <utility>

#include "foundation/Comlib/Exceptions.h"

namespace Qy {

// An operation a branch declares but does not carry out.
class NotImplementedException : public Exception {
public:
    explicit NotImplementedException(std::string message = "The method or operation is not implemented.")
        : Exception(std::move(message)) {}
    const char* TypeName() const override { return "System.NotImplementedException"; }
};

}  // namespace Qy
