#pragma once
// The engine's Android Java bridge: handles of Java classes and objects, calls by method name or by
// signature, static fields. On this machine the Java side is the process-wide JavaRegistry of
// native classes written in C++ (JavaRegistry.h); the handles behave as they do over JNI.

#include <any>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// A Java exception that crossed the bridge ("java.lang.IllegalStateException: ..."), or a failed
// lookup of a class, method or field.
class AndroidJavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A call through a handle that holds no object (never set, disposed, or a Java null).
class NullJavaObjectError : public std::runtime_error {
public:
    NullJavaObjectError() : std::runtime_error("Object reference not set to an instance of an object") {}
};

class JavaValue;

namespace detail {

// One Java object: its class (looked up by name at each call, so redefining a class in the
// registry changes what existing handles reach) and whatever its native class keeps in it.
struct JavaObjectState {
    int32_t id = 0;
    std::string className;
    mutable std::any state;  // the native class's own; changing it is not a change of the handle
    // Instance fields written so far; the others read as the class declares them. Under the registry's lock.
    std::vector<std::pair<std::string, JavaValue>> fields;
};

}  // namespace detail

class AndroidJavaObject;

namespace detail {
AndroidJavaObject WrapJavaObject(std::shared_ptr<JavaObjectState> object);
const std::shared_ptr<JavaObjectState>& StateOf(const AndroidJavaObject& object);
}  // namespace detail

// A handle of one Java object; null by default. Copies are handles of the same object.
class AndroidJavaObject {
public:
    AndroidJavaObject() = default;
    AndroidJavaObject(std::nullptr_t) {}
    // new className(args...): runs the class's constructor that takes these arguments.
    template <class... A>
    explicit AndroidJavaObject(const std::string& className, A&&... args);

    bool IsNull() const { return _object == nullptr; }
    explicit operator bool() const { return _object != nullptr; }
    // The Java class name with dots; "" for a null handle.
    const std::string& ClassName() const;
    // The object's identity in the call log; 0 for a null handle.
    int32_t Id() const { return _object ? _object->id : 0; }

    // Instance method by name. T is one of void, bool, int32_t, int64_t, float, double, std::string,
    // std::vector<uint8_t>, AndroidJavaObject, JavaValue (the raw answer).
    template <class T = void, class... A>
    T Call(const std::string& method, A&&... args) const;
    // Instance method by JNI signature, e.g. "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;".
    template <class T = void, class... A>
    T CallBySignature(const std::string& method, const std::string& signature, A&&... args) const;
    // Static members of the object's class.
    template <class T = void, class... A>
    T CallStatic(const std::string& method, A&&... args) const;
    template <class T>
    T GetStatic(const std::string& field) const;
    template <class V>
    void SetStatic(const std::string& field, V&& value) const;
    // Instance fields the object's class declares.
    template <class T>
    T Get(const std::string& field) const;
    void Set(const std::string& field, const JavaValue& value) const;

    // Releases this handle (recorded in the call log); the handle is null from then on.
    void Dispose();

    // What the object's native class keeps in it; for the registry's native methods.
    template <class S>
    S& NativeState() const;
    void SetNativeState(std::any state) const;

    friend bool operator==(const AndroidJavaObject& a, const AndroidJavaObject& b) { return a._object == b._object; }

private:
    friend AndroidJavaObject detail::WrapJavaObject(std::shared_ptr<detail::JavaObjectState> object);
    friend const std::shared_ptr<detail::JavaObjectState>& detail::StateOf(const AndroidJavaObject& object);
    explicit AndroidJavaObject(std::shared_ptr<detail::JavaObjectState> object) : _object(std::move(object)) {}
    const detail::JavaObjectState& Require() const;

    std::shared_ptr<detail::JavaObjectState> _object;
};

// A handle of one Java class: its static methods and fields. Making one of a class the registry
// does not know raises AndroidJavaException.
class AndroidJavaClass {
public:
    explicit AndroidJavaClass(const std::string& className);

    bool IsNull() const { return _className.empty(); }
    const std::string& ClassName() const { return _className; }

    template <class T = void, class... A>
    T CallStatic(const std::string& method, A&&... args) const;
    template <class T = void, class... A>
    T CallStaticBySignature(const std::string& method, const std::string& signature, A&&... args) const;
    template <class T>
    T GetStatic(const std::string& field) const;
    template <class V>
    void SetStatic(const std::string& field, V&& value) const;

    // Releases this handle (recorded in the call log); later calls fail as on a null object.
    void Dispose();

private:
    const std::string& Require() const;

