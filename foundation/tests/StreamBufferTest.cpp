#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/Comlib/Exceptions.h"
#include "foundation/Comlib/Tools/StreamBuffer.h"

namespace {

using Assets::Plugins::Scripts::Comlib::Tools::StreamBuffer;

template <typename T>
std::vector<T> Enumerated(StreamBuffer<T>& buffer) {
    std::vector<T> items;
    for (const T& item : buffer) items.push_back(item);
    return items;
}

using Ints = std::vector<int>;

TEST(StreamBuffer, ConstructorChecksInOrder) {
    try {
        StreamBuffer<int> b(0, nullptr);
        FAIL();
    } catch (const Qy::ArgumentNullException&) {
        FAIL() << "capacity is checked first";
    } catch (const Qy::ArgumentException& e) {
        EXPECT_EQ(e.ParamName(), "capacity");
        EXPECT_EQ(e.Message(), "buffer capacity error.\nParameter name: capacity");
    }
    EXPECT_THROW(StreamBuffer<int>(-3), Qy::ArgumentException);
    try {
        StreamBuffer<int> b(2, nullptr);
        FAIL();
    } catch (const Qy::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "items");
    }
    try {
        StreamBuffer<int> b(1, Ints{1, 2});
        FAIL();
    } catch (const Qy::ArgumentException& e) {
        EXPECT_EQ(e.ParamName(), "items");
        EXPECT_EQ(e.Message(), "items count big than capacity\nParameter name: items");
    }
}

TEST(StreamBuffer, PushBackOnFullOverwritesTheFront) {
    StreamBuffer<int> b(3);
    for (int i = 1; i <= 4; ++i) b.PushBack(i);
    EXPECT_EQ(b.ToArray(), (Ints{2, 3, 4}));
    EXPECT_EQ(b.Front(), 2);
    EXPECT_EQ(b.Back(), 4);
    EXPECT_EQ(b.Size(), 3);
    EXPECT_TRUE(b.IsFull());
    EXPECT_EQ(Enumerated(b), (Ints{2, 3, 4}));
}

TEST(StreamBuffer, PushFrontOnFullOverwritesTheBack) {
    StreamBuffer<int> b(3);
    for (int i = 1; i <= 3; ++i) b.PushBack(i);
    b.PushFront(0);
    EXPECT_EQ(b.ToArray(), (Ints{0, 1, 2}));
    EXPECT_EQ(b.Back(), 2);
    EXPECT_EQ(b.Size(), 3);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[2], 2);
}

TEST(StreamBuffer, EndIndexWrapsAroundTheArray) {
    StreamBuffer<std::string> b(4);
    b.PushBack("a");
    b.PushBack("b");
    b.PushBack("c");
    b.PopFront();
    b.PushBack("d");
    EXPECT_EQ(b.Back(), "d");
    EXPECT_EQ(b.Front(), "b");
    EXPECT_EQ(b.ToArray(), (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_EQ(Enumerated(b), (std::vector<std::string>{"b", "c", "d"}));
    b.PushBack("e");  // into slot 0: the items now run across the wrap
    b[3] = "E";
    EXPECT_EQ(b.ToArray(), (std::vector<std::string>{"b", "c", "d", "E"}));
    b.PopBack();
    b.PopBack();
    EXPECT_EQ(b.Back(), "c");
    b.PushFront("a");
    b.PushFront("z");
    EXPECT_EQ(b.ToArray(), (std::vector<std::string>{"z", "a", "b", "c"}));
}

TEST(StreamBuffer, BufferBuiltFullWritesOverItsFirstItem) {
    StreamBuffer<std::string> b(2, std::vector<std::string>{"x", "y"});
    EXPECT_TRUE(b.IsFull());
    b.PushBack("z");
    EXPECT_EQ(b.ToArray(), (std::vector<std::string>{"y", "z"}));
    EXPECT_EQ(b.Front(), "y");

    StreamBuffer<int> partial(3, Ints{7});
    partial.PushBack(8);
    EXPECT_EQ(partial.ToArray(), (Ints{7, 8}));
    EXPECT_EQ(partial.Capacity(), 3);
}

TEST(StreamBuffer, EmptyBufferRefusesAccess) {
    StreamBuffer<int> b(2);
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_TRUE(b.ToArray().empty());
    EXPECT_TRUE(Enumerated(b).empty());
    const auto message = [](auto&& fn) {
        try {
            fn();
        } catch (const Qy::Exception& e) {
            return std::string(e.TypeName()) + ": " + e.Message();
        }
        return std::string("no exception");
    };
    EXPECT_EQ(message([&] { b.Front(); }), "System.InvalidOperationException: Cannot access an empty buffer.");
    EXPECT_EQ(message([&] { b.Back(); }), "System.InvalidOperationException: Cannot access an empty buffer.");
    EXPECT_EQ(message([&] { b.PopFront(); }),
              "System.InvalidOperationException: Cannot take elements from an empty buffer.");
    EXPECT_EQ(message([&] { b.PopBack(); }),
              "System.InvalidOperationException: Cannot take elements from an empty buffer.");
    EXPECT_EQ(message([&] { b[0]; }), "System.IndexOutOfRangeException: Cannot access index 0. Buffer is empty");

    b.PushBack(1);
    b.PushBack(2);
    b.PopFront();  // the front now sits at slot 1, so index -1 would alias slot 0
    EXPECT_EQ(message([&] { b[1]; }), "System.IndexOutOfRangeException: Cannot access index 1. Buffer size is 1");
    EXPECT_EQ(message([&] { b[-1]; }), "System.IndexOutOfRangeException: Cannot access index -1. Buffer size is 1");
    EXPECT_EQ(b[0], 2);
}

TEST(StreamBuffer, PopsReleaseTheirSlots) {
    StreamBuffer<std::shared_ptr<int>> b(3);
    auto front = std::make_shared<int>(1);
    auto back = std::make_shared<int>(2);
    std::weak_ptr<int> frontWatch = front, backWatch = back;
    b.PushBack(std::move(front));
    b.PushBack(std::make_shared<int>(5));
    b.PushBack(std::move(back));
    b.PopFront();
    b.PopBack();
    EXPECT_TRUE(frontWatch.expired());
    EXPECT_TRUE(backWatch.expired());
    EXPECT_EQ(*b.Front(), 5);
}

TEST(StreamBuffer, EnumerationReadsItemsLive) {
    StreamBuffer<int> b(4);
    b.PushBack(1);
    b.PushBack(2);
    b.PushBack(3);
    Ints seen;
    for (int item : b) {
        if (seen.empty()) b[2] = 30;
        seen.push_back(item);
    }
    EXPECT_EQ(seen, (Ints{1, 2, 30}));
}

}  // namespace
