#pragma once
// The phone's Java side on this machine: native classes written in C++, with static and instance
// methods, constructors and static fields, and a log of every call that crosses the bridge.
//
// The registry is process-wide, as the Java VM is: the client's static bridges keep Java handles
// for the process, across engines. It starts with the default set-up (the maker's and the
// publisher's SDK classes with neutral answers, and java.util.HashMap); Reset() brings that back
// and empties the log, and tests call it in SetUp. Definitions and the log are locked, so native
// threads may call in; a method runs outside the lock and may call the bridge itself. A method
// answers later the way a phone does, with engine::SendMessage(objectName, method, text),
// delivered at the next frame.

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/java/AndroidJava.h"

namespace engine {

// What a native method receives.
struct JavaCall {
    std::string className;
    std::string method;
    std::string signature;   // the caller's JNI signature, "" for a call by name
    AndroidJavaObject self;  // the object; for a constructor the new one; null for a static call
    std::vector<JavaValue> args;

    // A missing argument raises an IllegalArgumentException.
    const JavaValue& Arg(size_t index) const;
};

// A native method; its answer becomes the call's result (ignored for void calls and constructors).
// A thrown AndroidJavaException is the Java exception the caller sees.
using JavaMethod = std::function<JavaValue(const JavaCall&)>;

enum class JavaCallKind : int32_t { New, Static, Instance, GetStatic, SetStatic, Release, GetField, SetField };

struct JavaCallRecord {
    JavaCallKind kind;
    std::string className;
    int32_t objectId = 0;  // 0 for static members and class handles
    std::string member;    // method or field; "" for New and Release
    std::string signature;
    std::vector<JavaValue> args;  // for SetStatic, the value

    // "new java.util.HashMap#3()", "com.x.Y.getInstance()", "com.x.Y#2.GetString(\"a\", \"\")",
    // "com.x.Y.m_instance", "com.x.Y.m_instance = null", "release com.x.Y#2", "com.x.Y#2.mode = 2".
    std::string ToString() const;
};

// Adds to or changes one class; each call takes effect at once.
class JavaClassBuilder {
public:
    // A declared JNI signature makes calls check their arguments and asked result against it, as
    // the method lookup does on a phone; "" takes any. A definition replaces the method of the same
    // signature; one without a signature replaces every overload of that name.
    JavaClassBuilder& StaticMethod(const std::string& name, const std::string& signature, JavaMethod body);
    JavaClassBuilder& StaticMethod(const std::string& name, JavaMethod body) { return StaticMethod(name, {}, body); }
    JavaClassBuilder& Method(const std::string& name, const std::string& signature, JavaMethod body);
    JavaClassBuilder& Method(const std::string& name, JavaMethod body) { return Method(name, {}, body); }
    // The body sets up call.self (its native state); "()V" is the constructor without arguments.
    JavaClassBuilder& Constructor(const std::string& signature, JavaMethod body);
    JavaClassBuilder& StaticField(const std::string& name, JavaValue value);
    // An instance field every object of the class has, starting at `initial`.
    JavaClassBuilder& Field(const std::string& name, JavaValue initial);
    // Every static and instance method of that name answers `value` (converted to a declared
    // return type; std::invalid_argument when it cannot be); with none, both kinds are defined.
    JavaClassBuilder& Answer(const std::string& name, JavaValue value);
    // As Answer, choosing by the first argument's text (a call type, an info id) and answering
    // `otherwise` for the rest.
    JavaClassBuilder& AnswerByFirstArg(const std::string& name, std::vector<std::pair<std::string, JavaValue>> cases,
                                       JavaValue otherwise);

    const std::string& Name() const { return _className; }

private:
    friend class JavaRegistry;
    explicit JavaClassBuilder(std::string className) : _className(std::move(className)) {}
    std::string _className;
};

class JavaRegistry {
public:
    // Defines the class when missing; class names take dots or slashes.
    static JavaClassBuilder DefineClass(const std::string& className);
    static bool HasClass(const std::string& className);
    static void RemoveClass(const std::string& className);

    // An object of a defined class, made by native code (no constructor, no log entry).
    static AndroidJavaObject NewObject(const std::string& className, std::any state = {});

    static std::vector<JavaCallRecord> Calls();
    // The calls of one method (any class), in order.
    static std::vector<JavaCallRecord> CallsTo(const std::string& member);
    static void ClearCalls();

    // The default set-up again, an empty log, object ids from 1.
    static void Reset();
    // No classes at all.
    static void Clear();

    // Applies a device profile, a JSON file of answers and static fields that lets a game folder
    // play a phone's native side:
    //   {"classes": {"<class>": {"methods": {"<method>": <answer>}, "staticFields": {"<field>": <value>}}}}
    // An answer is a value (null, bool, number, text, or an array of byte values), or a rule
    //   {"returns": <value>, "when": {"<first argument>": <value or rule>}, "send": [{"object", "method", "text"}]}
    // whose "send" messages are posted when the method is called. A missing file changes nothing
    // and gives false; a malformed one, or a bad entry, is reported on the console (the other
    // entries still apply).
    static bool LoadDeviceProfile(const std::string& path);
    static bool ApplyDeviceProfile(const std::string& jsonText, const std::string& origin = "device profile");

    // The entries of a java.util.HashMap object, in insertion order.
    static std::vector<std::pair<JavaValue, JavaValue>> MapEntries(const AndroidJavaObject& map);
};

// The Java class names of the default set-up.
inline constexpr const char* kJavaHashMapClass = "java.util.HashMap";
inline constexpr const char* kQYRClientUserClass = "com.dunmere.kelsdk.JoinPlatform.QYRClientUser";
inline constexpr const char* kQYRClientUtilClass = "com.dunmere.kelsdk.utils.QYRClientUtil";
inline constexpr const char* kAndroidActivityClass = "com.zenz.sdk.AndroidActivity";
// The engine's player class: its static "currentActivity" is the game's activity, whose window
// (android.view.Window) has a decor view, root insets without a display cutout, and layout
// attributes with the field "layoutInDisplayCutoutMode".
inline constexpr const char* kEnginePlayerClass = "com.vesk.player.VeskPlayer";
// The publisher SDK's bridge class: static invoke(api, json) answers null, isSupport(api) false,
// setCallbackDefault(method, object) true; real answers come later as engine messages to that object.
inline constexpr const char* kTQSDKEngineClass = "com.vesk.tqsdk.engine.TQSDKEngine";

}  // namespace engine
