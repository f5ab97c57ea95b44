#include "foundation/Util/BitMath.h"

#include "foundation/Comlib/Exceptions.h"

namespace {

// Shifts go through unsigned values: shifting a negative signed value left is what the scripts
// expect (the bits move, the sign follows bit 31), and that is only defined on unsigned ones.
uint32_t MaskOf(int32_t index) { return uint32_t{1} << (static_cast<uint32_t>(index) & 31u); }

}  // namespace

int32_t BitMath::BitLeft(int32_t value, int32_t count) {
    return static_cast<int32_t>(static_cast<uint32_t>(value) << (static_cast<uint32_t>(count) & 31u));
}

int32_t BitMath::BitRight(int32_t value, int32_t count) { return value >> (static_cast<uint32_t>(count) & 31u); }

int32_t BitMath::BitAnd(int32_t value, int32_t n) { return value & n; }

int32_t BitMath::BitOr(int32_t value, int32_t n) { return value | n; }

bool BitMath::BitCheck(int32_t value, int32_t index) {
    // A negative bit number names no bit, so nothing is set there.
    if (index < 0) return false;
    if (index >= 31) throw Qy::OverflowException("Value was either too large or too small for an Int32.");
    return (static_cast<uint32_t>(value) & MaskOf(index)) != 0;
}

int32_t BitMath::BitSet(int32_t value, int32_t index, bool isOne) {
    const uint32_t bits = static_cast<uint32_t>(value);
    return static_cast<int32_t>(isOne ? bits | MaskOf(index) : bits & ~MaskOf(index));
}
