/*
 * Converts values and handles between C++ and a table of Java classes and objects. The As methods
 * read a JavaValue strictly and report a mismatch as an illegal argument; the Result functions do
 * the same for what a method answered, take null as the type's empty value and name the method in
 * a class cast error. Object handles share one state through a shared_ptr, class handles hold only
 * a name, and disposing either writes a release to the table's log. The table's log and classes
 * are used here under its mutex.
 */
#include "engine/java/AndroidJava.h"

#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Format.h"
#include "engine/java/JavaTable.h"

namespace engine {

namespace {

// Never returns, which is why the As methods can end with this call and no return statement.
[[noreturn]] void WrongKind(const JavaValue& value, const char* expected) {
    throw AndroidJavaException(std::string("java.lang.IllegalArgumentException: expected ") + expected + ", got " +
                               detail::JavaKindName(value.Kind()) + " " + value.ToString());
}

[[noreturn]] void WrongResult(const JavaValue& value, const std::string& method, const char* asked) {
    throw AndroidJavaException("java.lang.ClassCastException: " + method + " answered " +
                               detail::JavaKindName(value.Kind()) + " where " + asked + " was asked");
}

// Takes the table's mutex itself, so it must not be called with that lock held: std::mutex cannot
// be locked twice by one thread.
void RecordRelease(const std::string& className, int32_t objectId) {
    detail::JavaTable& table = detail::TheJavaTable();
    std::lock_guard lock(table.mutex);
    table.log.push_back({JavaCallKind::Release, className, objectId, {}, {}, {}});
}

}  // namespace

// ---- JavaValue

bool JavaValue::AsBool() const {
    if (const bool* v = std::get_if<bool>(&_value)) return *v;
    WrongKind(*this, "boolean");
}

int32_t JavaValue::AsInt() const {
    if (const int32_t* v = std::get_if<int32_t>(&_value)) return *v;
    WrongKind(*this, "int");
}

// Widens an int as Java does. AsInt has no counterpart for a long, even a small one; ResultInt is
// the one that narrows.
int64_t JavaValue::AsLong() const {
    if (const int32_t* v = std::get_if<int32_t>(&_value)) return *v;
    if (const int64_t* v = std::get_if<int64_t>(&_value)) return *v;
    WrongKind(*this, "long");
}

double JavaValue::AsDouble() const {
    switch (Kind()) {
        case JavaKind::Int:
            return std::get<int32_t>(_value);
        case JavaKind::Long:
            // A double holds whole numbers exactly only up to 2^53, so a larger long may be
            // rounded: 9007199254740993 becomes 9007199254740992.
            return static_cast<double>(std::get<int64_t>(_value));
        case JavaKind::Float:
            return std::get<float>(_value);
        case JavaKind::Double:
            return std::get<double>(_value);
        default:
            WrongKind(*this, "double");
    }
}

const std::string& JavaValue::AsString() const {
    // Static because the method returns a reference, which must still be valid after a null value
    // was read.
    static const std::string kEmpty;
    if (IsNull()) return kEmpty;
    if (const std::string* v = std::get_if<std::string>(&_value)) return *v;
    WrongKind(*this, "java.lang.String");
}

const JavaValue::Bytes& JavaValue::AsBytes() const {
    static const Bytes kEmpty;
    if (IsNull()) return kEmpty;
    if (const Bytes* v = std::get_if<Bytes>(&_value)) return *v;
    WrongKind(*this, "byte[]");
}

AndroidJavaObject JavaValue::AsObject() const {
    if (IsNull()) return {};
    if (const AndroidJavaObject* v = std::get_if<AndroidJavaObject>(&_value)) return *v;
    WrongKind(*this, "an object");
}

// The text shows the kind as well as the value: 5 is an int, 5L a long, and a string comes in
// quotes. Bytes show only their count, so an error message stays short.
std::string JavaValue::ToString() const {
    switch (Kind()) {
        case JavaKind::Null:
            return "null";
        case JavaKind::Bool:
            return std::get<bool>(_value) ? "true" : "false";
        case JavaKind::Int:
            return std::to_string(std::get<int32_t>(_value));
        case JavaKind::Long:
            return std::to_string(std::get<int64_t>(_value)) + "L";
        case JavaKind::Float:
            return FormatFloat(std::get<float>(_value)) + "f";
        case JavaKind::Double:
            return FormatDouble(std::get<double>(_value));
        case JavaKind::String:
            // Dumping as JSON adds the quotes and escapes. The replace handler matters for bytes
            // that are not valid UTF-8: with the default one dump would throw, and the error being
            // described would be lost.
            return nlohmann::json(std::get<std::string>(_value))
                .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        case JavaKind::Bytes:
            return "byte[" + std::to_string(std::get<Bytes>(_value).size()) + "]";
        case JavaKind::Object: {
            const AndroidJavaObject& object = std::get<AndroidJavaObject>(_value);
            return object.ClassName() + "#" + std::to_string(object.Id());
        }
    }
    return "?";
}

// ---- AndroidJavaObject

const std::string& AndroidJavaObject::ClassName() const {
    static const std::string kNone;
    return _object ? _object->className : kNone;
}

const detail::JavaObjectState& AndroidJavaObject::Require() const {
    if (!_object) throw NullJavaObjectError();
    return *_object;
}

void AndroidJavaObject::Set(const std::string& field, const JavaValue& value) const {
    // Called for its check alone: an empty handle throws here before the table is touched.
    Require();
    detail::SetJavaField(_object, field, value);
}

// Lets go of this handle only; copies still share the object. The release is logged first because
// the name and id come from the state that reset may destroy. A second call finds no object and
// logs nothing.
void AndroidJavaObject::Dispose() {
    if (!_object) return;
    RecordRelease(_object->className, _object->id);
    _object.reset();
}

// The state belongs to the shared object, not to the handle, so copies of the handle see it too.
void AndroidJavaObject::SetNativeState(std::any state) const { Require().state = std::move(state); }

// ---- AndroidJavaClass

AndroidJavaClass::AndroidJavaClass(const std::string& className) {
    std::string name = detail::NormalJavaClassName(className);
    detail::JavaTable& table = detail::TheJavaTable();
    {
        // The lock covers only the lookup. The name is stored after it, so a handle that exists
        // always names a class the table had.
        std::lock_guard lock(table.mutex);
        if (!table.classes.contains(name)) throw AndroidJavaException("java.lang.ClassNotFoundException: " + name);
    }
    _className = std::move(name);
}

// An empty name marks a handle without a class, as Dispose leaves it.
const std::string& AndroidJavaClass::Require() const {
    if (_className.empty()) throw NullJavaObjectError();
    return _className;
}

void AndroidJavaClass::Dispose() {
    if (_className.empty()) return;
    // A class has no object id, so the log entry carries 0.
    RecordRelease(_className, 0);
    _className.clear();
}

// ---- results

namespace detail {

AndroidJavaObject WrapJavaObject(std::shared_ptr<JavaObjectState> object) {
    return AndroidJavaObject(std::move(object));
}

// Returns a reference to the handle's own pointer; copy it if it must outlast the handle or a
// Dispose.
const std::shared_ptr<JavaObjectState>& StateOf(const AndroidJavaObject& object) { return object._object; }

// Accepts a long when it fits: 2147483647 passes, while 2147483648 leaves the switch and throws.
int32_t ResultInt(const JavaValue& value, const std::string& method) {
    switch (value.Kind()) {
        case JavaKind::Null:
            return 0;
        case JavaKind::Int:
            return value.AsInt();
        case JavaKind::Long:
            if (value.AsLong() >= std::numeric_limits<int32_t>::min() &&
                value.AsLong() <= std::numeric_limits<int32_t>::max()) {
                return static_cast<int32_t>(value.AsLong());
            }
            break;
        default:
            break;
    }
    WrongResult(value, method, "int");
}

int64_t ResultLong(const JavaValue& value, const std::string& method) {
    if (value.IsNull()) return 0;
    // The kind is tested first so that a mismatch names the method; AsLong's own error would not.
    if (value.Kind() == JavaKind::Int || value.Kind() == JavaKind::Long) return value.AsLong();
    WrongResult(value, method, "long");
}

double ResultDouble(const JavaValue& value, const std::string& method) {
    switch (value.Kind()) {
        case JavaKind::Null:
            return 0;
        case JavaKind::Int:
        case JavaKind::Long:
        case JavaKind::Float:
        case JavaKind::Double:
            return value.AsDouble();
        default:
            WrongResult(value, method, "a number");
    }
}

// Numbers are not taken as truth values: an int 1 throws.
bool ResultBool(const JavaValue& value, const std::string& method) {
    if (value.IsNull()) return false;
    if (value.Kind() == JavaKind::Bool) return value.AsBool();
    WrongResult(value, method, "boolean");
}

std::string ResultString(JavaValue value, const std::string& method) {
    // A null answer and an empty string look the same to the caller from here on.
    if (value.IsNull()) return {};
    if (value.Kind() == JavaKind::String) return value.AsString();
    WrongResult(value, method, "java.lang.String");
}

std::vector<uint8_t> ResultBytes(JavaValue value, const std::string& method) {
    if (value.IsNull()) return {};
    if (value.Kind() == JavaKind::Bytes) return value.AsBytes();
    WrongResult(value, method, "byte[]");
}

AndroidJavaObject ResultObject(const JavaValue& value, const std::string& method) {
    // Null becomes an empty handle, which throws on first use that needs an object, not here.
    if (value.IsNull()) return {};
    if (value.Kind() == JavaKind::Object) return value.AsObject();
    WrongResult(value, method, "an object");
}

}  // namespace detail

}  // namespace engine
