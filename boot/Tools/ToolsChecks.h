#pragma once

#include "foundation/Comlib/Exceptions.h"

// What the scripts' helpers reach through must be there: a null object or a missing component
// raises the null-reference error to the caller, as reaching through it would.
template <class T>
T* Need(T* object) {
    if (!object) throw Qy::NullReferenceException();
    return object;
}
