// The default Java side: the maker's SDK classes the client calls, answering neutrally ("", 0,
// false, null), java.util.HashMap, the engine's player with the game's window, and the publisher
// SDK's bridge. Signatures are
// declared so that a call with the wrong argument types fails the way the method lookup fails on a phone.
#include <algorithm>
#include <string>
#include <utility>

#include "engine/java/JavaTable.h"

namespace engine::detail {

namespace {

constexpr const char* kString = "Ljava/lang/String;";

std::string Sig(const std::string& params, const std::string& result) { return "(" + params + ")" + result; }

std::string Slashed(std::string name) {
    for (char& c : name) {
        if (c == '.') c = '/';
    }
    return name;
}

JavaMethod Returns(JavaValue value) {
    return [value = std::move(value)](const JavaCall&) { return value; };
}

// "getInstance" answers one object of the class for the process, as the SDK singletons do.
void AddSingleton(JavaTable& table, const std::string& className) {
    JavaValue instance(WrapJavaObject(MakeJavaObject(table, className, {})));
    AddJavaMethod(ClassOf(table, className).statics["getInstance"], Sig("", "L" + Slashed(className) + ";"),
                  Returns(std::move(instance)));
}

std::vector<std::pair<JavaValue, JavaValue>>& Entries(const JavaCall& call) {
    return call.self.NativeState<JavaHashMapState>().entries;
}

std::vector<std::pair<JavaValue, JavaValue>>::iterator FindKey(const JavaCall& call) {
    auto& entries = Entries(call);
    const JavaValue& key = call.Arg(0);
    return std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == key; });
}

// Keeps insertion order (as a LinkedHashMap does) so what the client put is checked in order.
void DefineHashMap(JavaTable& table) {
    JavaClassDef& map = ClassOf(table, kJavaHashMapClass);
    const std::string object = "Ljava/lang/Object;";
    AddJavaMethod(map.constructors, "()V", [](const JavaCall& call) {
        call.self.SetNativeState(JavaHashMapState{});
        return JavaValue();
    });
    AddJavaMethod(map.methods["put"], Sig(object + object, object), [](const JavaCall& call) {
        auto it = FindKey(call);
        if (it == Entries(call).end()) {
            Entries(call).emplace_back(call.Arg(0), call.Arg(1));
            return JavaValue();
        }
        JavaValue previous = std::exchange(it->second, call.Arg(1));
        return previous;
    });
    AddJavaMethod(map.methods["get"], Sig(object, object), [](const JavaCall& call) {
        auto it = FindKey(call);
        return it == Entries(call).end() ? JavaValue() : it->second;
    });
    AddJavaMethod(map.methods["containsKey"], Sig(object, "Z"),
                  [](const JavaCall& call) { return JavaValue(FindKey(call) != Entries(call).end()); });
    AddJavaMethod(map.methods["remove"], Sig(object, object), [](const JavaCall& call) {
        auto it = FindKey(call);
        if (it == Entries(call).end()) return JavaValue();
        JavaValue previous = std::move(it->second);
        Entries(call).erase(it);
        return previous;
    });
    AddJavaMethod(map.methods["size"], Sig("", "I"),
                  [](const JavaCall& call) { return JavaValue(static_cast<int32_t>(Entries(call).size())); });
    AddJavaMethod(map.methods["isEmpty"], Sig("", "Z"),
                  [](const JavaCall& call) { return JavaValue(Entries(call).empty()); });
    AddJavaMethod(map.methods["clear"], Sig("", "V"), [](const JavaCall& call) {
        Entries(call).clear();
        return JavaValue();
    });
}

// The client-user object of the string-command bridge.
void DefineClientUser(JavaTable& table) {
    AddSingleton(table, kQYRClientUserClass);
    JavaClassDef& user = ClassOf(table, kQYRClientUserClass);
    const std::string twoTexts = std::string(kString) + kString;
    AddJavaMethod(user.methods["DoAction"], Sig(twoTexts, "V"), Returns({}));
    AddJavaMethod(user.methods["GetInt"], Sig(twoTexts, "I"), Returns(int32_t{0}));
    AddJavaMethod(user.methods["GetBool"], Sig(twoTexts, "Z"), Returns(false));
    AddJavaMethod(user.methods["GetString"], Sig(twoTexts, kString), Returns(""));
    AddJavaMethod(user.methods["AndCall"], Sig(twoTexts, kString), Returns(""));
}

// The client-util object of the device facts.
void DefineClientUtil(JavaTable& table) {
    AddSingleton(table, kQYRClientUtilClass);
    JavaClassDef& util = ClassOf(table, kQYRClientUtilClass);
    for (const char* name : {"getAvailableInternalMemorySize", "getTotalInternalMemorySize",
                             "getAvailableExternalMemorySize", "getTotalMemorySize", "getAvailableMemory"}) {
        AddJavaMethod(util.methods[name], Sig("", "J"), Returns(int64_t{0}));
    }
    AddJavaMethod(util.methods["getPhoneModel"], Sig("", kString), Returns(""));
    AddJavaMethod(util.methods["getOSVersion"], Sig("", kString), Returns(""));
    AddJavaMethod(util.methods["getBatterLevel"], Sig("", "I"), Returns(int32_t{0}));
    AddJavaMethod(util.methods["getImage"], Sig(kString, "[B"), Returns({}));
    AddJavaMethod(util.methods["restartApp"], Sig("", "V"), Returns({}));
    AddJavaMethod(util.methods["GetSystemInfo"], Sig("I", kString), Returns(""));
}

