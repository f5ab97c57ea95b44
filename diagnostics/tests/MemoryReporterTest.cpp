#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "boot/Util/SystemConfig.h"
#include "diagnostics/Memory/MemoryReporter.h"
#include "engine/assets/Profiler.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/testing/HttpServer.h"
#include "foundation/Comlib/GLog.h"
#include "resources/Loader/ResPool.h"

namespace {

using json = nlohmann::ordered_json;
using ::testing::ElementsAre;

constexpr const char* kProfileKey = "ProfKeySixteen!!";

// A small screen keeps the screenshots small.
engine::testing::HarnessOptions SmallScreen() {
    engine::testing::HarnessOptions options;
    options.facts.screenWidth = 64;
    options.facts.screenHeight = 32;
    return options;
}

// A reporter on the entry object posting to a loopback server: records to "/profile", pictures to "/pic".
class Reporter : public ::testing::Test {
protected:
    void SetUp() override {
        MemoryReporter::TurnOff();
        MemoryReporter::setSendPicOpen(false);
        MemoryReporter::ResetHeaders();
        Qy::SystemConfig::Init(json{
            {"DebugMode", "true"},
            {"AppVersion", "3"},
            {"ResVersion", "7"},
            {"PatchVersion", "0"},
            {"ChatMuteTime", "30"},
            {MemoryReporter::kAppKeySetting,
             kProfileKey}}.dump());
        server.Handle("POST", "/profile", [](const engine::testing::HttpRequestRecord&) { return Reply("ok"); });
        server.Handle("POST", "/pic", [this](const engine::testing::HttpRequestRecord&) { return Reply(PicReply()); });
        reporter = engine::GameObject::Create("Main")->AddComponent<MemoryReporter>();
        reporter->url = server.Url("/profile");
        reporter->pic_url = server.Url("/pic");
    }

    static engine::testing::HttpReply Reply(std::string body) {
        engine::testing::HttpReply reply;
        reply.body = std::move(body);
        return reply;
    }

    void TearDown() override {
        MemoryReporter::TurnOff();
        MemoryReporter::setSendPicOpen(false);
        MemoryReporter::ResetHeaders();
    }

    std::vector<engine::testing::HttpRequestRecord> Posts(const std::string& path) const {
        std::vector<engine::testing::HttpRequestRecord> posts;
        for (auto& record : server.Log()) {
            if (record.path == path) posts.push_back(std::move(record));
        }
        return posts;
    }
    // Steps half seconds up to `seconds` of real time since start.
    void RunTo(float seconds) {
        while (engine::Time::RealtimeSinceStartup() + 0.25f < seconds) h.Step(0.5f);
    }
    bool WaitForRecords(size_t count) {
        return h.PumpUntil([&] { return Posts("/profile").size() >= count; });
    }
    json LastRecord() const { return json::parse(Posts("/profile").back().body); }

    // The screenshot reply, read on the server's thread.
    void SetPicReply(std::string reply) {
        std::lock_guard lock(mutex);
        picReply = std::move(reply);
    }
    std::string PicReply() {
        std::lock_guard lock(mutex);
        return picReply;
    }

