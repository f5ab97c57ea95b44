#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/testing/Harness.h"
#include "foundation/Util/LogRedact.h"

namespace {

using Qy::LogRedact;

TEST(LogRedactTest, AnAddressKeepsItsPathAndTheQueryKeysOnly) {
    struct Case {
        std::string_view url, shape;
    };
    const std::vector<Case> cases = {
        {"http://host/client_api/login?account=bob&sign=0a1b", "http://host/client_api/login?account&sign"},
        {"https://user:pass@host:8080/p/q?a=1&b=2#part", "https://host:8080/p/q?a&b"},
        {"http://h/p?&time=17&md5=ff", "http://h/p?time&md5"},
        {"http://h/p?flag&k=v=w&&=orphan", "http://h/p?flag&k"},
        {"http://h/p?", "http://h/p"},
        {"http://h/p", "http://h/p"},
        {"http://h?x=1", "http://h?x"},
        {"http://h/a@b?x=1", "http://h/a@b?x"},
        {"/relative/path?token=t", "/relative/path?token"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LogRedact::UrlShape(c.url), c.shape) << c.url;
}

TEST(LogRedactTest, SecretsAreMaskedWholeWhereverTheyAppear) {
    LogRedact::AddSecret("");
    LogRedact::AddSecret("Redact-Key-0001");
    LogRedact::AddSecret("Redact-Key-0001-Longer");
    LogRedact::AddSecret("Redact-Key-0001");
    EXPECT_TRUE(LogRedact::HasSecrets());
    EXPECT_EQ(LogRedact::MaskSecrets("a=Redact-Key-0001&b=Redact-Key-0001-Longer;Redact-Key-0001"), "a=***&b=***;***");
    std::string out = "untouched";
    EXPECT_FALSE(LogRedact::MaskSecretsInto("nothing secret here", out));
    EXPECT_EQ(out, "untouched");
    EXPECT_EQ(LogRedact::MaskSecrets("nothing secret here"), "nothing secret here");
}

TEST(LogRedactTest, JsonKeepsOnlyTheValuesOfSafeKeys) {
    constexpr std::string_view kSafe[] = {"code", "userId", "list"};
    EXPECT_EQ(LogRedact::JsonAllowing(
                  R"({"code":0,"session_key":"abc123","result":{"userId":"u-1","token":"t","n":null,"ids":[1,"x"]},)"
                  R"("list":[{"code":2,"pin":7},3],"nested":{"deep":{"code":1}}})",
                  kSafe),
              R"({"code":0,"session_key":"***","result":{"userId":"u-1","token":"***","n":"***","ids":["***","***"]},)"
              R"("list":[{"code":2,"pin":"***"},3],"nested":{"deep":{"code":1}}})");
    EXPECT_EQ(LogRedact::JsonAllowing(R"([{"code":5,"secret":"s"}])", kSafe), R"([{"code":5,"secret":"***"}])");
    // What is not a JSON object or array shows its size alone.
    for (const std::string_view text : {"raw-token-text", R"("a string")", "42", "{broken"}) {
        EXPECT_EQ(LogRedact::JsonAllowing(text, kSafe), "<" + std::to_string(text.size()) + " bytes>") << text;
    }
    // A secret setting's value is masked even under a safe key.
    LogRedact::AddSecret("Redact-Key-0002");
    EXPECT_EQ(LogRedact::JsonAllowing(R"({"code":"Redact-Key-0002"})", kSafe), R"({"code":"***"})");
}

TEST(LogRedactTest, OnlyADevelopmentBuildShowsWholeAddressesAndBodies) {
    LogRedact::AddSecret("Redact-Key-0003");
    const std::string url = "http://h/p?account=acc-1&key=Redact-Key-0003";
    const std::string body = R"({"login":"L-77","appKey":"Redact-Key-0003"})";
    EXPECT_FALSE(LogRedact::Verbose()) << "no engine: a release build";
    for (const bool development : {false, true}) {
        engine::testing::HarnessOptions options;
        options.facts.isDevelopmentBuild = development;
        engine::testing::Harness h(options);
        EXPECT_EQ(LogRedact::Verbose(), development);
        if (development) {
            EXPECT_EQ(LogRedact::Url(url), "http://h/p?account=acc-1&key=***");
            EXPECT_EQ(LogRedact::Reply(200, body), "status:200 size:" + std::to_string(body.size()) + " bytes\n" +
                                                       R"({"login":"L-77","appKey":"***"})");
        } else {
            EXPECT_EQ(LogRedact::Url(url), "http://h/p?account&key");
            EXPECT_EQ(LogRedact::Reply(404, body), "status:404 size:" + std::to_string(body.size()) + " bytes");
        }
    }
}

}  // namespace