    std::string _className;
};

enum class JavaKind : int32_t { Null, Bool, Int, Long, Float, Double, String, Bytes, Object };

// One value crossing the bridge: an argument, an answer or a static field.
class JavaValue {
public:
    using Bytes = std::vector<uint8_t>;

    JavaValue() = default;
    JavaValue(std::nullptr_t) {}
    JavaValue(bool value) : _value(value) {}
    // Java has int and long: narrower integers become int, 64-bit ones long.
    template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) JavaValue(I value) {
        if constexpr (sizeof(I) <= sizeof(int32_t)) {
            _value = static_cast<int32_t>(value);
        } else {
            _value = static_cast<int64_t>(value);
        }
    }
    JavaValue(float value) : _value(value) {}
    JavaValue(double value) : _value(value) {}
    JavaValue(const char* value) {
        if (value) _value = std::string(value);
    }
    JavaValue(std::string value) : _value(std::move(value)) {}
    JavaValue(std::string_view value) : _value(std::string(value)) {}
    JavaValue(Bytes value) : _value(std::move(value)) {}
    JavaValue(AndroidJavaObject value) {
        if (value) _value = std::move(value);
    }

    JavaKind Kind() const { return static_cast<JavaKind>(_value.index()); }
    bool IsNull() const { return Kind() == JavaKind::Null; }

    // Typed reads for native methods; a value of another kind raises an IllegalArgumentException.
    bool AsBool() const;
    int32_t AsInt() const;
    int64_t AsLong() const;               // int or long
    double AsDouble() const;              // any number
    const std::string& AsString() const;  // "" for null
    const Bytes& AsBytes() const;         // empty for null
    AndroidJavaObject AsObject() const;   // null handle for null

    // Log form: null, true, 5, 5L, 0.5f, 0.5, "text" (JSON-quoted), byte[3], com.x.Y#4.
    std::string ToString() const;
    // Java equals: texts, numbers and byte arrays by value, objects by identity.
    friend bool operator==(const JavaValue& a, const JavaValue& b) { return a._value == b._value; }

private:
    std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, Bytes, AndroidJavaObject> _value;
};

// ---- implementation details of the templates

namespace detail {

// The C++ result a caller asks for, which picks the Java return type as the JNI signature would.
enum class JavaWant : uint8_t { Void, Bool, Int, Long, Float, Double, String, Bytes, Object, Any };

template <class T>
constexpr JavaWant WantOf() {
    if constexpr (std::is_void_v<T>) {
        return JavaWant::Void;
    } else if constexpr (std::is_same_v<T, bool>) {
        return JavaWant::Bool;
    } else if constexpr (std::is_same_v<T, int32_t>) {
        return JavaWant::Int;
    } else if constexpr (std::is_same_v<T, int64_t>) {
        return JavaWant::Long;
    } else if constexpr (std::is_same_v<T, float>) {
        return JavaWant::Float;
    } else if constexpr (std::is_same_v<T, double>) {
        return JavaWant::Double;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return JavaWant::String;
    } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
        return JavaWant::Bytes;
    } else if constexpr (std::is_same_v<T, AndroidJavaObject>) {
        return JavaWant::Object;
    } else {
        static_assert(std::is_same_v<T, JavaValue>, "unsupported Java result type");
        return JavaWant::Any;
    }
}

enum class JavaTarget : uint8_t { Static, Instance };

// The registry's side of every call; defined in JavaRegistry.cpp.
JavaValue InvokeJava(JavaTarget target, const std::string& className, const std::shared_ptr<JavaObjectState>& self,
                     const std::string& method, const std::string& signature, std::vector<JavaValue> args,
                     JavaWant want);
std::shared_ptr<JavaObjectState> NewJavaObject(const std::string& className, std::vector<JavaValue> args);
JavaValue GetJavaStatic(const std::string& className, const std::string& field);
void SetJavaStatic(const std::string& className, const std::string& field, JavaValue value);
JavaValue GetJavaField(const std::shared_ptr<JavaObjectState>& self, const std::string& field);
void SetJavaField(const std::shared_ptr<JavaObjectState>& self, const std::string& field, JavaValue value);

// The answer as the asked type; a Java null reads as the type's neutral value ("", 0, false, none).
int32_t ResultInt(const JavaValue& value, const std::string& method);
int64_t ResultLong(const JavaValue& value, const std::string& method);
double ResultDouble(const JavaValue& value, const std::string& method);
bool ResultBool(const JavaValue& value, const std::string& method);
std::string ResultString(JavaValue value, const std::string& method);
std::vector<uint8_t> ResultBytes(JavaValue value, const std::string& method);
AndroidJavaObject ResultObject(const JavaValue& value, const std::string& method);

