/*
 * Checks the C++ bridge to Java classes against JavaRegistry, which holds the class definitions
 * and records what is done through the handles. A case usually adjusts a class, takes a handle
 * through getInstance or a static field, calls it, and compares the answer, the error text or the
 * recorded log. The registry is shared by the process, so the base fixture resets it around each
 * case. The later fixtures build on that one: JavaAnswers adds a harness and a game object that
 * receives messages posted by Java methods, and DeviceProfile adds a temporary directory for the
 * JSON profiles that set answers in bulk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/java/AndroidJava.h"
#include "engine/java/JavaRegistry.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"

namespace {

using engine::AndroidJavaClass;
using engine::AndroidJavaException;
using engine::AndroidJavaObject;
using engine::JavaCall;
using engine::JavaCallKind;
using engine::JavaKind;
using engine::JavaRegistry;
using engine::JavaValue;
using Bytes = std::vector<uint8_t>;

constexpr const char* kUser = engine::kQYRClientUserClass;
constexpr const char* kUtil = engine::kQYRClientUtilClass;
constexpr const char* kActivity = engine::kAndroidActivityClass;
// The JNI descriptor of a map's put after type erasure: two Objects in, one Object out. A call
// made with two strings therefore fits it, though the descriptor built from the arguments
// themselves would name String.
constexpr const char* kPutSignature = "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;";

// The registry is process-wide: each case starts from the default set-up and leaves it behind.
struct JavaBridge : ::testing::Test {
    void SetUp() override { JavaRegistry::Reset(); }
    // googletest runs this even when an ASSERT ended the case early, so a class that was
    // redefined, removed or cleared does not reach the next case.
    void TearDown() override { JavaRegistry::Reset(); }

    // Renders the whole call log as text in the order recorded. Comparing it with a full list
    // checks that nothing extra was logged as well as that the expected entries are there.
    static std::vector<std::string> Log() {
        std::vector<std::string> lines;
        for (const engine::JavaCallRecord& record : JavaRegistry::Calls()) lines.push_back(record.ToString());
        return lines;
    }

    // Runs the call and turns a Java exception into its message. A call that returns normally
    // gives "no exception", so a case can require the exact text or, with EXPECT_NE, only that
    // something was raised. Exceptions not derived from AndroidJavaException pass straight
    // through, which is why null handles are checked with EXPECT_THROW instead.
    template <class F>
    static std::string JavaError(F&& call) {
        try {
            call();
        } catch (const AndroidJavaException& e) {
            return e.what();
        }
        return "no exception";
    }
};

// ---- classes, objects and the log

TEST_F(JavaBridge, AnUnknownClassRaisesAJavaExceptionNamingIt) {
    EXPECT_EQ(JavaError([] { AndroidJavaClass("com.example.Missing"); }),
              "java.lang.ClassNotFoundException: com.example.Missing");
    EXPECT_EQ(JavaError([] { AndroidJavaObject("com.example.Missing"); }),
              "java.lang.ClassNotFoundException: com.example.Missing");
    // Slashed names are the same class.
    EXPECT_NO_THROW(AndroidJavaClass("com/dunmere/kelsdk/JoinPlatform/QYRClientUser"));
}

TEST_F(JavaBridge, TheMakersSingletonsAnswerNeutrallyAndEveryCallIsLogged) {
    AndroidJavaClass userClass(kUser);
    const AndroidJavaObject user = userClass.CallStatic<AndroidJavaObject>("getInstance");
    ASSERT_FALSE(user.IsNull());
    EXPECT_EQ(user.ClassName(), kUser);
    // The temporary handle returned here is destroyed at the end of the statement, yet the log
    // below has no release between the two getInstance entries. Only the explicit Dispose of the
    // class writes one.
    EXPECT_EQ(userClass.CallStatic<AndroidJavaObject>("getInstance"), user);
    userClass.Dispose();

    EXPECT_EQ(user.Call<std::string>("GetString", "GetGameId", ""), "");
    EXPECT_EQ(user.Call<int32_t>("GetInt", "level", "{}"), 0);
    EXPECT_FALSE(user.Call<bool>("GetBool", "ready", "{}"));
    user.Call("DoAction", "InstallAPK", "/data/app.apk");

    // Ids are given out at run time, so the expected lines are built from the handle. Static calls
    // are logged under the bare class name, instance calls under the class name, '#' and the id.
    const std::string id = std::to_string(user.Id());
    const std::vector<std::string> expected = {
        std::string(kUser) + ".getInstance()",
        std::string(kUser) + ".getInstance()",
        std::string("release ") + kUser,
        std::string(kUser) + "#" + id + ".GetString(\"GetGameId\", \"\")",
        std::string(kUser) + "#" + id + ".GetInt(\"level\", \"{}\")",
        std::string(kUser) + "#" + id + ".GetBool(\"ready\", \"{}\")",
        std::string(kUser) + "#" + id + ".DoAction(\"InstallAPK\", \"/data/app.apk\")",
    };
    EXPECT_EQ(Log(), expected);

    // The class handle is a temporary that is gone after this statement. The object it answered
    // stays usable without it.
    AndroidJavaObject util = AndroidJavaClass(kUtil).CallStatic<AndroidJavaObject>("getInstance");
    EXPECT_EQ(util.Call<int64_t>("getTotalMemorySize"), 0);
    EXPECT_EQ(util.Call<std::string>("GetSystemInfo", 1), "");
    EXPECT_TRUE(util.Call<Bytes>("getImage", "qy_image/icon.png").empty());
    EXPECT_EQ(util.Call<int32_t>("getBatterLevel"), 0);
}

TEST_F(JavaBridge, StaticFieldsReadWriteAndAMissingOneRaises) {
    AndroidJavaClass activityClass(kActivity);
    const AndroidJavaObject activity = activityClass.GetStatic<AndroidJavaObject>("m_instance");
    ASSERT_FALSE(activity.IsNull());
    EXPECT_EQ(activity.ClassName(), kActivity);
    EXPECT_FALSE(activity.Call<bool>("isSupportLogout"));
    EXPECT_EQ(activity.Call<std::string>("getPurchaseParams"), "");

    // Writing null does not remove the field: reading it back gives a null handle, while a name
    // that was not declared raises NoSuchFieldError.
    activityClass.SetStatic("m_instance", nullptr);
    EXPECT_TRUE(activityClass.GetStatic<AndroidJavaObject>("m_instance").IsNull());
    EXPECT_EQ(JavaError([&] { activityClass.GetStatic<int32_t>("m_other"); }),
              std::string("java.lang.NoSuchFieldError: no static field with name='m_other' in class ") + kActivity);

    // A read is logged as the field name alone and a write with " = value". The failed read of
    // m_other is in the list too, so an entry is made even when the access raises.
    const std::vector<std::string> expected = {
        std::string(kActivity) + ".m_instance",
        std::string(kActivity) + "#" + std::to_string(activity.Id()) + ".isSupportLogout()",
        std::string(kActivity) + "#" + std::to_string(activity.Id()) + ".getPurchaseParams()",
        std::string(kActivity) + ".m_instance = null",
        std::string(kActivity) + ".m_instance",
        std::string(kActivity) + ".m_other",
    };
    EXPECT_EQ(Log(), expected);
}

TEST_F(JavaBridge, InstanceFieldsAreEachObjectsOwnAndAnUndeclaredOneRaises) {
    // Field both declares the name and gives the starting value that new objects get. A later Set
    // changes one object only: a ends with mode 3 while b still reads 0.
    JavaRegistry::DefineClass("com.example.Params").Field("mode", 0).Field("title", "");
    const AndroidJavaObject a = JavaRegistry::NewObject("com.example.Params");
    const AndroidJavaObject b = JavaRegistry::NewObject("com.example.Params");
    a.Set("mode", 2);
    a.Set("mode", 3);
    EXPECT_EQ(a.Get<int32_t>("mode"), 3);
    EXPECT_EQ(b.Get<int32_t>("mode"), 0);
    EXPECT_EQ(b.Get<std::string>("title"), "");
    EXPECT_EQ(JavaError([&] { a.Set("other", 1); }),
              "java.lang.NoSuchFieldError: no field with name='other' in class com.example.Params");
    EXPECT_EQ(JavaError([&] { a.Get<int32_t>("other"); }),
              "java.lang.NoSuchFieldError: no field with name='other' in class com.example.Params");
    // A default-made handle refers to no object, so the access fails before any field is looked
    // up, and it leaves no entry in the log compared below.
    EXPECT_THROW(AndroidJavaObject().Get<int32_t>("mode"), engine::NullJavaObjectError);

    const std::string ta = "com.example.Params#" + std::to_string(a.Id());
    const std::string tb = "com.example.Params#" + std::to_string(b.Id());
    // Seven entries: the two refused accesses to "other" are logged like the rest. Making objects
    // with JavaRegistry::NewObject adds no entry, whereas constructing an AndroidJavaObject by
    // class name is logged as "new".
    const std::vector<std::string> expected = {ta + ".mode = 2", ta + ".mode = 3",  ta + ".mode", tb + ".mode",
                                               tb + ".title",    ta + ".other = 1", ta + ".other"};
    EXPECT_EQ(Log(), expected);
}

TEST_F(JavaBridge, ThePlayersWindowHasNoDisplayCutoutByDefault) {
    AndroidJavaClass player(engine::kEnginePlayerClass);
    const AndroidJavaObject activity = player.GetStatic<AndroidJavaObject>("currentActivity");
    const AndroidJavaObject window = activity.Call<AndroidJavaObject>("getWindow");
    const AndroidJavaObject insets =
        window.Call<AndroidJavaObject>("getDecorView").Call<AndroidJavaObject>("getRootWindowInsets");
    // The insets object itself must exist. A phone without a cutout is told by the null answer of
    // getDisplayCutout one step further on, not by a break earlier in the chain.
    ASSERT_FALSE(insets.IsNull());
    EXPECT_TRUE(insets.Call<AndroidJavaObject>("getDisplayCutout").IsNull());
    const AndroidJavaObject attributes = window.Call<AndroidJavaObject>("getAttributes");
    EXPECT_EQ(attributes.Get<int32_t>("layoutInDisplayCutoutMode"), 0);
    attributes.Set("layoutInDisplayCutoutMode", 2);
    // The window must hand out the same attributes on each call. With a fresh object per call the
    // 2 written just above would be lost and this would read the starting 0.
    EXPECT_EQ(window.Call<AndroidJavaObject>("getAttributes").Get<int32_t>("layoutInDisplayCutoutMode"), 2);
}

TEST_F(JavaBridge, ResultsComeBackAsTheAskedTypeAndANullAsItsNeutralValue) {
    const AndroidJavaObject other = JavaRegistry::NewObject(kUser);
    // Hands the first argument back unchanged. It is defined without a signature, so arguments of
    // any kind get through and the cases below test only how a result is turned into the type that
    // was asked for.
    auto echo = [](const JavaCall& call) { return call.Arg(0); };
    JavaRegistry::DefineClass("test.Echo").StaticMethod("echo", echo);
    AndroidJavaClass echoClass("test.Echo");

    EXPECT_EQ(echoClass.CallStatic<std::string>("echo", "text"), "text");
    EXPECT_EQ(echoClass.CallStatic<int32_t>("echo", 7), 7);
    // 2 to the power 40 does not fit 32 bits, so a path that squeezed the value through an int
    // would show here.
    EXPECT_EQ(echoClass.CallStatic<int64_t>("echo", int64_t{1} << 40), int64_t{1} << 40);
    EXPECT_EQ(echoClass.CallStatic<int64_t>("echo", 7), 7);  // an int widens to long
    EXPECT_TRUE(echoClass.CallStatic<bool>("echo", true));
    EXPECT_DOUBLE_EQ(echoClass.CallStatic<double>("echo", 0.25), 0.25);
    EXPECT_FLOAT_EQ(echoClass.CallStatic<float>("echo", 0.5f), 0.5f);
    EXPECT_EQ(echoClass.CallStatic<Bytes>("echo", Bytes{1, 2, 3}), (Bytes{1, 2, 3}));
    EXPECT_EQ(echoClass.CallStatic<AndroidJavaObject>("echo", other), other);
    // Asking for JavaValue takes the answer as it is, without conversion, so the kind the value
    // was stored with can be seen.
    EXPECT_EQ(echoClass.CallStatic<JavaValue>("echo", 5L).Kind(), JavaKind::Long);
    EXPECT_NO_THROW(echoClass.CallStatic("echo", "ignored"));

    // A Java null is accepted for each asked type and becomes that type's empty value: empty text,
    // 0, false, no bytes or a null handle. A caller that must tell null from empty has to ask for
    // JavaValue.
    EXPECT_EQ(echoClass.CallStatic<std::string>("echo", nullptr), "");
    EXPECT_EQ(echoClass.CallStatic<int32_t>("echo", nullptr), 0);
    EXPECT_FALSE(echoClass.CallStatic<bool>("echo", nullptr));
    EXPECT_TRUE(echoClass.CallStatic<Bytes>("echo", nullptr).empty());
    EXPECT_TRUE(echoClass.CallStatic<AndroidJavaObject>("echo", nullptr).IsNull());

    // Answers of another kind are a Java error, not a silent conversion.
    EXPECT_EQ(JavaError([&] { echoClass.CallStatic<int32_t>("echo", "7"); }),
              "java.lang.ClassCastException: echo answered java.lang.String where int was asked");
    // Widening an int to a long was accepted above, but the reverse is refused rather than cut to
    // 32 bits. Because echo has no declared signature, the mismatch surfaces after the call as a
    // ClassCastException and not before it as a NoSuchMethodError.
    EXPECT_EQ(JavaError([&] { echoClass.CallStatic<int32_t>("echo", int64_t{1} << 40); }),
              "java.lang.ClassCastException: echo answered long where int was asked");
    EXPECT_EQ(JavaError([&] { echoClass.CallStatic<std::string>("echo", true); }),
              "java.lang.ClassCastException: echo answered boolean where java.lang.String was asked");
}

TEST_F(JavaBridge, DeclaredSignaturesRejectWrongArgumentsAndResults) {
    const AndroidJavaObject user = AndroidJavaClass(kUser).CallStatic<AndroidJavaObject>("getInstance");
    const AndroidJavaObject util = AndroidJavaClass(kUtil).CallStatic<AndroidJavaObject>("getInstance");
    const AndroidJavaObject activity = AndroidJavaClass(kActivity).GetStatic<AndroidJavaObject>("m_instance");
    const std::string inUser = std::string(" in class ") + kUser;
    // One refused call with the full message expected. The lambdas hold the handles above by
    // reference and are run by the loop further down, while those handles are still alive.
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"unknown method", [&] { user.Call("Missing"); },
         "java.lang.NoSuchMethodError: no non-static method with name='Missing' signature='()V'" + inUser},
        {"one text short", [&] { user.Call<std::string>("GetString", "GetGameId"); },
         "java.lang.NoSuchMethodError: no non-static method with name='GetString' "
         "signature='(Ljava/lang/String;)Ljava/lang/String;'" +
             inUser},
        {"asked int of a text method", [&] { user.Call<int32_t>("GetString", "a", "b"); },
         "java.lang.NoSuchMethodError: no non-static method with name='GetString' "
         "signature='(Ljava/lang/String;Ljava/lang/String;)I'" +
             inUser},
        {"a long where an int is declared", [&] { util.Call<std::string>("GetSystemInfo", int64_t{1}); },
         "java.lang.NoSuchMethodError: no non-static method with name='GetSystemInfo' "
         "signature='(J)Ljava/lang/String;' in class " +
             std::string(kUtil)},
        {"instance method called statically", [&] { AndroidJavaClass(kUser).CallStatic("DoAction", "a", "b"); },
         "java.lang.NoSuchMethodError: no static method with name='DoAction' "
         "signature='(Ljava/lang/String;Ljava/lang/String;)V'" +
             inUser},
        {"a map of another class", [&] { activity.Call("submit", 1, "e", user); },
         "java.lang.NoSuchMethodError: no non-static method with name='submit' "
         "signature='(ILjava/lang/String;Lcom/dunmere/kelsdk/JoinPlatform/QYRClientUser;)V' in class " +
             std::string(kActivity)},
    };
    for (const Case& c : cases) EXPECT_EQ(JavaError(c.call), c.error) << c.what;

    // The declared kinds themselves go through, a Java null in place of any reference.
    EXPECT_NO_THROW(activity.Call("submit", 1, "e", AndroidJavaObject(engine::kJavaHashMapClass)));
    // Null stands in for the second text. It has no class of its own, so it is matched against the
    // declared parameter instead of being given a type.
    EXPECT_NO_THROW(activity.Call("share", "t", nullptr, "c", "u"));
    EXPECT_NO_THROW(activity.Call("pay", "1001", 9, "gem", "o1", "cp1", "ext", "param", "TWD", "s1", "r1", "url"));
    // The second argument of pay is declared as an int. The call above passes 9; here 9.99 makes
    // it a double, and it is refused instead of being rounded.
    EXPECT_NE(
        JavaError([&] { activity.Call("pay", "1001", 9.99, "gem", "o1", "cp1", "ext", "p", "TWD", "s", "r", "u"); }),
        "no exception");
}

TEST_F(JavaBridge, CallsBySignatureMustFitTheSignatureTheyName) {
    AndroidJavaObject map(engine::kJavaHashMapClass);
    // put answers the value it replaces. The key is new here, so the answer is null; the next line
    // stores "w" under the same key and gets "v" back.
    EXPECT_TRUE(map.CallBySignature<JavaValue>("put", kPutSignature, "k", "v").IsNull());
    EXPECT_EQ(map.CallBySignature<std::string>("put", kPutSignature, "k", "w"), "v");
    map.CallBySignature("put", kPutSignature, "n", "1");  // a void call discards the answer
    EXPECT_EQ(map.Call<int32_t>("size"), 2);

    // Three different failures follow. Too few arguments for a readable signature is an
    // IllegalArgumentException; a descriptor that cannot be parsed, here lacking its closing
    // parenthesis and result, is a "bad signature"; a readable one that matches no method is
    // reported like any unknown method.
    EXPECT_EQ(JavaError([&] { map.CallBySignature("put", kPutSignature, "only key"); }),
              std::string("java.lang.IllegalArgumentException: java.util.HashMap.put called as "
                          "(Ljava/lang/String;)V with signature ") +
                  kPutSignature);
    EXPECT_EQ(JavaError([&] { map.CallBySignature("put", "(Ljava/lang/Object;", "k", "v"); }),
              "java.lang.NoSuchMethodError: bad signature '(Ljava/lang/Object;' for java.util.HashMap.put");
    EXPECT_EQ(JavaError([&] { map.CallBySignature<int64_t>("size", "()J"); }),
              "java.lang.NoSuchMethodError: no non-static method with name='size' signature='()J' in class "
              "java.util.HashMap");
    // The log keeps the signature the caller named, not one worked out from the two string
    // arguments.
    EXPECT_EQ(JavaRegistry::CallsTo("put").front().signature, kPutSignature);
}

TEST_F(JavaBridge, AHashMapKeepsInsertionOrderAndReplacesInPlace) {
    AndroidJavaObject map(engine::kJavaHashMapClass);
    EXPECT_TRUE(map.Call<bool>("isEmpty"));
    // put is declared to answer an Object, so the result is asked as JavaValue. Asking text also
    // fits, as the next call shows, but a primitive type would not.
    for (const char* key : {"roleId", "roleName", "zoneId", "ext"}) map.Call<JavaValue>("put", key, key);
    EXPECT_EQ(map.Call<std::string>("put", "roleName", "Ada"), "roleName");
    EXPECT_EQ(map.Call<JavaValue>("put", "level", 12).Kind(), JavaKind::Null);

    // Java's own HashMap promises no order, but the entries here come back in order of first
    // insertion, so lists can be compared exactly. Replacing the value of roleName leaves it in
    // second place, and level, put last, is fifth.
    const std::vector<std::pair<JavaValue, JavaValue>> expected = {
        {"roleId", "roleId"}, {"roleName", "Ada"}, {"zoneId", "zoneId"}, {"ext", "ext"}, {"level", 12}};
    EXPECT_EQ(JavaRegistry::MapEntries(map), expected);
    EXPECT_EQ(map.Call<int32_t>("size"), 5);
    EXPECT_EQ(map.Call<std::string>("get", "roleName"), "Ada");
    EXPECT_EQ(map.Call<JavaValue>("get", "level"), JavaValue(12));
    // A primitive result is not what get is declared to answer.
    EXPECT_NE(JavaError([&] { map.Call<int32_t>("get", "level"); }), "no exception");
    EXPECT_EQ(map.Call<std::string>("get", "missing"), "");
    EXPECT_TRUE(map.Call<bool>("containsKey", "zoneId"));
    EXPECT_EQ(map.Call<std::string>("remove", "zoneId"), "zoneId");
    EXPECT_FALSE(map.Call<bool>("containsKey", "zoneId"));
    map.Call("clear");
    EXPECT_EQ(map.Call<int32_t>("size"), 0);

    // Each map is its own object.
    AndroidJavaObject second(engine::kJavaHashMapClass);
    // Checks that the two maps share no storage: the first was cleared above and must still have
    // size 0 after this put.
    second.Call<JavaValue>("put", "a", "b");
    EXPECT_NE(second.Id(), map.Id());
    EXPECT_EQ(map.Call<int32_t>("size"), 0);
    // Constructors are looked up like methods, under the JNI name <init> with a void result. No
    // constructor taking an int is declared for the map, so a capacity argument is refused.
    EXPECT_EQ(JavaError([] { AndroidJavaObject(engine::kJavaHashMapClass, 16); }),
              "java.lang.NoSuchMethodError: no non-static method with name='<init>' signature='(I)V' in class "
              "java.util.HashMap");
}

TEST_F(JavaBridge, AJavaExceptionReachesTheCallerAndTheCallIsStillLogged) {
    // Redefining a method on a class that already exists replaces just that method: getInstance,
    // used below, still answers. The lambda only throws, so its return type must be spelled out;
    // otherwise it would be deduced as void.
    JavaRegistry::DefineClass(kUser).Method("GetString", [](const JavaCall& call) -> JavaValue {
        throw AndroidJavaException("java.lang.IllegalStateException: no game id for " + call.Arg(0).AsString());
    });
    // A handle taken before the change reaches the new method: classes are looked up at each call.
    const AndroidJavaObject user = AndroidJavaClass(kUser).CallStatic<AndroidJavaObject>("getInstance");
    EXPECT_EQ(JavaError([&] { user.Call<std::string>("GetString", "GetGameId", ""); }),
              "java.lang.IllegalStateException: no game id for GetGameId");
    // The call is recorded although its method threw, and under the id of the object it was made
    // on.
    ASSERT_EQ(JavaRegistry::CallsTo("GetString").size(), 1u);
    EXPECT_EQ(JavaRegistry::CallsTo("GetString").front().objectId, user.Id());
}

TEST_F(JavaBridge, NullAndDisposedHandlesFailAsANullReference) {
    AndroidJavaObject none;
    EXPECT_THROW(none.Call("anything"), engine::NullJavaObjectError);
    AndroidJavaObject map(engine::kJavaHashMapClass);
    // Taken before Dispose, because afterwards the handle is null and can no longer name the
    // object in the expected log.
    const int32_t id = map.Id();
    map.Dispose();
    EXPECT_TRUE(map.IsNull());
    EXPECT_THROW(map.Call<int32_t>("size"), engine::NullJavaObjectError);
    map.Dispose();  // a second release is nothing

    AndroidJavaClass userClass(kUser);
    userClass.Dispose();
    EXPECT_THROW(userClass.CallStatic<AndroidJavaObject>("getInstance"), engine::NullJavaObjectError);
    // Three entries and no more. The calls on null and disposed handles leave nothing, and the
    // second Dispose does not add another release. A class handle is released under its name
    // without an id.
    const std::vector<std::string> expected = {"new java.util.HashMap#" + std::to_string(id) + "()",
                                               "release java.util.HashMap#" + std::to_string(id),
                                               std::string("release ") + kUser};
    EXPECT_EQ(Log(), expected);
}

TEST_F(JavaBridge, ResetBringsBackTheDefaultsAndAnEmptyLog) {
    JavaRegistry::DefineClass(kUser).Answer("GetString", "changed");
    JavaRegistry::RemoveClass(kUtil);
    EXPECT_FALSE(JavaRegistry::HasClass(kUtil));
    JavaRegistry::Reset();
    EXPECT_TRUE(JavaRegistry::HasClass(kUtil));
    EXPECT_TRUE(JavaRegistry::Calls().empty());
    const AndroidJavaObject user = AndroidJavaClass(kUser).CallStatic<AndroidJavaObject>("getInstance");
    EXPECT_EQ(user.Call<std::string>("GetString", "a", "b"), "");
    // Clear goes further than Reset: it removes the default classes too, even the hash map. The
    // fixture's TearDown puts them back for the next case.
    JavaRegistry::Clear();
    EXPECT_FALSE(JavaRegistry::HasClass(engine::kJavaHashMapClass));
}

TEST_F(JavaBridge, AnswersKeepTheDeclaredTypesAndChooseByTheFirstArgument) {
    // The table is searched by the text of the first argument and the last parameter is the answer
    // when nothing matches: "GetGameId" gives "101", "Other" gives "". Numbers match by their text
    // as well, so GetSystemInfo(2) below finds the key "2".
    JavaRegistry::DefineClass(kUser).AnswerByFirstArg("GetString", {{"GetGameId", "101"}}, "").Answer("GetInt", 7);
    JavaRegistry::DefineClass(kUtil).AnswerByFirstArg("GetSystemInfo", {{"1", "device-1"}, {"2", "Pixel"}}, "");
    // An int answer for a method declared long is held as a long.
    JavaRegistry::DefineClass(kUtil).Answer("getTotalMemorySize", 4096);
    // An answer is checked against the declared result when it is set, not when the method is
    // called. The wrong kind is a C++ std::invalid_argument, since it is a mistake in the set-up
    // and not a Java error.
    EXPECT_THROW(JavaRegistry::DefineClass(kUser).Answer("GetBool", "yes"), std::invalid_argument);

    const AndroidJavaObject user = AndroidJavaClass(kUser).CallStatic<AndroidJavaObject>("getInstance");
    const AndroidJavaObject util = AndroidJavaClass(kUtil).CallStatic<AndroidJavaObject>("getInstance");
    EXPECT_EQ(user.Call<std::string>("GetString", "GetGameId", ""), "101");
    EXPECT_EQ(user.Call<std::string>("GetString", "Other", ""), "");
    EXPECT_EQ(user.Call<int32_t>("GetInt", "x", ""), 7);
    EXPECT_FALSE(user.Call<bool>("GetBool", "x", ""));  // the rejected answer left the method as it was
    EXPECT_EQ(util.Call<std::string>("GetSystemInfo", 2), "Pixel");
    EXPECT_EQ(util.Call<JavaValue>("getTotalMemorySize").Kind(), JavaKind::Long);
    // Declared signatures still hold after an answer is set.
    EXPECT_NE(JavaError([&] { user.Call<std::string>("GetString", 1, ""); }), "no exception");
}

TEST_F(JavaBridge, CallsFromManyThreadsAreAllLogged) {
    const AndroidJavaObject user = AndroidJavaClass(kUser).CallStatic<AndroidJavaObject>("getInstance");
    JavaRegistry::ClearCalls();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The handle is shared by reference and outlives the threads because they are joined
        // below. The loop counter is copied, as its value changes while the threads run.
        threads.emplace_back([&user, t] {
            for (int i = 0; i < 100; ++i) user.Call("DoAction", "thread" + std::to_string(t), std::to_string(i));
        });
    }
    for (std::thread& thread : threads) thread.join();
    // Four threads with 100 calls each. A log that lost entries when appended to concurrently
    // would come up short of 400.
    EXPECT_EQ(JavaRegistry::CallsTo("DoAction").size(), 400u);
}

// ---- answers that come back later

class NativeReceiver : public engine::Component {
public:
    std::vector<std::string> heard;
    void OnNative(const std::string& text) { heard.push_back(text); }
};

// Adds a running engine to the Java set-up, so a message sent from a Java method has an object to
// arrive at. The harness is a member and so already exists when SetUp creates the game object.
struct JavaAnswers : JavaBridge {
    engine::testing::Harness h;
    NativeReceiver* receiver = nullptr;

    void SetUp() override {
        // Overriding SetUp hides the base version, so it has to be called here or the registry
        // would not start from its defaults.
        JavaBridge::SetUp();
        // The name given to Message is what SendMessage looks for, so "OnNative" must match the
        // text used in the cases and in the profiles. "NativeSide" below is the other half of that
        // address.
        engine::reflect::Registry::Global()
            .Class<NativeReceiver, engine::Component>("Test.NativeReceiver")
            .Message("OnNative", &NativeReceiver::OnNative);
        receiver = engine::GameObject::Create("NativeSide")->AddComponent<NativeReceiver>();
    }
};

TEST_F(JavaAnswers, AMethodPostsItsAnswerForTheNextFrame) {
    JavaRegistry::DefineClass(kUser).Method("DoAction", [](const JavaCall& call) {
        engine::SendMessage("NativeSide", "OnNative", call.Arg(0).AsString() + ":" + call.Arg(1).AsString());
        return JavaValue();
    });
    const AndroidJavaObject user = AndroidJavaClass(kUser).CallStatic<AndroidJavaObject>("getInstance");
    user.Call("DoAction", "login", "{}");
    // Nothing may arrive during the call itself: the message is held until the engine steps, so a
    // Java method cannot re-enter game code in the middle of a call.
    EXPECT_TRUE(receiver->heard.empty());
    h.Step();
    EXPECT_EQ(receiver->heard, std::vector<std::string>{"login:{}"});
}

// ---- device profiles

struct DeviceProfile : JavaAnswers {
    engine::testing::TempDir dir{"vesk-profile"};

    // Writes the text as the profile and answers its path. The stream is a temporary, so it is
    // flushed and closed before the path is returned. The file name is fixed, so a second call in
    // a case replaces the first profile.
    std::string Write(const std::string& text) const {
        const std::string path = (dir.Path() / "device_profile.json").string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

TEST_F(DeviceProfile, SetsAnswersFieldsAndMessagesOfAPhone) {
    // Shows the accepted shapes. A plain value is a fixed answer, an object chooses by the first
    // argument through "when" and falls back to "returns", and "send" posts a message instead of
    // answering. The string is raw, so the backslashes belong to the JSON and the receiver hears
    // {"code":0}.
    const std::string path = Write(R"({"classes": {
        "com.dunmere.kelsdk.JoinPlatform.QYRClientUser": {"methods": {
            "GetString": {"when": {"GetGameId": "101"}, "returns": ""},
            "AndCall": {"when": {"getIsInitSDK": "true", "getSplashShowTime": "1500"}},
            "DoAction": {"when": {"login": {"send": [
                {"object": "NativeSide", "method": "OnNative", "text": "{\"code\":0}"}]}}}}},
        "com.dunmere.kelsdk.utils.QYRClientUtil": {"methods": {
            "getTotalMemorySize": 8192, "getPhoneModel": "Pixel 7", "getImage": [137, 80, 78, 71]}},
        "com.zenz.sdk.AndroidActivity": {"methods": {"isSupportLogout": true}},
        "com.example.Extra": {"staticFields": {"VERSION": 3}}}})");
    ASSERT_TRUE(JavaRegistry::LoadDeviceProfile(path));

    // getInstance is not mentioned in the profile and still works: entries are laid over the
    // default classes and do not replace them.
    const AndroidJavaObject user = AndroidJavaClass(kUser).CallStatic<AndroidJavaObject>("getInstance");
    const AndroidJavaObject util = AndroidJavaClass(kUtil).CallStatic<AndroidJavaObject>("getInstance");
    const AndroidJavaObject activity = AndroidJavaClass(kActivity).GetStatic<AndroidJavaObject>("m_instance");
    EXPECT_EQ(user.Call<std::string>("GetString", "GetGameId", ""), "101");
    EXPECT_EQ(user.Call<std::string>("GetString", "GetOther", ""), "");
    EXPECT_EQ(user.Call<std::string>("AndCall", "getSplashShowTime", ""), "1500");
    // AndCall has no "returns", so a key outside its "when" table keeps the neutral empty text.
    EXPECT_EQ(user.Call<std::string>("AndCall", "getGameChannelId", ""), "");
    EXPECT_EQ(util.Call<int64_t>("getTotalMemorySize"), 8192);
    EXPECT_EQ(util.Call<std::string>("getPhoneModel"), "Pixel 7");
    EXPECT_EQ(util.Call<Bytes>("getImage", "qy_image/icon.png"), (Bytes{137, 80, 78, 71}));
    EXPECT_TRUE(activity.Call<bool>("isSupportLogout"));
    // A class the defaults do not know is created by its entry in the profile.
    EXPECT_EQ(AndroidJavaClass("com.example.Extra").GetStatic<int32_t>("VERSION"), 3);

    // "pay" matches no entry and sends nothing, which is why a single message is expected after
    // the step although DoAction was called twice.
    user.Call("DoAction", "pay", "{}");
    user.Call("DoAction", "login", "{}");
    EXPECT_TRUE(receiver->heard.empty());
    h.Step();
    EXPECT_EQ(receiver->heard, std::vector<std::string>{"{\"code\":0}"});
}

TEST_F(DeviceProfile, AMissingFileChangesNothingAndABadOneIsReported) {
    EXPECT_FALSE(JavaRegistry::LoadDeviceProfile((dir.Path() / "none.json").string()));
    // Having no profile is an ordinary situation, so the answer is false without an error in the
    // console. A file that exists but cannot be parsed gives false and an error.
    EXPECT_EQ(h.Console().Count(engine::LogType::Error), 0u);

    EXPECT_FALSE(JavaRegistry::LoadDeviceProfile(Write("{\"classes\": ")));
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Error, "not a JSON object"));
    // Empties the console so that the checks below can only be met by errors from the next
    // profile.
    h.Console().Clear();

    // Bad entries are named; the good ones around them still apply.
    const std::string path = Write(R"({"classes": {
        "com.dunmere.kelsdk.JoinPlatform.QYRClientUser": {"methods": {
            "GetInt": "seven", "GetString": {"returns": "ok", "extra": 1}, "GetBool": true}},
        "com.zenz.sdk.AndroidActivity": {"staticFields": {"m_instance": null}}}})");
    // False here does not mean that nothing changed: the two faulty entries are skipped and the
    // others take effect, as the checks below show.
    EXPECT_FALSE(JavaRegistry::LoadDeviceProfile(path));
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Error, "QYRClientUser.GetInt"));
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Error, "unexpected \"extra\""));
    const AndroidJavaObject user = AndroidJavaClass(kUser).CallStatic<AndroidJavaObject>("getInstance");
    EXPECT_EQ(user.Call<int32_t>("GetInt", "a", ""), 0);
    // One unexpected key rejects the whole entry, so the "ok" beside it is not used and the
    // default empty answer remains.
    EXPECT_EQ(user.Call<std::string>("GetString", "a", ""), "");
    EXPECT_TRUE(user.Call<bool>("GetBool", "a", ""));
    EXPECT_TRUE(AndroidJavaClass(kActivity).GetStatic<AndroidJavaObject>("m_instance").IsNull());
}

TEST_F(DeviceProfile, TheDemoGamesProfileLoadsCleanly) {
    // This file is engine/tests/ in the repository.
    const std::filesystem::path repo = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    const std::string path = (repo / "examples" / "demo" / "device_profile.json").string();
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_TRUE(JavaRegistry::LoadDeviceProfile(path));
    EXPECT_EQ(h.Console().Count(engine::LogType::Error), 0u);
}

}  // namespace
