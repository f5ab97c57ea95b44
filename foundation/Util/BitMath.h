#pragma once

#include <cstdint>

// 32-bit integer bit operations for the scripts, whose numbers have no bit operators of their own.
// Every value and result is a signed 32-bit integer; shift counts and bit numbers are taken modulo
// 32, and a right shift copies the sign bit.
class BitMath {
public:
    static int32_t BitLeft(int32_t value, int32_t count);
    static int32_t BitRight(int32_t value, int32_t count);
    static int32_t BitAnd(int32_t value, int32_t n);
    static int32_t BitOr(int32_t value, int32_t n);
    // Whether bit `index` (0 to 30) is set; false for a negative index. Bit 31 and above throw
    // Qy::OverflowException: the mask is built as a positive 32-bit integer, which bit 31 exceeds.
    static bool BitCheck(int32_t value, int32_t index);
    // Sets or clears bit (index AND 31); reaches bit 31 as well.
    static int32_t BitSet(int32_t value, int32_t index, bool isOne);
};