template <class T>
T Result(JavaValue value, const std::string& method) {
    if constexpr (std::is_void_v<T>) {
        return;
    } else if constexpr (std::is_same_v<T, JavaValue>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return ResultBool(value, method);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        return ResultInt(value, method);
    } else if constexpr (std::is_same_v<T, int64_t>) {
        return ResultLong(value, method);
    } else if constexpr (std::is_same_v<T, float>) {
        return static_cast<float>(ResultDouble(value, method));
    } else if constexpr (std::is_same_v<T, double>) {
        return ResultDouble(value, method);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return ResultString(std::move(value), method);
    } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
        return ResultBytes(std::move(value), method);
    } else {
        return ResultObject(value, method);
    }
}

template <class... A>
std::vector<JavaValue> JavaArgs(A&&... args) {
    std::vector<JavaValue> values;
    values.reserve(sizeof...(A));
    (values.emplace_back(std::forward<A>(args)), ...);
    return values;
}

}  // namespace detail

template <class... A>
AndroidJavaObject::AndroidJavaObject(const std::string& className, A&&... args)
    : _object(detail::NewJavaObject(className, detail::JavaArgs(std::forward<A>(args)...))) {}

template <class T, class... A>
T AndroidJavaObject::Call(const std::string& method, A&&... args) const {
    const detail::JavaObjectState& object = Require();
    return detail::Result<T>(detail::InvokeJava(detail::JavaTarget::Instance, object.className, _object, method, {},
                                                detail::JavaArgs(std::forward<A>(args)...), detail::WantOf<T>()),
                             method);
}

template <class T, class... A>
T AndroidJavaObject::CallBySignature(const std::string& method, const std::string& signature, A&&... args) const {
    const detail::JavaObjectState& object = Require();
    return detail::Result<T>(
        detail::InvokeJava(detail::JavaTarget::Instance, object.className, _object, method, signature,
                           detail::JavaArgs(std::forward<A>(args)...), detail::WantOf<T>()),
        method);
}

template <class T, class... A>
T AndroidJavaObject::CallStatic(const std::string& method, A&&... args) const {
    const detail::JavaObjectState& object = Require();
    return detail::Result<T>(detail::InvokeJava(detail::JavaTarget::Static, object.className, nullptr, method, {},
                                                detail::JavaArgs(std::forward<A>(args)...), detail::WantOf<T>()),
                             method);
}

template <class T>
T AndroidJavaObject::GetStatic(const std::string& field) const {
    return detail::Result<T>(detail::GetJavaStatic(Require().className, field), field);
}

template <class V>
void AndroidJavaObject::SetStatic(const std::string& field, V&& value) const {
    detail::SetJavaStatic(Require().className, field, JavaValue(std::forward<V>(value)));
}

template <class T>
T AndroidJavaObject::Get(const std::string& field) const {
    Require();
    return detail::Result<T>(detail::GetJavaField(_object, field), field);
}

template <class S>
S& AndroidJavaObject::NativeState() const {
    S* state = std::any_cast<S>(&Require().state);
    if (!state) throw AndroidJavaException("java.lang.IllegalStateException: " + ClassName() + " has no such state");
    return *state;
}

template <class T, class... A>
T AndroidJavaClass::CallStatic(const std::string& method, A&&... args) const {
    return detail::Result<T>(detail::InvokeJava(detail::JavaTarget::Static, Require(), nullptr, method, {},
                                                detail::JavaArgs(std::forward<A>(args)...), detail::WantOf<T>()),
                             method);
}

template <class T, class... A>
T AndroidJavaClass::CallStaticBySignature(const std::string& method, const std::string& signature, A&&... args) const {
    return detail::Result<T>(detail::InvokeJava(detail::JavaTarget::Static, Require(), nullptr, method, signature,
                                                detail::JavaArgs(std::forward<A>(args)...), detail::WantOf<T>()),
                             method);
}

template <class T>
T AndroidJavaClass::GetStatic(const std::string& field) const {
    return detail::Result<T>(detail::GetJavaStatic(Require(), field), field);
}

template <class V>
void AndroidJavaClass::SetStatic(const std::string& field, V&& value) const {
    detail::SetJavaStatic(Require(), field, JavaValue(std::forward<V>(value)));
}

}  // namespace engine
