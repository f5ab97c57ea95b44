/*
 * Checks what the debug console sends and when: the signed forms and JSON records, the switches
 * that let a post out, the picture upload and the screenshot that feeds it. Each test runs in the
 * ConsoleWorld fixture against a loopback server, so it can compare the logged requests with text
 * built here or by the console's own builders. The fixture's wall clock stands still, which is
 * what lets stamps, signatures and whole bodies be compared exactly. The helpers at the top undo
 * the form encoding and work out the expected signature separately from the console.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "boot/Util/SystemConfig.h"
#include "diagnostics/DebugConsole/DebugConsole.h"
#include "diagnostics/DebugConsole/DebugScreenShot.h"
#include "diagnostics/Debugger/DiagnosticsTypes.h"
#include "diagnostics/tests/ConsoleWorld.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/render/ScreenImage.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Util/Md5Util.h"
#include "ui/Base/UiScriptTypes.h"
#include "ui/Core/CButton.h"

namespace {

using Assets::Script::Module::DebugConsole::DebugScreenShot;
using consoletest::ConsoleWorld;
using consoletest::DebugConsole;
using consoletest::json;
using consoletest::kSignKey;
using consoletest::kStamp;
using engine::Color32;
using engine::LogType;
using engine::testing::HttpReply;
using engine::testing::HttpRequestRecord;
using Pairs = DebugConsole::FormPairs;
using Strings = std::vector<std::string>;

// Stands between message and stack in a record's detail; the posts test expects it even when no
// stack follows.
const std::string kSeparator = "<color=#ff0000ff>\n==============↑↑信息↑↑======↓↓堆栈↓↓==============\n</color>";

// Turns %26 into & and copies everything else, including a plus sign, which is not read as a
// blank. A percent sign with fewer than two characters after it is copied as it is.
std::string PercentDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            // Steps over the two hex digits; the loop's own increment passes the percent sign.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The fields of a form body, unescaped, in their order.
Pairs Fields(const std::string& body) {
    Pairs fields;
    size_t start = 0;
    // The limit is inclusive, so an empty body gives one empty pair and a trailing & adds another;
    // the field counts in the tests would show either.
    while (start <= body.size()) {
        const size_t amp = body.find('&', start);
        const std::string piece = body.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        // Splitting comes before unescaping, so an escaped & or = inside a value does not divide
        // it. In a piece without = the whole text becomes both name and value, because npos + 1 is
        // 0.
        const size_t eq = piece.find('=');
        fields.emplace_back(PercentDecode(piece.substr(0, eq)), PercentDecode(piece.substr(eq + 1)));
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    return fields;
}

// pairsText carries its own leading #: for a=1 and b=2 it is #a|1#b|2, with values unescaped, and
// it follows the key and the time stamp directly.
std::string Sign(const std::string& pairsText) {
    return Qy::Md5Util::CreateMd5(std::string("Router:CLIENT_API:") + kSignKey + "#" + kStamp + pairsText);
}

// json here is ordered_json, which keeps keys as they were parsed, so comparing this list also
// checks their order in the text.
Strings KeysOf(const json& object) {
    Strings keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

// The record inside a signed form.
json LogData(const std::string& form) { return json::parse(Fields(form).at(0).second); }

// ---- records and forms

using Forms = ConsoleWorld;

// The second call gives b before a, so a builder that sorted its pairs would pass the first check
// and fail this one.
TEST_F(Forms, PairsGoInListOrderAndAreSignedInThatOrder) {
    EXPECT_EQ(DebugConsole::FormatListParamToStr({{"a", "1"}, {"b", "2"}}),
              std::string("a=1&b=2&time=") + kStamp + "&md5=" + Sign("#a|1#b|2"));
    EXPECT_EQ(DebugConsole::FormatListParamToStr({{"b", "2"}, {"a", "1"}}),
              std::string("b=2&a=1&time=") + kStamp + "&md5=" + Sign("#b|2#a|1"));
}

TEST_F(Forms, ValuesAreEscapedInTheBodyAndRawInTheSignText) {
    // The value holds the characters that would break a form if left raw: & and = divide fields, %
    // starts an escape, and + can be read as a blank. The blank itself must come out as %20.
    const std::string form = DebugConsole::FormatListParamToStr({{"k", "x&y z=%+"}});
    EXPECT_EQ(form, std::string("k=x%26y%20z%3D%25%2B&time=") + kStamp + "&md5=" + Sign("#k|x&y z=%+"));
    EXPECT_EQ(Fields(form).at(0).second, "x&y z=%+");
}

TEST_F(Forms, TheErrorRecordInItsKeyOrderWithATwoHundredFiftyUnitSummary) {
    const std::string form = console->CreateJsonErrorRts(3, "title", "detail & more");
    const Pairs fields = Fields(form);
    // The count is asserted first because the lines below index the fields directly.
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[1], (std::pair<std::string, std::string>{"log_type", "client_log"}));
    EXPECT_EQ(fields[2].first, "time");
    EXPECT_EQ(fields[3].first, "md5");
    const json record = json::parse(fields[0].second);
    EXPECT_EQ(KeysOf(record), (Strings{"detail", "level", "mtime", "role_id", "summary"}));
    EXPECT_EQ(record["detail"], "detail & more");
    EXPECT_EQ(record["level"], 3);
    // Local time at UTC+8 with no zero padding, whereas the form's time field is the UTC stamp in
    // seconds.
    EXPECT_EQ(record["mtime"], "2026-1-1-9-5-7");
    EXPECT_EQ(record["role_id"], 100);

    struct Case {
        const char* what;
        std::string title, summary;
    };
    std::string emoji;
    // 200 of these make 400 units, well past the limit of 250, so the cut falls inside the run.
    for (int i = 0; i < 200; ++i) emoji += "😀";  // two UTF-16 units each
    // x takes one unit and 124 pairs take 248, which makes 249. The next pair would fill units 250
    // and 251 and be split by the limit, so it is dropped and the summary ends one unit short.
    std::string cutEmoji = "x";
    for (int i = 0; i < 124; ++i) cutEmoji += "😀";
    const Case cases[] = {
        {"300 characters", std::string(300, 'a'), std::string(250, 'a')},
        {"12 characters", "twelve chars", "twelve chars"},
        {"a pair across the cut is left out whole", "x" + emoji, cutEmoji},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LogData(console->CreateJsonErrorRts(1, c.title, ""))["summary"], c.summary);
    }
    // The byte 0xFF cannot occur in UTF-8, and the json library's dump throws on such text by
    // default. The expected bytes are U+FFFD, the replacement character.
    EXPECT_EQ(LogData(console->CreateJsonErrorRts(1, "bad \xff byte", ""))["summary"], "bad \xEF\xBF\xBD byte")
        << "a line that is not UTF-8 still makes a record";
}

TEST_F(Forms, ThePictureNameFormAndTheFileRecordInTheirKeyOrders) {
    const Pairs fields = Fields(console->CreateJsonPicNameRts("pic-1"));
    EXPECT_EQ(fields.at(0).second, R"({"file_id":"pic-1","role_id":100})");
    EXPECT_EQ(fields.at(1).second, "client_file");

    // Compared as dumped text, which pins key order and value types together: agent_id is a string
    // while server_id is a number.
    const json saved = console->CreateJsonSave("pic-1");
    EXPECT_EQ(saved.dump(), std::string(R"({"headers":{"app_id":)") + std::to_string(Qy::SystemConfig::APP_ID) +
                                R"(,"log_type":"log_client_file","app_key":"AppSecret16Chars","v":"v1"},)" +
                                R"("logs":[{"role_id":100,"file_id":"pic-1","mtime":")" + kStamp +
                                R"(","agent_id":"5","server_id":1,"dt":"2026-1-1"}]})");
}

// ---- posts

struct Posts : ConsoleWorld {
    void SetUp() override {
        // The base goes first, since it builds the engine, settings and console; the handler then
        // makes /log answer with success.
        ConsoleWorld::SetUp();
        server.Handle("POST", "/log", [](const HttpRequestRecord&) { return HttpReply{200, {}, "ok"}; });
    }

    // The settings again with other addresses.
    void SetAddresses(const std::string& logUrl, const std::string& picUrl) {
        // Starts from the fixture's settings so that only the two addresses differ. The console is
        // already initialised by then, so the tests using this rely on it looking the addresses up
        // when it posts.
        json cfg = Syscfg();
        cfg[DebugConsole::kLogUrlSetting] = logUrl;
        cfg[DebugConsole::kPicUrlSetting] = picUrl;
        Qy::SystemConfig::Init(cfg.dump());
    }

    // Picture uploads reach the same server, so the log is narrowed by path to count form posts
    // alone.
    std::vector<HttpRequestRecord> LogPosts() const {
        std::vector<HttpRequestRecord> posts;
        for (const HttpRequestRecord& r : server.Log()) {
            if (r.path == "/log") posts.push_back(r);
        }
        return posts;
    }
};

TEST_F(Posts, NothingGoesOutUnlessTheInfoUploadTagAndASwitchAllowIt) {
    struct Case {
        bool infoUpLoadTag, upLoadSwitch, picUse;
        size_t posts;
    };
    // A post goes out when infoUpLoadTag is set together with either upLoadSwitch or picUse; the
    // rows with the tag off show that neither is enough without it.
    const Case cases[] = {
        {false, false, false, 0}, {false, true, true, 0}, {false, false, true, 0},
        {true, false, false, 0},  {true, false, true, 1}, {true, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.infoUpLoadTag) + std::to_string(c.upLoadSwitch) + std::to_string(c.picUse));
        // Cleared for each row, so that the count below belongs to that row alone.
        server.ClearLog();
        console->infoUpLoadTag = c.infoUpLoadTag;
        console->upLoadSwitch = c.upLoadSwitch;
        console->PostErrorLog("a=1", c.picUse);
        // No frame is stepped between the call and this check, so the request has to reach the
        // server before PostErrorLog returns.
        EXPECT_EQ(server.RequestCount(), c.posts);
    }
    // The same rule by the ordinary route: a logged error, not a direct call, with the switch on
    // and the tag off.
    console->infoUpLoadTag = false;
    console->upLoadSwitch = true;
    server.ClearLog();
    engine::Console::Error("not posted");
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(Posts, WithBothSwitchesEachKeptMessagePostsOneFormAtItsLevel) {
    console->infoUpLoadTag = true;
    console->upLoadSwitch = true;
    engine::Console::Error("boom");
    const std::vector<HttpRequestRecord> first = LogPosts();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].method, "POST");
    EXPECT_EQ(first[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(first[0].Header("Content-Length"), std::to_string(first[0].body.size()));
    // The summary has the clock in front, unpadded, while the detail starts with the bare message.
    // Building the form again gives the same text only because the clock does not move.
    EXPECT_EQ(first[0].body, console->CreateJsonErrorRts(2, "9:5:7 boom", "boom" + kSeparator));

    engine::Console::Log("info");
    engine::Console::Warning("warned");
    // The filtered warning adds no level to the list below, so five messages in all, counting the
    // error above, make four posts.
    engine::Console::Warning("hb--- filtered");
    engine::Console::Write(LogType::Exception, "thrown");
    std::vector<int> levels;
    for (const HttpRequestRecord& r : LogPosts()) levels.push_back(LogData(r.body)["level"]);
    // In order: error 2, log 1, warning 3, exception 2. Errors and exceptions share a level.
    EXPECT_EQ(levels, (std::vector<int>{2, 1, 3, 2}));
}

TEST_F(Posts, AFailedPostIsTriedOnceAndItsWarningKeptButNeverPosted) {
    console->infoUpLoadTag = true;
    console->upLoadSwitch = true;
    // The connection is dropped and no status is sent back, yet the server still logs the request,
    // which is how the attempts are counted.
    engine::testing::HttpFault drop;
    drop.dropConnection = true;
    server.SetFault("/log", drop);

    engine::Console::Error("first");
    // Lets time pass so that a delayed retry would show up as a second post.
    h.Step(0.5f, 4);
    EXPECT_EQ(LogPosts().size(), 1u);
    // With both switches on a warning is normally posted, as the test before shows. This one must
    // only be kept, or each failure would cause another post that fails in turn.
    EXPECT_EQ(Kept("DebugConsole post failed").size(), 1u);

    engine::Console::Error("second");
    EXPECT_EQ(LogPosts().size(), 2u) << "each message is still tried once";
    EXPECT_EQ(Kept("DebugConsole post failed").size(), 2u);
}

TEST_F(Posts, EmptyAddressesPostNothingAndLogNothing) {
    SetAddresses("", "");
    console->infoUpLoadTag = true;
    console->upLoadSwitch = true;
    // Taken after the setup's own messages, so that the comparison at the end sees only what these
    // three calls add.
    const size_t kept = console->msgList.size();
    console->PostErrorLog("a=1", true);
    console->PostPicName("{}");
    EXPECT_FALSE(console->PicturePostProcess({1, 2, 3}));
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_EQ(console->msgList.size(), kept);
}

// Replies are laid out as head, name and tail, and the name is what remains between 24 characters
// in front and 4 behind. The tail's line break is one of the 4.
struct PicturePosts : Posts {
    static constexpr const char* kHead = R"({"code":0,"data":{"id":")";  // 24 characters
    static constexpr const char* kTail = R"("}}
)";                                                                      // 4 characters
    // Holds a zero byte, so a body handled as a C string would arrive cut short and fail the
    // comparison.
    std::vector<uint8_t> picture = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10};

    void Reply(int status, std::string body) {
        // The handler runs after Reply has returned, so status and body are captured by copy. A
        // later call has to replace the handler, which the case table relies on.
        server.Handle("POST", "/pic/v1/tfs", [status, body](const HttpRequestRecord&) {
            return HttpReply{status, {}, body};
        });
    }
};

TEST_F(PicturePosts, AStoredPictureIsNamedRecordedAndAnnounced) {
    // The console cuts the name by position, so a head or tail edited to another length would fail
    // here first and not as a puzzling wrong name.
    ASSERT_EQ(std::string(kHead).size(), 24u);
    ASSERT_EQ(std::string(kTail).size(), 4u);
    // 24 + 6 + 4 makes a reply of 34 characters, from which the 6 in the middle are the name.
    Reply(200, std::string(kHead) + "T1a2b3" + kTail);

    EXPECT_TRUE(console->PicturePostProcess(picture));

    EXPECT_EQ(console->picReturnName, "T1a2b3");
    const std::vector<HttpRequestRecord> log = server.Log();
    // The order matters: the picture has to be stored before its name is known, and only then can
    // the file record and the announcement carry it.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].path, "/pic/v1/tfs");
    EXPECT_EQ(log[0].query, "suffix=.jpg&simple_name=0");
    EXPECT_EQ(log[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(log[0].body, std::string(picture.begin(), picture.end()));
    EXPECT_EQ(log[1].path, "/log");
    EXPECT_EQ(log[1].body, console->CreateJsonSave("T1a2b3").dump());
    EXPECT_EQ(log[2].path, "/log");
    EXPECT_EQ(log[2].body, console->CreateJsonPicNameRts("T1a2b3"));
    EXPECT_FALSE(console->infoUpLoadTag) << "the tag is back as it was";
    // The link is the picture address plus the name, without the query used for the upload, and
    // the message is kept once.
    EXPECT_EQ(
        Kept("图片已上传  质量：20  链接：" + server.Url("/pic") + "/v1/tfs/T1a2b3  可在控制台修改截屏图片质量1-100")
            .size(),
        1u);

    // Run again with the tag already on: code that simply switched it off at the end would pass
    // the check above and fail here.
    console->infoUpLoadTag = true;
    EXPECT_TRUE(console->PicturePostProcess(picture));
    EXPECT_TRUE(console->infoUpLoadTag);
}

TEST_F(PicturePosts, AnotherStatusOrAShortReplyIsAWarningAndNothingMore) {
    struct Case {
        const char* what;
        int status;
        std::string body;
    };
    // The first body is well formed, so only its status can reject it. The second has status 200
    // but 27 characters, one fewer than the 28 that head and tail take by themselves.
    const Case cases[] = {
        {"status 500", 500, std::string(kHead) + "T1a2b3" + kTail},
        {"27 characters", 200, std::string(27, 'r')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.ClearLog();
        // The previous case's warning has to go, or the count of one below would fail.
        console->msgList.clear();
        Reply(c.status, c.body);
        EXPECT_FALSE(console->PicturePostProcess(picture));
        // One request is the picture itself; neither the file record nor the announcement may
        // follow a rejected upload.
        EXPECT_EQ(server.RequestCount(), 1u);
        EXPECT_EQ(Kept("DebugConsole picture post failed").size(), 1u);
        EXPECT_TRUE(Kept("图片已上传").empty());
    }
    EXPECT_TRUE(console->picReturnName.empty());
}

// ---- screenshot

using Screenshot = ConsoleWorld;

TEST_F(Screenshot, APaintedScreenComesBackAsAJpegOfItsSizeAndColour) {
    engine::ScreenImage::Current().Fill({200, 40, 90, 255});
    engine::Texture2D decoded(0, 0);
    ASSERT_TRUE(decoded.LoadImage(DebugScreenShot::CaptureScreen(console->picQuaValue)));
    EXPECT_EQ(decoded.Width(), 64);
    EXPECT_EQ(decoded.Height(), 32);
    // Two opposite corners and a point inside, so an image that is cropped or only partly filled
    // is noticed.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{63, 31}, std::pair{30, 12}}) {
        const Color32 c = decoded.GetPixel32(x, y);
        // JPEG is lossy, so each channel may be off by up to 12.
        EXPECT_NEAR(c.r, 200, 12);
        EXPECT_NEAR(c.g, 40, 12);
        EXPECT_NEAR(c.b, 90, 12);
    }

    engine::ScreenImage& screen = engine::ScreenImage::Current();
    // A flat colour compresses to much the same size at any quality, so the size check needs a
    // busy pattern. The products stay within a byte: 63 * 4 is 252 and 31 * 8 is 248.
    for (uint8_t y = 0; y < 32; ++y) {
        for (uint8_t x = 0; x < 64; ++x) screen.SetPixel32(x, y, {uint8_t(x * 4), uint8_t(y * 8), uint8_t(x ^ y), 255});
    }
    EXPECT_LT(DebugScreenShot::CaptureScreen(1).size(), DebugScreenShot::CaptureScreen(100).size());
}

TEST_F(Screenshot, AClickOnTheTemplatesButtonHandsTheFramesPictureOver) {
    engine::reflect::Registry& registry = engine::reflect::Registry::Global();
    Qy::RegisterUiScriptTypes(registry);
    Qy::RegisterDiagnosticsTypes(registry);
    // The console template as far as the screenshot goes: the component and its button, cloned
    // under a canvas over the screen the way a template's instance is made.
    engine::GameObject* canvasObject = engine::GameObject::Create("Canvas");
    canvasObject->AddComponent<engine::RectTransform>();
    canvasObject->AddComponent<engine::Canvas>();
    canvasObject->AddComponent<engine::GraphicRaycaster>();
    engine::GameObject* prototype = engine::GameObject::Create("DebugConsole");
    // Kept inactive as the template to copy from; only the instance made from it is switched on.
    prototype->SetActive(false);
    prototype->AddComponent<engine::RectTransform>()->SetSizeDelta({64, 32});
    engine::GameObject* buttonObject = engine::GameObject::Create("Btn_Shot");
    buttonObject->AddComponent<engine::RectTransform>()->SetParent(prototype->GetTransform(), false);
    buttonObject->GetComponent<engine::RectTransform>()->SetSizeDelta({20, 20});
    buttonObject->AddComponent<engine::Image>();
    // The link points at the prototype's own button, which cloning has to redirect to the copy.
    prototype->AddComponent<DebugScreenShot>()->shotBtn = buttonObject->AddComponent<CButton>();
    engine::GameObject* instance = engine::GameObject::Instantiate(prototype, canvasObject->GetTransform());
    instance->SetActive(true);
    h.Step();
    engine::GameObject* clonedButton = instance->GetTransform()->Find("Btn_Shot")->GetGameObject();
    // The click below lands on the cloned button, so it would do nothing if the copied component
    // still pointed at the prototype's.
    ASSERT_EQ(instance->GetComponent<DebugScreenShot>()->shotBtn.Get(), clonedButton->GetComponent<CButton>());

    std::vector<std::vector<uint8_t>> handed;
    // The hook catches the picture before any upload and copies the bytes, since it receives them
    // only by reference.
    console->pictureHandOver = [&](const std::vector<uint8_t>& bytes) { handed.push_back(bytes); };
    engine::ScreenImage::Current().Fill({10, 220, 30, 255});
    engine::testing::UiDriver(h).Click(clonedButton);
    EXPECT_TRUE(handed.empty()) << "the picture waits for the end of the frame";
    // Finishes the frame the click was waiting on; exactly one picture must come of one click.
    h.Step();
    ASSERT_EQ(handed.size(), 1u);
    engine::Texture2D decoded(0, 0);
    ASSERT_TRUE(decoded.LoadImage(handed[0]));
    EXPECT_EQ(decoded.Width(), 64);
    EXPECT_NEAR(decoded.GetPixel32(5, 5).g, 220, 12);
    EXPECT_EQ(server.RequestCount(), 0u) << "nothing is sent";
}

}  // namespace