    std::mutex mutex;
    std::string picReply = R"({"TFS_FILE_NAME":"abc"})";
    engine::testing::HttpServer server;  // first: outlives the engine
    engine::testing::Harness h{SmallScreen()};
    MemoryReporter* reporter = nullptr;
};

TEST_F(Reporter, StaysOffUntilTurnedOnAndStopsWhenTurnedOff) {
    RunTo(12);
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_EQ(reporter->fps, 0) << "no frames are counted while off";

    MemoryReporter::TurnOn();
    EXPECT_TRUE(MemoryReporter::enabled && MemoryReporter::open);
    h.Step(0.5f);
    ASSERT_TRUE(WaitForRecords(1));
    MemoryReporter::TurnOff();
    EXPECT_FALSE(MemoryReporter::enabled || MemoryReporter::open);
    RunTo(30);
    h.PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(Posts("/profile").size(), 1u);
}

TEST_F(Reporter, FirstRecordAtTenSecondsThenEveryFive) {
    MemoryReporter::TurnOn();
    RunTo(9.5f);
    EXPECT_EQ(server.RequestCount(), 0u);
    RunTo(10);
    ASSERT_TRUE(WaitForRecords(1));
    RunTo(14.5f);
    EXPECT_EQ(Posts("/profile").size(), 1u);
    RunTo(15);
    ASSERT_TRUE(WaitForRecords(2));
    RunTo(20);
    ASSERT_TRUE(WaitForRecords(3));
    EXPECT_EQ(Posts("/pic").size(), 0u) << "no picture unless asked for";
    // Each period runs from the late step before the last count, so half-second frames count one
    // frame a second.
    EXPECT_EQ(LastRecord()["logs"][0]["fps"], 1);
}

TEST_F(Reporter, DocumentHoldsTheProfileHeadersAndTheRecordKeysInOrder) {
    engine::Profiler::SetFigure(engine::ProfilerFigure::TotalReserved, 2.5 * 1048576);
    engine::Profiler::SetFigure(engine::ProfilerFigure::TotalAllocated, 3.5 * 1048576);
    ASSERT_EQ(Qy::Loader::ResPool::GetAssetVoCount(), 0);
    MemoryReporter::TurnOn();
    RunTo(10);
    ASSERT_TRUE(WaitForRecords(1));
    const auto post = Posts("/profile").front();
    EXPECT_EQ(post.Header("Content-Type"), "application/x-www-form-urlencoded");
    const json doc = json::parse(post.body);
    EXPECT_EQ(doc["headers"].dump(),
              json({{"app_id", 10019}, {"log_type", "log_client_profile"}, {"app_key", kProfileKey}}).dump())
        << "no \"v\"";
    ASSERT_EQ(doc["logs"].size(), 1u);
    const json& record = doc["logs"][0];
    std::vector<std::string> keys;
    for (const auto& [key, value] : record.items()) keys.push_back(key);
    EXPECT_THAT(keys, ElementsAre("app_id", "device_name", "system_mem", "system_cpu", "graphics_divice",
                                  "graphics_mem", "package_name", "login_id", "mtime", "fps", "total_mem", "used_mem",
                                  "managed_heap_mem", "managed_used_mem", "lua_mem", "texture", "mesh", "animation",
                                  "audio", "font", "text_asset", "shader", "ab", "ext"));
    EXPECT_EQ(record["app_id"], 30);
    EXPECT_EQ(record["system_mem"], 8192);
    EXPECT_EQ(record["graphics_divice"], "Vesk Headless GPU");
    EXPECT_EQ(record["login_id"], reporter->loginId);
    EXPECT_EQ(record["mtime"], 1'767'225'600 + 10);
    EXPECT_EQ(record["total_mem"], 2) << "2.5 MB rounds to even";
    EXPECT_EQ(record["used_mem"], 4) << "3.5 MB rounds to even";
    EXPECT_TRUE(record["lua_mem"].is_number_float());
    EXPECT_EQ(record["lua_mem"], 0.0) << "no scripts define the Lua figure";
    EXPECT_EQ(record["ab"], json::array({"empty"}));
    EXPECT_EQ(record["ext"].dump(), json({{"product_name", "vesk"},
                                          {"device_model", "Vesk Headless Phone"},
                                          {"pic", ""},
                                          {"version", "3.7"},
                                          {"account_name", Qy::SystemConfig::Account()}})
                                        .dump());

    // The start lines: the login id, then the switch as it stood.
    EXPECT_THAT(reporter->loginId, ::testing::MatchesRegex("1767225600_[0-9]+"));
    const int32_t suffix = std::stoi(reporter->loginId.substr(reporter->loginId.find('_') + 1));
    EXPECT_TRUE(suffix >= 1 && suffix <= 99);
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Log, reporter->loginId));
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Log, "MemoryReporter:True")) << "on before the start";
    for (const auto& entry : h.Console().Entries()) EXPECT_EQ(entry.message.find(kProfileKey), std::string::npos);
    engine::Profiler::SetFigure(engine::ProfilerFigure::TotalReserved, std::nullopt);
    engine::Profiler::SetFigure(engine::ProfilerFigure::TotalAllocated, std::nullopt);
}

TEST_F(Reporter, ScreenshotReplyNamesThePictureOfTheRecord) {
    struct Case {
        const char* reply;
        const char* pic;
    };
    const Case cases[] = {
        {R"({"TFS_FILE_NAME":"abc"})", "abc"},
        {"{ \"TFS_FILE_NAME\" :\r\n \"abc\" }\n", "abc"},  // taken after line breaks and blanks go
        {R"({"name":"abc"})", ""},
        {R"({"TFS_FILE_NAME":"abc")", ""},  // no "}": nothing to cut, the record still goes
    };
    MemoryReporter::TurnOn();
    MemoryReporter::setSendPicOpen(true);
    float due = 10;
    size_t records = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        SetPicReply(c.reply);
        RunTo(due);
        ASSERT_TRUE(WaitForRecords(++records));
        EXPECT_EQ(LastRecord()["logs"][0]["ext"]["pic"], c.pic);
        due += 5;
    }
    const auto pics = Posts("/pic");
    ASSERT_EQ(pics.size(), 4u);
    EXPECT_EQ(pics[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    ASSERT_GE(pics[0].body.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(pics[0].body[0]), 0xFF) << "raw JPEG bytes";
    EXPECT_EQ(static_cast<unsigned char>(pics[0].body[1]), 0xD8);
}

TEST_F(Reporter, EmptyAddressesFailAtOnceAndAreNotRetried) {
    reporter->url.clear();
    reporter->pic_url.clear();
    MemoryReporter::TurnOn();
    MemoryReporter::setSendPicOpen(true);
    RunTo(10);
    auto failures = [this] {
        int32_t n = 0;
        for (const auto& entry : h.Console().Entries()) {
            n += entry.type == engine::LogType::Warning && entry.message.rfind("MemoryReporter upload failed", 0) == 0;
        }
        return n;
    };
    // The picture's failure, then the record's.
    ASSERT_TRUE(h.PumpUntil([&] { return failures() == 2; }));
    RunTo(14.5f);
    EXPECT_EQ(failures(), 2);
    EXPECT_EQ(server.RequestCount(), 0u);
    for (const auto& entry : h.Console().Entries()) EXPECT_EQ(entry.message.find(kProfileKey), std::string::npos);
}

TEST(ReporterPicId, CutsBetweenTheFirstColonAndTheBrace) {
    EXPECT_EQ(MemoryReporter::PicIdOf(R"({"TFS_FILE_NAME":"abc"})"), "abc");
    EXPECT_EQ(MemoryReporter::PicIdOf(R"({"TFS_FILE_NAME"})"), "") << "no colon";
    EXPECT_EQ(MemoryReporter::PicIdOf(R"({"TFS_FILE_NAME":)"), "") << "no brace after it";
    EXPECT_EQ(MemoryReporter::PicIdOf(R"(}"TFS_FILE_NAME":")"), "") << "a brace only before it";
    EXPECT_EQ(MemoryReporter::PicIdOf(R"({"TFS_FILE_NAME":})"), "") << "too short to hold a name";
}

}  // namespace
