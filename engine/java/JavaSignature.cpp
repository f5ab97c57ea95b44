#include "engine/java/JavaSignature.h"

#include <limits>
#include <stdexcept>

namespace engine::detail {

namespace {

std::string Dotted(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        if (c == '/') c = '.';
    }
    return out;
}

std::string Slashed(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        if (c == '.') c = '/';
    }
    return out;
}

// Reads one type at `pos`, moving past it.
std::optional<JavaType> ReadType(std::string_view text, size_t& pos, bool allowVoid) {
    if (pos >= text.size()) return std::nullopt;
    const char c = text[pos++];
    switch (c) {
        case 'V':
            if (!allowVoid) return std::nullopt;
            [[fallthrough]];
        case 'Z':
        case 'B':
        case 'C':
        case 'S':
        case 'I':
        case 'J':
        case 'F':
        case 'D':
            return JavaType{c, {}};
        case 'L': {
            const size_t end = text.find(';', pos);
            if (end == std::string_view::npos || end == pos) return std::nullopt;
            JavaType type{'L', Dotted(text.substr(pos, end - pos))};
            pos = end + 1;
            return type;
        }
        case '[': {
            const size_t start = pos;
            if (!ReadType(text, pos, false)) return std::nullopt;
            return JavaType{'[', std::string(text.substr(start, pos - start))};
        }
        default:
            return std::nullopt;
    }
}

bool IsObjectClass(const JavaType& type) { return type.code == 'L' && type.className == "java.lang.Object"; }

bool IsIntegral(JavaKind kind) { return kind == JavaKind::Int || kind == JavaKind::Long; }
bool IsNumber(JavaKind kind) { return IsIntegral(kind) || kind == JavaKind::Float || kind == JavaKind::Double; }

[[noreturn]] void CannotBe(const JavaValue& value, const JavaType& type) {
    throw std::invalid_argument(value.ToString() + " cannot be a " + std::string(1, type.code) +
                                (type.className.empty() ? "" : " " + type.className) + " result");
}

}  // namespace

std::optional<JavaSignature> ParseJavaSignature(std::string_view descriptor) {
    if (descriptor.empty() || descriptor.front() != '(') return std::nullopt;
    JavaSignature signature;
    size_t pos = 1;
    while (pos < descriptor.size() && descriptor[pos] != ')') {
        std::optional<JavaType> param = ReadType(descriptor, pos, false);
        if (!param) return std::nullopt;
        signature.params.push_back(std::move(*param));
    }
    if (pos >= descriptor.size()) return std::nullopt;
    ++pos;
    std::optional<JavaType> result = ReadType(descriptor, pos, true);
    if (!result || pos != descriptor.size()) return std::nullopt;
    signature.result = std::move(*result);
    return signature;
}

bool JavaAccepts(const JavaType& type, const JavaValue& value) {
    const JavaKind kind = value.Kind();
    switch (type.code) {
        case 'Z':
            return kind == JavaKind::Bool;
        case 'B':
        case 'C':
        case 'S':
        case 'I':
            return kind == JavaKind::Int;
        case 'J':
            return kind == JavaKind::Long;
        case 'F':
            return kind == JavaKind::Float;
        case 'D':
            return kind == JavaKind::Double;
        case '[':
            return kind == JavaKind::Null || (kind == JavaKind::Bytes && type.className == "B");
        case 'L':
            if (kind == JavaKind::Null || IsObjectClass(type)) return true;
            if (kind == JavaKind::String) return type.className == "java.lang.String";
            if (kind == JavaKind::Object) return value.AsObject().ClassName() == type.className;
            return false;
        default:
            return false;
    }
}

bool JavaAcceptsAll(const JavaSignature& signature, const std::vector<JavaValue>& args) {
    if (signature.params.size() != args.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (!JavaAccepts(signature.params[i], args[i])) return false;
    }
    return true;
}

