#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Comlib/Exceptions.h"

namespace Assets::Plugins::Scripts::Comlib::Tools {

// Fixed-capacity double-ended ring buffer. Adding to a full buffer overwrites the item at the
// opposite end. _start is the front item's slot, _end the slot after the back item; they are equal
// when the buffer is full or empty.
template <typename T>
class StreamBuffer {
public:
    class Iterator;

    explicit StreamBuffer(int32_t capacity) : StreamBuffer(capacity, std::vector<T>()) {}

    // items may be absent (nullptr), which is an error after the capacity check.
    StreamBuffer(int32_t capacity, const std::vector<T>* items) {
        if (capacity <= 0) throw Qy::ArgumentException("buffer capacity error.", "capacity");
        if (!items) throw Qy::ArgumentNullException("items");
        if (items->size() > static_cast<size_t>(capacity)) {
            throw Qy::ArgumentException("items count big than capacity", "items");
        }
        _buffer.resize(static_cast<size_t>(capacity));
        std::copy(items->begin(), items->end(), _buffer.begin());
        _size = static_cast<int32_t>(items->size());
        _start = 0;
        _end = _size == capacity ? 0 : _size;
    }

    StreamBuffer(int32_t capacity, const std::vector<T>& items) : StreamBuffer(capacity, &items) {}

    int32_t Capacity() const { return static_cast<int32_t>(_buffer.size()); }
    bool IsFull() const { return _size == Capacity(); }
    bool IsEmpty() const { return _size == 0; }
    int32_t Size() const { return _size; }

    T& operator[](int32_t index) { return _buffer[InternalIndex(CheckIndex(index))]; }
    const T& operator[](int32_t index) const { return _buffer[InternalIndex(CheckIndex(index))]; }

    T& Front() {
        ThrowIfEmpty("Cannot access an empty buffer.");
        return _buffer[_start];
    }
    const T& Front() const { return const_cast<StreamBuffer*>(this)->Front(); }

    T& Back() {
        ThrowIfEmpty("Cannot access an empty buffer.");
        return _buffer[(_end != 0 ? _end : Capacity()) - 1];
    }
    const T& Back() const { return const_cast<StreamBuffer*>(this)->Back(); }

    void PushBack(T item) {
        const bool wasFull = IsFull();
        _buffer[_end] = std::move(item);
        Increment(_end);
        if (wasFull) {
            _start = _end;
        } else {
            ++_size;
        }
    }

    void PushFront(T item) {
        const bool wasFull = IsFull();
        Decrement(_start);
        _buffer[_start] = std::move(item);
        if (wasFull) {
            _end = _start;
        } else {
            ++_size;
        }
    }

    // Neither pop returns the item: read it with Back() or Front() first.
    void PopBack() {
        ThrowIfEmpty("Cannot take elements from an empty buffer.");
        Decrement(_end);
        _buffer[_end] = T();
        --_size;
    }

    void PopFront() {
        ThrowIfEmpty("Cannot take elements from an empty buffer.");
        _buffer[_start] = T();
        Increment(_start);
        --_size;
    }

    std::vector<T> ToArray() const {
        std::vector<T> items;
        items.reserve(static_cast<size_t>(_size));
        for (const Segment& segment : Segments()) {
            items.insert(items.end(), _buffer.begin() + segment.offset,
                         _buffer.begin() + segment.offset + segment.count);
        }
        return items;
    }

    // Front to back. The two runs of slots are fixed when iteration begins; the items are read live.
    Iterator begin() { return Iterator(this, Segments(), 0); }
    Iterator end() {
        const auto segments = Segments();
        return Iterator(this, segments, segments[0].count + segments[1].count);
    }

private:
    struct Segment {
        int32_t offset = 0;
        int32_t count = 0;
    };

public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = T*;
        using reference = T&;

        Iterator() = default;

        reference operator*() const {
            const Segment& first = _segments[0];
            return _owner->_buffer[_k < first.count ? first.offset + _k : _segments[1].offset + _k - first.count];
        }
        pointer operator->() const { return &**this; }
        Iterator& operator++() {
            ++_k;
            return *this;
        }
        Iterator operator++(int) {
            Iterator was = *this;
            ++_k;
            return was;
        }
        bool operator==(const Iterator& other) const { return _owner == other._owner && _k == other._k; }

    private:
        friend class StreamBuffer;
        Iterator(StreamBuffer* owner, std::array<Segment, 2> segments, int32_t k)
            : _owner(owner), _segments(segments), _k(k) {}

        StreamBuffer* _owner = nullptr;
        std::array<Segment, 2> _segments{};
        int32_t _k = 0;
    };

private:
    void ThrowIfEmpty(const char* message) const {
        if (IsEmpty()) throw Qy::InvalidOperationException(message);
    }

    int32_t CheckIndex(int32_t index) const {
        if (IsEmpty()) {
            throw Qy::IndexOutOfRangeException("Cannot access index " + std::to_string(index) + ". Buffer is empty");
        }
        if (index < 0 || index >= _size) {
            throw Qy::IndexOutOfRangeException("Cannot access index " + std::to_string(index) + ". Buffer size is " +
                                               std::to_string(_size));
        }
        return index;
    }

    int32_t InternalIndex(int32_t index) const {
        return index < Capacity() - _start ? _start + index : _start + index - Capacity();
    }

    void Increment(int32_t& index) const {
        if (++index == Capacity()) index = 0;
    }

    void Decrement(int32_t& index) const {
        if (index == 0) index = Capacity();
        --index;
    }

    std::array<Segment, 2> Segments() const {
        if (IsEmpty()) return {};
        if (_start < _end) return {Segment{_start, _end - _start}, Segment{}};
        return {Segment{_start, Capacity() - _start}, Segment{0, _end}};
    }

    std::vector<T> _buffer;
    int32_t _start = 0;
    int32_t _end = 0;
    int32_t _size = 0;
};

}  // namespace Assets::Plugins::Scripts::Comlib::Tools
