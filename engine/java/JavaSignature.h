#pragma once
// JNI type descriptors: how a declared method signature judges a call's arguments and asked result.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/java/AndroidJava.h"

namespace engine::detail {

struct JavaType {
    char code = 'V';        // V Z B C S I J F D, L for a class, [ for an array
    std::string className;  // for L: dotted name; for [: the element's descriptor
};

struct JavaSignature {
    std::vector<JavaType> params;
    JavaType result;
};

// Null for text that is not a method descriptor "(...)R".
std::optional<JavaSignature> ParseJavaSignature(std::string_view descriptor);

// Whether the value may be passed where the type is declared: primitives by their exact kind, a
// Java null for any reference, texts for String or Object, byte arrays for byte[] or Object, an
// object for its own class or Object.
bool JavaAccepts(const JavaType& type, const JavaValue& value);
bool JavaAcceptsAll(const JavaSignature& signature, const std::vector<JavaValue>& args);
// Whether asking for `want` finds a method declared to return `result`: primitives exactly, a
// reference where the declared one is that type or Object.
bool JavaReturns(const JavaType& result, JavaWant want);

// The descriptor a call by name looks for, from its arguments and asked result.
std::string JavaDescriptorOf(const std::vector<JavaValue>& args, JavaWant want);

// The value as the declared result type holds it (a number as int, long, float or double);
// std::invalid_argument when it cannot be one.
JavaValue JavaCoerce(const JavaValue& value, const JavaType& type);

const char* JavaKindName(JavaKind kind);

}  // namespace engine::detail