// The SDK activity; its object is read from the static field "m_instance".
void DefineActivity(JavaTable& table) {
    JavaClassDef& activity = ClassOf(table, kAndroidActivityClass);
    activity.fields["m_instance"] = WrapJavaObject(MakeJavaObject(table, kAndroidActivityClass, {}));
    const std::string s = kString;
    const std::string map = "Ljava/util/HashMap;";
    for (const char* name :
         {"initSDK", "login", "logout", "exit", "showBindPhone", "showAccountCenter", "showRealNameAuth", "release"}) {
        AddJavaMethod(activity.methods[name], Sig("", "V"), Returns({}));
    }
    for (const char* name : {"isSupportLogout", "isSupportBindPhone", "isSupportShowAccountCenter",
                             "isSupportRealNameAuth", "isCpDebug", "isSupportAd", "isRewardVideoReady"}) {
        AddJavaMethod(activity.methods[name], Sig("", "Z"), Returns(false));
    }
    for (const char* name : {"showAgreement", "loadRewardVideo", "showRewardVideo"}) {
        AddJavaMethod(activity.methods[name], Sig(s, "V"), Returns({}));
    }
    // pay: product id text, price int, then name, order id, cp order id, extension, sdk param,
    // currency, server id, role id, callback url.
    AddJavaMethod(activity.methods["pay"], Sig(s + "I" + s + s + s + s + s + s + s + s + s, "V"), Returns({}));
    AddJavaMethod(activity.methods["submit"], Sig("I" + s + map, "V"), Returns({}));
    AddJavaMethod(activity.methods["share"], Sig(s + "[B" + s + s, "V"), Returns({}));
    AddJavaMethod(activity.methods["cpSaveCrashInfo"], Sig(map, "V"), Returns({}));
    AddJavaMethod(activity.methods["showWebActivities"], Sig(s + s + s + s + "Z", "V"), Returns({}));
    AddJavaMethod(activity.methods["getPurchaseParams"], Sig("", s), Returns(""));
}

// The engine's player and the parts of the game's window the client reaches: one activity, one
// window with its decor view and layout attributes, and root insets reporting no display cutout.
void DefinePlayer(JavaTable& table) {
    auto object = [&table](const char* className) {
        ClassOf(table, className);
        return JavaValue(WrapJavaObject(MakeJavaObject(table, className, {})));
    };
    const char* paramsClass = "android.view.WindowManager$LayoutParams";
    const JavaValue attributes = object(paramsClass);
    ClassOf(table, paramsClass).instanceFields["layoutInDisplayCutoutMode"] = int32_t{0};
    ClassOf(table, "android.view.DisplayCutout");
    const JavaValue rootInsets = object("android.view.WindowInsets");
    AddJavaMethod(ClassOf(table, "android.view.WindowInsets").methods["getDisplayCutout"],
                  Sig("", "Landroid/view/DisplayCutout;"), Returns({}));
    const JavaValue decorView = object("android.view.View");
    AddJavaMethod(ClassOf(table, "android.view.View").methods["getRootWindowInsets"],
                  Sig("", "Landroid/view/WindowInsets;"), Returns(rootInsets));
    const JavaValue window = object("android.view.Window");
    JavaClassDef& windowClass = ClassOf(table, "android.view.Window");
    AddJavaMethod(windowClass.methods["getDecorView"], Sig("", "Landroid/view/View;"), Returns(decorView));
    AddJavaMethod(windowClass.methods["getAttributes"], Sig("", "L" + Slashed(paramsClass) + ";"), Returns(attributes));
    const JavaValue activity = object("android.app.Activity");
    AddJavaMethod(ClassOf(table, "android.app.Activity").methods["getWindow"], Sig("", "Landroid/view/Window;"),
                  Returns(window));
    ClassOf(table, kEnginePlayerClass).fields["currentActivity"] = activity;
}

// The publisher SDK's bridge: every call is accepted and nothing is answered.
void DefinePublisherSdk(JavaTable& table) {
    JavaClassDef& sdk = ClassOf(table, kTQSDKEngineClass);
    const std::string s = kString;
    AddJavaMethod(sdk.statics["invoke"], Sig(s + s, s), Returns({}));
    AddJavaMethod(sdk.statics["isSupport"], Sig(s, "Z"), Returns(false));
    AddJavaMethod(sdk.statics["setCallbackDefault"], Sig(s + s, "Z"), Returns(true));
}

}  // namespace

void DefineDefaultJavaClasses(JavaTable& table) {
    DefineHashMap(table);
    DefineClientUser(table);
    DefineClientUtil(table);
    DefineActivity(table);
    DefinePlayer(table);
    DefinePublisherSdk(table);
}

}  // namespace engine::detail
