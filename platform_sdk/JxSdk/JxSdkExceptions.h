#pragma once

#include <string>
#include <utility>

#include "foundation/Comlib/Exceptions.h"

namespace Jx::SDK::Interface {

// A key the table does not hold.
class KeyNotFoundException : public Qy::Exception {
public:
    using Qy::Exception::Exception;
    const char* TypeName() const override { return "System.Collections.Generic.KeyNotFoundException"; }
};

// A value of another type than the one asked for.
class InvalidCastException : public Qy::Exception {
public:
    using Qy::Exception::Exception;
    const char* TypeName() const override { return "System.InvalidCastException"; }
};

}  // namespace Jx::SDK::Interface
