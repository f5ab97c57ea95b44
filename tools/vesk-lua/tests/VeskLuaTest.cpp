// vesk-lua run as a child process on scripts written here: what a game developer meets first.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "boot/Entry/EntryHooks.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/ChildProcess.h"
#include "engine/testing/Harness.h"
#include "engine/testing/HttpServer.h"
#include "engine/testing/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

using Ran = engine::testing::ChildRun;
using engine::testing::RunChild;

// Creates the parent folders first, since an output stream opens files but makes no directories.
// Callers can therefore name deep paths such as UI/Hello/deps.json straight away.
void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // Binary mode keeps line ends as written on every platform. The stream is a temporary, so it
    // is flushed and closed when this statement ends, before a child process reads the file.
    std::ofstream(path, std::ios::binary) << text;
}

// GoogleTest builds a new fixture for each test, so tests do not see one another's files. Runs
// within one test share the folder, and each Script call overwrites main.lua.
class VeskLua : public testing::Test {
protected:
    Ran Lua(std::vector<std::string> args) { return RunChild(VESK_LUA_PATH, std::move(args), dir.Path()); }
    // Writes the script and runs it with the arguments after it.
    Ran Script(const std::string& source, std::vector<std::string> before = {}, std::vector<std::string> after = {}) {
        const fs::path file = dir.Path() / "main.lua";
        Write(file, source);
        // Order matters on the command line: the tool's options, then the script, then what the
        // script itself receives. With {"--max-frames", "30"} before and a URL after, the child
        // gets --max-frames 30 main.lua URL, and the script reads the URL as arg[1].
        before.push_back(file.string());
        before.insert(before.end(), after.begin(), after.end());
        return Lua(std::move(before));
    }

    engine::testing::TempDir dir{"vesk-lua-test"};
};

// A game folder as a developer makes one: settings, and bundles that bundletool built from sources.
TEST_F(VeskLua, ScriptLoadsAnAssetFromTheGamesBundleAndGetsAnHttpReply) {
    const fs::path game = dir.Path() / "game";
    // Resources has to exist before the copy below, because fs::copy creates the last folder of
    // its target but not the ones above it.
    fs::create_directories(game / "Resources");
    fs::copy(fs::path(VESK_SOURCE_DIR) / "examples/demo/Resources/FirstLoading", game / "Resources/FirstLoading",
             fs::copy_options::recursive);
    Write(game / "Resources/syscfg.txt",
          R"({"DebugMode": "false", "AppVersion": "1", "ResVersion": "1", "PatchVersion": "0", "ChatMuteTime": "0"})");
    // The bundle sources lie beside the game folder, so bundletool's input does not contain its
    // own output. Each folder's path is its bundle name: the script asks for "UI/Hello", and
    // deps.json refers to "common" the same way.
    const fs::path sources = dir.Path() / "bundles";
    Write(sources / "common/motto.txt", "shared words");
    Write(sources / "UI/Hello/deps.json", R"(["common"])");
    Write(sources / "UI/Hello/greeting.txt", "hello from a bundle");
    const Ran built =
        RunChild(BUNDLETOOL_PATH, {"build", sources.string(), (game / "StreamingAssets").string()}, dir.Path());
    // Fatal, because without built bundles the script's load has nothing to find and its failure
    // would hide this one.
    ASSERT_EQ(built.status, 0) << built.out << built.err;

    // The server lives in the test process and must outlast the child, so it is declared before
    // the run and its route is set before the script can ask for it.
    engine::testing::HttpServer server;
    server.Handle("GET", "/hello", [](const engine::testing::HttpRequestRecord&) {
        return engine::testing::HttpReply{200, {}, R"({"reply": "hi there"})", "application/json"};
    });

    // The two callbacks may come in either order. Both call finish, which sets Done once both
    // results are in, and that ends the run with status 0. A failed GET raises an error instead of
    // leaving the script waiting.
    const Ran ran =
        Script(R"lua(
-- The client's globals are there with a game folder.
assert(type(C_SdkInterface) == "userdata" and type(C_FirstLoading) == "userdata" and type(C_RouterInfo) == "userdata")
Done = false
local asset, reply
local function finish() if asset and reply then Done = true end end
Qy.Loader.AssetLoader.LoadAsset("UI/Hello", function(vo)
    local bundle = vo.Bundle
    asset = bundle:LoadAsset("greeting", "engine.TextAsset").text
    print("asset: " .. asset .. " (" .. table.concat(bundle:GetAllAssetNames(), ",") .. ")")
    finish()
end)
Qy.WebUtil.AsynHttpGet(arg[1], function(doc)
    reply = doc.reply
    print("reply: " .. reply)
    finish()
end, function() error("the GET failed: " .. Qy.WebUtil.errorMsg) end)
)lua",
               // Frames run unpaced: the reply comes after however many it takes, so no frame cap.
               {"--game", game.string(), "--persistent", (dir.Path() / "data").string(), "--max-frames", "2000000000"},
               {server.Url("/hello")});
    EXPECT_EQ(ran.status, 0) << ran.out << ran.err;
    // The part in parentheses is the bundle's full list of asset names. The closing one right
    // after "greeting" shows that the file extension is dropped and that neither deps.json nor the
    // dependency's motto is listed.
    EXPECT_THAT(ran.out, HasSubstr("asset: hello from a bundle (greeting)"));
    EXPECT_THAT(ran.out, HasSubstr("reply: hi there"));
    EXPECT_EQ(server.RequestCount(), 1u);
}