bool JavaReturns(const JavaType& result, JavaWant want) {
    switch (want) {
        case JavaWant::Void:
            return result.code == 'V';
        case JavaWant::Bool:
            return result.code == 'Z';
        case JavaWant::Int:
            return result.code == 'I';
        case JavaWant::Long:
            return result.code == 'J';
        case JavaWant::Float:
            return result.code == 'F';
        case JavaWant::Double:
            return result.code == 'D';
        // A method declared to return Object may answer any reference; the answer's kind decides.
        case JavaWant::String:
            return IsObjectClass(result) || (result.code == 'L' && result.className == "java.lang.String");
        case JavaWant::Bytes:
            return IsObjectClass(result) || (result.code == '[' && result.className == "B");
        case JavaWant::Object:
            return result.code == 'L' || result.code == '[';
        case JavaWant::Any:
            return true;
    }
    return false;
}

std::string JavaDescriptorOf(const std::vector<JavaValue>& args, JavaWant want) {
    std::string out = "(";
    for (const JavaValue& arg : args) {
        switch (arg.Kind()) {
            case JavaKind::Bool:
                out += 'Z';
                break;
            case JavaKind::Int:
                out += 'I';
                break;
            case JavaKind::Long:
                out += 'J';
                break;
            case JavaKind::Float:
                out += 'F';
                break;
            case JavaKind::Double:
                out += 'D';
                break;
            case JavaKind::String:
                out += "Ljava/lang/String;";
                break;
            case JavaKind::Bytes:
                out += "[B";
                break;
            case JavaKind::Object:
                out += "L" + Slashed(arg.AsObject().ClassName()) + ";";
                break;
            case JavaKind::Null:
                out += "Ljava/lang/Object;";
                break;
        }
    }
    out += ')';
    switch (want) {
        case JavaWant::Void:
            return out + "V";
        case JavaWant::Bool:
            return out + "Z";
        case JavaWant::Int:
            return out + "I";
        case JavaWant::Long:
            return out + "J";
        case JavaWant::Float:
            return out + "F";
        case JavaWant::Double:
            return out + "D";
        case JavaWant::String:
            return out + "Ljava/lang/String;";
        case JavaWant::Bytes:
            return out + "[B";
        case JavaWant::Object:
        case JavaWant::Any:
            break;
    }
    return out + "Ljava/lang/Object;";
}

JavaValue JavaCoerce(const JavaValue& value, const JavaType& type) {
    const JavaKind kind = value.Kind();
    switch (type.code) {
        case 'V':
            return {};
        case 'Z':
            if (kind == JavaKind::Bool) return value;
            break;
        case 'B':
        case 'C':
        case 'S':
        case 'I':
            if (IsIntegral(kind) && value.AsLong() >= std::numeric_limits<int32_t>::min() &&
                value.AsLong() <= std::numeric_limits<int32_t>::max()) {
                return static_cast<int32_t>(value.AsLong());
            }
            if (kind == JavaKind::Null) return int32_t{0};
            break;
        case 'J':
            if (IsIntegral(kind)) return value.AsLong();
            if (kind == JavaKind::Null) return int64_t{0};
            break;
        case 'F':
            if (IsNumber(kind)) return static_cast<float>(value.AsDouble());
            break;
        case 'D':
            if (IsNumber(kind)) return value.AsDouble();
            break;
        case '[':
            if (kind == JavaKind::Null || (kind == JavaKind::Bytes && type.className == "B")) return value;
            break;
        case 'L':
            if (JavaAccepts(type, value)) return value;
            break;
        default:
            break;
    }
    CannotBe(value, type);
}

const char* JavaKindName(JavaKind kind) {
    switch (kind) {
        case JavaKind::Null:
            return "null";
        case JavaKind::Bool:
            return "boolean";
        case JavaKind::Int:
            return "int";
        case JavaKind::Long:
            return "long";
        case JavaKind::Float:
            return "float";
        case JavaKind::Double:
            return "double";
        case JavaKind::String:
            return "java.lang.String";
        case JavaKind::Bytes:
            return "byte[]";
        case JavaKind::Object:
            return "object";
    }
    return "?";
}

}  // namespace engine::detail
