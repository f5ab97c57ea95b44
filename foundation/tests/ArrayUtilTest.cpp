/*
 * Pins down the results of the ArrayUtil helpers for searching, parsing, merging maps and
 * comparing lists. The tests are independent of each other and build their own small containers.
 * Much of the weight lies on edge cases: absent keys, empty or null collections, repeated
 * elements, and indices outside the list.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stack>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/Comlib/Exceptions.h"
#include "foundation/Util/ArrayUtil.h"

namespace {

using Assets::Plugins::Scripts::Util::ArrayUtil;
using Ints = std::vector<int32_t>;

TEST(ArrayUtil, IndexOfFindsTheFirstEqualElement) {
    const std::vector<std::string> names = {"a", "b", "a"};
    EXPECT_EQ(ArrayUtil::IndexOf(names, std::string("a")), 0);
    EXPECT_EQ(ArrayUtil::IndexOf(names, std::string("b")), 1);
    EXPECT_EQ(ArrayUtil::IndexOf(names, std::string("c")), -1);
    EXPECT_EQ(ArrayUtil::IndexOf(Ints{}, 1), -1);
}

TEST(ArrayUtil, MyParseAcceptsExactlyTheThreeTrueTexts) {
    // The first argument is the opposite of the expected result in both loops, so a version that
    // just returned it would fail.
    for (const char* text : {"True", "true", "1"}) EXPECT_TRUE(ArrayUtil::MyParse(false, text)) << text;
    for (const char* text : {"TRUE", "yes", "", " 1", "true ", "0"})
        EXPECT_FALSE(ArrayUtil::MyParse(true, text)) << text;
}

TEST(ArrayUtil, CountingMapsAddOrStore) {
    std::map<int32_t, int32_t> counts = {{3, 4}};
    // Key 3 exists, so 4 + 5 gives 9; key 7 is absent, so -2 is stored as it is.
    ArrayUtil::Add2Dict(counts, 3, 5);
    ArrayUtil::Add2Dict(counts, 7, -2);
    EXPECT_EQ(counts, (std::map<int32_t, int32_t>{{3, 9}, {7, -2}}));

    const std::map<int32_t, int32_t> more = {{3, 1}, {8, 8}};
    // Merging adds to the sums already there: key 3 goes from 9 to 10, key 8 is new, and key 7
    // stays untouched.
    ArrayUtil::AddRange(counts, more);
    EXPECT_EQ(counts, (std::map<int32_t, int32_t>{{3, 10}, {7, -2}, {8, 8}}));

    // Counts wrap at 32 bits rather than overflow.
    std::unordered_map<std::string, int32_t> big = {{"x", INT32_MAX}};
    ArrayUtil::Add2Dict(big, std::string("x"), 1);
    EXPECT_EQ(big["x"], INT32_MIN);
}

TEST(ArrayUtil, ListMapsKeepTheirListsDistinct) {
    std::map<std::string, std::vector<std::string>> lists;
    ArrayUtil::Add2Dict(lists, std::string("k"), std::string("a"));
    EXPECT_EQ(lists["k"], (std::vector<std::string>{"a"}));
    // Adding "a" a second time must leave the list alone, which is why the final list has one "a"
    // before "b".
    ArrayUtil::Add2Dict(lists, std::string("k"), std::string("a"));
    ArrayUtil::Add2Dict(lists, std::string("k"), std::string("b"));
    EXPECT_EQ(lists["k"], (std::vector<std::string>{"a", "b"}));

    Ints list = {1};
    // The result tells whether the element was added: false for the 1 already present, true for
    // the new 2.
    EXPECT_FALSE(ArrayUtil::AddElementDistinct(list, 1));
    EXPECT_TRUE(ArrayUtil::AddElementDistinct(list, 2));
    EXPECT_EQ(list, (Ints{1, 2}));
}

TEST(ArrayUtil, GetValueGivesTheDefaultForAnAbsentKey) {
    const std::map<std::string, std::string> texts = {{"a", "x"}};
    EXPECT_EQ(ArrayUtil::GetValue(texts, "a"), "x");
    EXPECT_EQ(ArrayUtil::GetValue(texts, "b"), "");
    const std::unordered_map<int32_t, double> numbers;
    // For a number the default is zero, as an empty string is for text.
    EXPECT_EQ(ArrayUtil::GetValue(numbers, 1), 0.0);
}

TEST(ArrayUtil, DefaultIndexFallsBackPastTheEndAndRefusesNegativeIndices) {
    const Ints array = {7, 8};
    EXPECT_EQ(ArrayUtil::DefaultIndex(&array, 1, -1), 8);
    // Index 2 is one past the last element, the first index to get the default.
    EXPECT_EQ(ArrayUtil::DefaultIndex(&array, 2, -1), -1);
    // The element type is spelled out because it cannot be deduced from nullptr.
    EXPECT_EQ(ArrayUtil::DefaultIndex<int32_t>(nullptr, 0, 9), 9);
    EXPECT_THROW(ArrayUtil::DefaultIndex(&array, -1, 0), Qy::IndexOutOfRangeException);
}

TEST(ArrayUtil, FindSameElementKeepsOrderAndRepeatsOrGivesNone) {
    // Elements are taken from the first list, so 2 appears twice in the result although the second
    // list holds it once.
    EXPECT_EQ(ArrayUtil::FindSameElement(Ints{1, 2, 2, 3}, Ints{2, 3}), (Ints{2, 2, 3}));
    // No common element gives nullopt, not an empty list, so callers must test the optional before
    // reading it.
    EXPECT_EQ(ArrayUtil::FindSameElement(Ints{1, 2}, Ints{5}), std::nullopt);
    EXPECT_EQ(ArrayUtil::FindSameElement(Ints{}, Ints{5}), std::nullopt);
}

TEST(ArrayUtil, IsSameNeedsTwoEqualNonEmptyLists) {
    const Ints a = {1, 2}, same = {1, 2}, swapped = {2, 1}, longer = {1, 2, 3}, empty;
    EXPECT_TRUE(ArrayUtil::IsSame(&a, &same));
    EXPECT_FALSE(ArrayUtil::IsSame(&a, &swapped));
    EXPECT_FALSE(ArrayUtil::IsSame(&a, &longer));
    // Two empty lists do not count as the same, even when both arguments are one and the same
    // object.
    EXPECT_FALSE(ArrayUtil::IsSame(&empty, &empty));
    EXPECT_FALSE(ArrayUtil::IsSame<int32_t>(nullptr, nullptr));
    EXPECT_FALSE(ArrayUtil::IsSame(&a, static_cast<const Ints*>(nullptr)));
}

TEST(ArrayUtil, IsNullOrEmptyCoversCollectionsAndStacks) {
    const Ints empty, one = {1};
    std::stack<int32_t> stack;
    EXPECT_TRUE(ArrayUtil::IsNullOrEmpty<Ints>(nullptr));
    EXPECT_TRUE(ArrayUtil::IsNullOrEmpty(&empty));
    EXPECT_FALSE(ArrayUtil::IsNullOrEmpty(&one));
    EXPECT_TRUE(ArrayUtil::IsNullOrEmpty(&stack));
    // The same stack is asked again after a push, so the answer must follow its content.
    stack.push(1);
    EXPECT_FALSE(ArrayUtil::IsNullOrEmpty(&stack));
}

}  // namespace
