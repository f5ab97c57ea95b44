/*
 * Checks the core invoker: how a call stores its callback under a fresh id, how an answer finds it
 * again, and when that entry is replaced, kept or removed. Tests make calls through the SDK's
 * static entry points, read the id that was written into the parameter, and send answers back as
 * JSON text. Static observers, where a test sets them, see calls and answers on the way. Cases
 * that count entries reset the SDK first, since its table of callbacks outlasts a single call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "publisher_sdk/TQSDK_Core/TQInvoker.h"
#include "publisher_sdk/tests/CallWorld.h"

namespace {

using tq_test::Heard;
using tq_test::Sdk;
using tq_test::Text;
using TQSDK::TQClient;
using TQSDK::TQInvoker;
using TQSDK::TQParam;

using CallModel = tq_test::CallWorld;

TEST_F(CallModel, CallsWithoutANameSendNothingButAreObservedFirst) {
    // Holds the raw pointer so that the comparison proves the observer was given the caller's own
    // object and not a copy.
    std::vector<std::pair<Text, const TQParam*>> observed;
    TQInvoker::ObserveOnInvoke = [&](const Text& api, const std::shared_ptr<TQParam>& param) {
        observed.emplace_back(api, param.get());
    };
    const auto param = Param(R"({"a":"1"})");
    EXPECT_EQ(Sdk::invoke("", param, Recorder()), std::nullopt);
    EXPECT_EQ(Sdk::invoke(std::nullopt, nullptr, Recorder()), std::nullopt);
    EXPECT_EQ(Sdk::invoke(std::nullopt), std::nullopt);

    EXPECT_TRUE(JavaInvokes().empty());
    EXPECT_EQ(Invoker().BackCount(), 0u);
    // The call stopped before an id was written, so the caller's parameter is unchanged even
    // though a callback was passed.
    EXPECT_EQ(param->toJson(), R"({"a":"1"})");
    const std::vector<std::pair<Text, const TQParam*>> expected = {
        {"", param.get()}, {std::nullopt, nullptr}, {std::nullopt, nullptr}};
    EXPECT_EQ(observed, expected);
    EXPECT_FALSE(Sdk::isSupport(""));
    EXPECT_FALSE(Sdk::isSupport(std::nullopt));
    EXPECT_FALSE(Invoker().setCallbackDefault("", "obj"));
    EXPECT_FALSE(Invoker().setCallbackDefault("m", std::nullopt));
    // An empty or absent name is turned down before Java is asked, so the false above isn't an
    // answer from the Java side.
    EXPECT_TRUE(engine::JavaRegistry::CallsTo("isSupport").empty());
}

TEST_F(CallModel, ListenerApisAndKeptCallsReplaceTheCallbacksOfTheirApi) {
    struct Call {
        const char* api;
        const char* keep;  // the parameter's "_keep_", null for none
    };
    struct Case {
        const char* name;
        std::vector<Call> calls;
        size_t entries;
    };
    // Replacing removes every stored entry of the same api, compared without regard to case, and
    // then adds the new one: two "login" entries followed by "LOGIN" with "TRUE" leave 1. In the
    // last case the apis all differ, so the 3 entries stay, although two of them are listener
    // apis.
    const std::vector<Case> cases = {
        {"setcallback apis keep one, any case",
         {{"setCallbackLogin", nullptr}, {"setCallbackLogin", nullptr}, {"SETCALLBACKlogin", nullptr}},
         1},
        {"other apis keep each", {{"login", nullptr}, {"login", nullptr}}, 2},
        {"_keep_ 1 replaces", {{"login", nullptr}, {"login", nullptr}, {"login", "1"}}, 1},
        {"_keep_ true replaces, api in any case", {{"login", nullptr}, {"login", nullptr}, {"LOGIN", "TRUE"}}, 1},
        {"_keep_ of another value does not", {{"login", nullptr}, {"login", "yes"}}, 2},
        {"only the same api", {{"login", nullptr}, {"setCallbackPay", nullptr}, {"setCallbackLogin", nullptr}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sdk::ResetForTests();
        std::shared_ptr<TQParam> last;
        for (const Call& call : c.calls) {
            last = std::make_shared<TQParam>();
            if (call.keep) last->put(TQParam::KEY_KEEP, std::string(call.keep));
            Sdk::invoke(call.api, last, Recorder());
        }
        EXPECT_EQ(Invoker().BackCount(), c.entries);
        // The newest call must be among those left; the count alone would also be right if the old
        // entry had stayed and the new one been refused.
        EXPECT_TRUE(Invoker().HasBack(IdOf(last)));
    }

    // Without a callback nothing is stored, so nothing is replaced either.
    Sdk::ResetForTests();
    const auto listener = std::make_shared<TQParam>();
    Sdk::invoke("setCallbackLogin", listener, Recorder());
    // Replacing here would silence the listener with nothing to take its place.
    Sdk::invoke("setCallbackLogin", std::make_shared<TQParam>());
    EXPECT_EQ(Invoker().BackCount(), 1u);
    EXPECT_TRUE(Invoker().HasBack(IdOf(listener)));
}

TEST_F(CallModel, TheCallbackIdIsWrittenLastInPlaceAndSent) {
    // An "_id_" set by the caller is overwritten, as answers are matched by the invoker's own id.
    // The member keeps its place at the front, and the caller's object itself is changed, which is
    // how the tests learn the id.
    const auto param = Param(R"({"_id_":"mine","a":"1"})");
    Sdk::invoke("login", param, Recorder());
    const std::string id = IdOf(param);
    EXPECT_NE(id, "mine");
    ASSERT_EQ(JavaInvokes().size(), 1u);
    EXPECT_EQ(JavaInvokes()[0], (tq_test::JavaInvoke{"login", R"({"_id_":")" + id + R"(","a":"1"})"}));
    // A call without a callback sends the parameter as it is.
    Sdk::invoke("toast", Param(R"({"content":"x"})"));
    EXPECT_EQ(JavaInvokes()[1], (tq_test::JavaInvoke{"toast", R"({"content":"x"})"}));
}

TEST_F(CallModel, AnAnswerCallsItsCallbackAndIsSpentUnlessItKeepsIt) {
    struct Case {
        const char* keep;  // the answer's "_keep_" member, JSON; null for none
        bool kept;
    };
    // An answer keeps its entry only with true, as a JSON boolean or as text in any case. "1" and
    // 1 don't keep it, although "1" in a call's own parameter does make that call replace earlier
    // ones.
    const std::vector<Case> cases = {
        {nullptr, false}, {R"("TRUE")", true}, {R"("true")", true}, {"true", true}, {R"("1")", false}, {"1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keep ? c.keep : "no _keep_");
        Sdk::ResetForTests();
        heard.clear();
        const auto param = std::make_shared<TQParam>();
        bool entryGoneBeforeCallback = false;
        Sdk::invoke("login", param, [&](int32_t code, const Text& msg, const Text& data) {
            // Looked up from inside the callback: a one-shot entry has to be gone before its
            // callback runs, not just afterwards.
            entryGoneBeforeCallback = !Invoker().HasBack(IdOf(param));
            heard.push_back({code, msg, data});
        });
        const std::string answer = R"({"_id_":")" + IdOf(param) + R"(","code":1)" +
                                   (c.keep ? std::string(R"(,"_keep_":)") + c.keep : "") + "}";
        Sdk::onCallbackDefault(answer);
        EXPECT_EQ(heard, (std::vector<Heard>{Heard{1, std::nullopt, std::nullopt}}));
        EXPECT_EQ(entryGoneBeforeCallback, !c.kept);
        EXPECT_EQ(Invoker().HasBack(IdOf(param)), c.kept);
        // The same answer again reaches a kept entry a second time, while a spent id is unknown by
        // now and is ignored.
        Sdk::onCallbackDefault(answer);
        EXPECT_EQ(heard.size(), c.kept ? 2u : 1u);
    }
}

TEST_F(CallModel, AnswersWithoutAKnownIdChangeNothing) {
    const auto param = std::make_shared<TQParam>();
    Sdk::invoke("login", param, Recorder());
    bool observed = false;
    TQInvoker::ObserveOnCallback = [&](const Text&, int32_t, const Text&, const Text&) { observed = true; };
    // Covers an answer with no id, plain text, an unknown id, a null id, an empty string, no
    // string and broken JSON. None may reach a callback or the observer, and the waiting call must
    // still be there for its real answer.
    for (const Text& answer : std::vector<Text>{R"({"code":1})", "ok", R"({"_id_":"unknown","code":1})",
                                                R"({"_id_":null,"code":1})", "", std::nullopt, "{bad"}) {
        SCOPED_TRACE(answer.value_or("none"));
        Sdk::onCallbackDefault(answer);
        EXPECT_TRUE(heard.empty());
        EXPECT_FALSE(observed);
        EXPECT_EQ(Invoker().BackCount(), 1u);
        EXPECT_TRUE(Invoker().HasBack(IdOf(param)));
    }
}

TEST_F(CallModel, AnAnswerCarriesItsCodeMessageAndDataToTheCallbackAndTheObserver) {
    std::vector<std::pair<Text, Heard>> observed;
    TQInvoker::ObserveOnCallback = [&](const Text& api, int32_t code, const Text& msg, const Text& data) {
        observed.push_back({api, Heard{code, msg, data}});
    };
    const auto first = std::make_shared<TQParam>();
    const auto second = std::make_shared<TQParam>();
    Sdk::invoke("login", first, Recorder());
    Sdk::invoke("pay", second, Recorder());

    // The code comes as the string "2" and is still read as a number, and the data object is
    // handed on as JSON text.
    Sdk::onCallbackDefault(R"({"_id_":")" + IdOf(first) +
                           R"(","code":"2","msg":"m","data":{"x":"1"},"_api_":"login"})");
    // A missing code is read as 0 and missing data as none, while an empty message stays empty and
    // isn't turned into none.
    Sdk::onCallbackDefault(R"({"_id_":")" + IdOf(second) + R"(","msg":""})");

    const std::vector<Heard> expected = {{2, "m", R"({"x":"1"})"}, {0, "", std::nullopt}};
    EXPECT_EQ(heard, expected);
    ASSERT_EQ(observed.size(), 2u);
    EXPECT_EQ(observed[0], (std::pair<Text, Heard>{"login", expected[0]}));
    // The observer's api name comes from the answer's "_api_" member and not from the stored call:
    // this answer belongs to "pay" but doesn't say so, so the observer gets none.
    EXPECT_EQ(observed[1], (std::pair<Text, Heard>{std::nullopt, expected[1]}));
}

TEST_F(CallModel, CallbackIdsAreLocalTicksAndASevenDigitDraw) {
    // The harness's clock stands still between frames: 2026-01-01 08:00 local (UTC+8).
    const std::string ticks = "639028512000000000";
    // ^\d{18}_1\d{6}$
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // 18 digits of ticks, an underscore and seven digits starting with 1 make 26 characters.
    const auto wellFormed = [&](const std::string& id) {
        return id.size() == 26 && id[18] == '_' && id[19] == '1' && std::all_of(id.begin(), id.begin() + 18, digit) &&
               std::all_of(id.begin() + 20, id.end(), digit);
    };
    std::set<std::string> draws;
    for (int i = 0; i < 200; ++i) {
        const std::string id = Invoker().CreateCallbackId();
        EXPECT_TRUE(wellFormed(id)) << id;
        EXPECT_EQ(id.substr(0, 19), ticks + "_");
        draws.insert(id);
    }
    // The clock stands still, so only the drawn part can differ. With a million possible values
    // 200 draws hardly ever repeat, and the low bound leaves room for chance.
    EXPECT_GT(draws.size(), 150u);  // one generator, not a fresh seed per id
    h->Step(0.25f);
    // A tick is 100 ns, so a step of 0.25 s adds 2,500,000 to the number above.
    EXPECT_EQ(Invoker().CreateCallbackId().substr(0, 18), "639028512002500000");
}

// A client that wants to know its invoker, as the desktop client does; and one that is not registered.
class ProbeClient : public TQClient {
public:
    std::optional<std::string> invoke(const std::string&, const std::string& jsonStr) override { return jsonStr; }
    bool isSupport(const std::string&) override { return true; }
    bool setCallbackDefault(const std::string&, const std::string&) override { return true; }
    // Not an override of anything in TQClient, so the invoker can find it only through the type's
    // registration.
    void setInvoker(TQInvoker* invoker) { told.push_back(invoker); }
    std::vector<TQInvoker*> told;
};
// Inherits a fitting setInvoker, but its own type is never registered, so the invoker must not
// call it.
class UnregisteredClient : public ProbeClient {};
class OtherSetterClient : public ProbeClient {
public:
    // Hides the inherited setter and takes a number. A call by name alone, without a look at the
    // parameter type, would show up as an entry in `told`.
    void setInvoker(int32_t) { told.push_back(nullptr); }
};

TEST_F(CallModel, TellsAClientWhoseTypeHasSetInvokerAboutItself) {
    auto& registry = engine::reflect::Registry::Global();
    registry.Class<ProbeClient, TQClient>("tq_test.ProbeClient")
        .ScriptVisible(false)
        .Method("setInvoker", &ProbeClient::setInvoker);
    registry.Class<OtherSetterClient, TQClient>("tq_test.OtherSetterClient")
        .ScriptVisible(false)
        .Method("setInvoker", &OtherSetterClient::setInvoker);

    const auto probe = std::make_shared<ProbeClient>();
    const TQInvoker invoker(probe);
    // The constructor tells the client exactly once. The cast is needed only because `told` holds
    // non-const pointers while the invoker here is const.
    EXPECT_EQ(probe->told, std::vector<TQInvoker*>{const_cast<TQInvoker*>(&invoker)});

    for (const std::shared_ptr<ProbeClient>& client :
         {std::shared_ptr<ProbeClient>(std::make_shared<UnregisteredClient>()),
          std::shared_ptr<ProbeClient>(std::make_shared<OtherSetterClient>())}) {
        const TQInvoker other(client);
        EXPECT_TRUE(client->told.empty());
    }

    // Without a client every call gives none or false.
    TQInvoker none(nullptr);
    EXPECT_EQ(none.invoke("login", nullptr, Recorder()), std::nullopt);
    EXPECT_FALSE(none.isSupport("login"));
    EXPECT_FALSE(none.setCallbackDefault("m", "o"));
}

}  // namespace