// The exit status says what happened, whatever frame it happened in.
TEST_F(VeskLua, ExitStatusNamesWhatHappened) {
    // The name only labels a failure; said is text looked for in standard output and error output
    // joined together.
    struct Case {
        const char* name;
        const char* source;
        int status;
        const char* said;
    };
    // Status 0 is a finished script, 1 a script error and 3 a script that ran out of frames. The
    // two routine cases check that an error wins over both other endings: over the frame cap when
    // Done stays false, and over success when Update sets Done on frame 5, after the routine has
    // failed.
    const std::vector<Case> cases = {
        {"finished", "print('fine')", 0, "fine"},
        {"error in the file", "error('at the top')", 1, "main.lua:1: at the top"},
        {"error in a routine while Done stays false", R"(
Done = false
engine.StartCoroutine(function() coroutine.yield() error("inside the routine") end))",
         1, "inside the routine"},
        {"error in a routine, then done", R"(
Done = false
local frames = 0
function Update() frames = frames + 1; if frames == 5 then Done = true end end
engine.StartCoroutine(function() coroutine.yield() error("inside the routine") end))",
         1, "inside the routine"},
        {"never done", "Done = false", 3, "Done was still false after 30 frames"},
    };
    for (const Case& c : cases) {
        // The cap keeps the "never done" case finite, and its 30 is the number that case expects
        // in the message, so the two change together.
        const Ran ran = Script(c.source, {"--max-frames", "30"});
        EXPECT_EQ(ran.status, c.status) << c.name << "\n" << ran.out << ran.err;
        EXPECT_THAT(ran.out + ran.err, HasSubstr(c.said)) << c.name;
    }
    const Ran help = Lua({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("--game DIR"));
    EXPECT_THAT(help.out, HasSubstr("--persistent DIR"));
    EXPECT_THAT(help.out, HasSubstr("(default: 3600)"));
    // Status 2 covers a command the tool cannot start on, here an unknown option or a missing
    // script, and keeps it apart from 1, an error raised by a script that did run.
    EXPECT_EQ(Lua({"--no-such-option", "x"}).status, 2);
    EXPECT_EQ(Lua({(dir.Path() / "missing.lua").string()}).status, 2);
}

// The listing comes from the registry the binding reads: every type the client registers is in it.
TEST_F(VeskLua, ApiListsEveryRegisteredClassWithItsMembers) {
    const Ran ran = Lua({"--api"});
    ASSERT_EQ(ran.status, 0) << ran.err;

    engine::testing::Harness harness;
    Qy::InstallEntryHooks();
    const std::vector<const engine::reflect::TypeInfo*> types = engine::reflect::Registry::Global().All();
    // Guards the loop below, which would pass without checking anything if this process's registry
    // were empty.
    ASSERT_GT(types.size(), 100u);
    for (const engine::reflect::TypeInfo* type : types) {
        if (!type->scriptVisible) continue;
        const std::string head = (type->isEnum ? "enum " : "class ") + type->fullName;
        // A heading ends at the name or goes on with " : " and more. Matching that ending keeps a
        // type from passing on a longer name: "enum Qy.Net" would otherwise be found inside "enum
        // Qy.NetStatus".
        EXPECT_THAT(ran.out, testing::AnyOf(HasSubstr(head + "\n"), HasSubstr(head + " : "))) << type->fullName;
    }
    Qy::ResetEntryHooks();

    // One class's block: from its line to the next type's.
    const auto block = [&ran](const std::string& name) {
        // The added line break lets the search for "\nclass " also match a type on the very first
        // line.
        const std::string listing = "\n" + ran.out;
        size_t start = listing.find("\nclass " + name + "\n");
        if (start == std::string::npos) start = listing.find("\nclass " + name + " : ");
        if (start == std::string::npos) return std::string();
        // npos is the largest size_t, so min picks whichever heading was found, or npos for the
        // last block, which then runs to the end of the listing.
        const size_t end = std::min(listing.find("\nclass ", start + 1), listing.find("\nenum ", start + 1));
        // Leaves out the line break at either end: with start 10 and end 50 it takes 39
        // characters, from 11 to 49.
        return listing.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    };
    const std::string tcp = block("Qy.VeskTcp");
    EXPECT_THAT(tcp, HasSubstr("static field CONNECT_TIMEOUT: "));
    EXPECT_THAT(tcp, HasSubstr("static method Connect(String, Int32, "));
    // The line break in the pattern shows that nothing follows the parameters, so no return type
    // is printed for these overloads, unlike IsConnected below.
    EXPECT_THAT(tcp, HasSubstr("static method Send(Bytes)\n"));
    EXPECT_THAT(tcp, HasSubstr("static method Send(Bytes, Int32)\n"));
    EXPECT_THAT(tcp, HasSubstr("static method IsConnected() -> Bool"));
    const std::string bytes = block("Assets.Plugins.Scripts.Comlib.Tools.ByteArray");
    EXPECT_THAT(bytes, HasSubstr("constructor ("));
    EXPECT_THAT(bytes, HasSubstr("method ReadBytes("));
    EXPECT_THAT(bytes, HasSubstr("method WriteInt(Int32)"));
    EXPECT_THAT(ran.out, HasSubstr("class Script.LuaBind.Join.LuaUtil"));
    EXPECT_THAT(ran.out, HasSubstr("class Qy.Loader.AssetLoader"));
    EXPECT_THAT(ran.out, HasSubstr("enum Qy.NetStatus\n"));
    EXPECT_THAT(block("engine.AssetBundle"), HasSubstr("method LoadAsset(String, String) -> engine.Asset"));
}

}  // namespace
