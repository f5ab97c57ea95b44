#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>

// Reads the fuzzer's bytes as a program of choices: numbers and lengths from the front, and zero once
// the input runs out, so every input is a complete program and a shorter one a prefix of it.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : _data(data), _size(size) {}

    bool Empty() const { return _at == _size; }
    size_t Left() const { return _size - _at; }

    template <class T>
    T Take() {
        static_assert(std::is_trivially_copyable_v<T>);
        uint8_t bytes[sizeof(T)] = {};
        const size_t n = sizeof(T) < Left() ? sizeof(T) : Left();
        if (n > 0) std::memcpy(bytes, _data + _at, n);
        _at += n;
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }
    bool Bool() { return Take<uint8_t>() & 1; }
    // A number in [0, bound), or 0 for bound 0, from as few bytes as the bound needs.
    uint32_t Below(uint32_t bound) {
        if (bound <= 1) return 0;
        if (bound <= 0x100) return Take<uint8_t>() % bound;
        if (bound <= 0x10000) return Take<uint16_t>() % bound;
        return Take<uint32_t>() % bound;
    }
    // Up to max bytes, fewer when the input ends first; the view lies in the input.
    std::span<const uint8_t> Bytes(size_t max) {
        const size_t n = max < Left() ? max : Left();
        const std::span<const uint8_t> out(_data + _at, n);
        _at += n;
        return out;
    }
    // Bytes whose count comes first, as a 16-bit number.
    std::span<const uint8_t> Counted() { return Bytes(Take<uint16_t>()); }
    std::string_view CountedText() {
        const auto bytes = Counted();
        return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    }
    std::span<const uint8_t> Rest() { return Bytes(Left()); }

private:
    const uint8_t* _data;
    size_t _size;
    size_t _at = 0;
};
