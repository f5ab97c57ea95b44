/*
 * Checks 32-bit shifts and single-bit operations with tables of inputs and expected results. Shift
 * counts and the bit numbers of BitSet are expected to wrap modulo 32, while BitCheck treats its
 * index differently: negative ones give false and those from 31 up throw. Apply maps a table row
 * to the BitMath call under test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "foundation/Comlib/Exceptions.h"
#include "foundation/Util/BitMath.h"

namespace {

enum class Op { Left, Right, And, Or, SetOne, SetZero };

// arg is a shift count, a second operand or a bit number, depending on op.
struct Case {
    Op op;
    int32_t value, arg, expected;
};

int32_t Apply(const Case& c) {
    switch (c.op) {
        case Op::Left:
            return BitMath::BitLeft(c.value, c.arg);
        case Op::Right:
            return BitMath::BitRight(c.value, c.arg);
        case Op::And:
            return BitMath::BitAnd(c.value, c.arg);
        case Op::Or:
            return BitMath::BitOr(c.value, c.arg);
        case Op::SetOne:
            return BitMath::BitSet(c.value, c.arg, true);
        case Op::SetZero:
            return BitMath::BitSet(c.value, c.arg, false);
    }
    // Not reached for the listed operations; it gives the function a result on every path.
    return 0;
}

TEST(BitMath, ShiftsMaskTheirCountAndRightShiftsCopyTheSign) {
    // Counts keep their low five bits: 33 becomes 1, so 16 >> 33 is 8, and -31 also becomes 1, so
    // 5 >> -31 is 2. Shifting 0x40000001 left by 2 drops the high bit and leaves 4.
    const std::vector<Case> cases = {
        {Op::Right, -8, 1, -4},       {Op::Right, INT_MIN, 31, -1},      {Op::Right, 16, 33, 8},  // count 33 is 1
        {Op::Right, 5, -31, 2},                                                                   // count -31 is 1
        {Op::Left, 1, 33, 2},         {Op::Left, 1, 31, INT_MIN},        {Op::Left, -1, 1, -2},
        {Op::Left, 3, 32, 3},  // count 32 is 0
        {Op::Left, 0x40000001, 2, 4}, {Op::And, -1, 0x0F0F, 0x0F0F},     {Op::And, 12, 10, 8},
        {Op::Or, 12, 10, 14},         {Op::Or, INT_MIN, 1, INT_MIN + 1}, {Op::SetOne, 0, 31, INT_MIN},
        {Op::SetOne, 0, 63, INT_MIN},                                // bit 63 is bit 31
        {Op::SetOne, 4, 2, 4},        {Op::SetOne, 0, -1, INT_MIN},  // bit -1 is bit 31
        {Op::SetZero, -1, 0, -2},     {Op::SetZero, -1, 31, INT_MAX},    {Op::SetZero, 5, 1, 5},
    };
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(Apply(cases[i]), cases[i].expected) << "case " << i;
}

TEST(BitMath, CheckTestsBitsZeroToThirty) {
    struct CheckCase {
        int32_t value, index;
        bool expected;
    };
    // 5 is binary 101, so bits 2 and 0 are set and bit 1 is not. 0x3FFFFFFF ends at bit 29 and
    // INT_MIN has only bit 31, so both give false for bit 30.
    const std::vector<CheckCase> cases = {
        {5, 2, true},
        {5, 1, false},
        {5, 0, true},
        {INT_MAX, 30, true},
        {0x3FFFFFFF, 30, false},
        {-1, 30, true},
        {INT_MIN, 30, false},
        // A negative bit number names no bit.
        {-1, -1, false},
        {0, -1, false},
        {-1, INT_MIN, false},
    };
    for (const CheckCase& c : cases) {
        EXPECT_EQ(BitMath::BitCheck(c.value, c.index), c.expected) << c.value << " bit " << c.index;
    }
}

TEST(BitMath, CheckOfBitThirtyOneOrMoreOverflows) {
    for (int32_t index : {31, 32, 64, INT_MAX}) {
        // In -1 every bit is set, so an index wrapped to 32 bits would answer true here instead of
        // throwing.
        EXPECT_THROW(BitMath::BitCheck(-1, index), Qy::OverflowException) << index;
    }
}

}  // namespace
