// Scripts come with updates: they reach files and the clock, never a process, native code or the FFI,
// and every require goes through the host's reader.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/testing/ScriptRuntime.h"
#include "engine/testing/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh fixture, so module tables and globals left by one script can't reach the
// next test.
class LuaSandbox : public ::testing::Test, protected engine::testing::ScriptFixture {
protected:
    // StartRuntime comes first because the next statement dereferences runtime to install the
    // reader.
    LuaSandbox() {
        StartRuntime();
        // Exactly one module exists for require; nullopt for other names is what turns into the
        // "not found" errors below.
        runtime->Hooks().readSource = [](std::string_view name) -> std::optional<std::string> {
            if (name == "hostmod") return std::string("return { answer = 42 }");
            return std::nullopt;
        };
    }

    // The chunk's result as text: the error message when it raises.
    std::string Eval(const std::string& expression) {
        // The text is pasted after "return", so it must be an expression, and only its first value
        // is kept. tostring makes nil the string "nil", which is truthy, so the and/or pair can't
        // slip into the error branch on success.
        const std::string code = "local ok, v = pcall(function() return " + expression +
                                 " end) _G.result = ok and tostring(v) or ('error: ' .. tostring(v))";
        // pcall absorbs errors raised by the expression; this fails when the chunk itself doesn't
        // run, for example on a syntax error.
        EXPECT_TRUE(ScriptFixture::Run(code)) << AllErrors();
        return Global<std::string>("result").value_or("(none)");
    }
};

TEST_F(LuaSandbox, ProcessStartNativeLoadingAndFfiAreAbsent) {
    // A missing field reads as "nil", whereas indexing a missing table gives "error: ...". The
    // package.preload.ffi row therefore also needs package.preload to exist.
    const struct {
        const char* expression;
        const char* expected;
    } cases[] = {
        {"os.execute", "nil"},
        {"os.exit", "nil"},
        {"os.getenv", "nil"},
        {"io.popen", "nil"},
        {"package.loadlib", "nil"},
        {"package.path", ""},
        {"package.cpath", ""},
        {"ffi", "nil"},
        {"package.preload.ffi", "nil"},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
    // A substring match, since require may append more text after the module name.
    EXPECT_NE(Eval("require 'ffi'").find("error: module 'ffi' not found"), std::string::npos) << Eval("require 'ffi'");
}

TEST_F(LuaSandbox, RequireIsServedByTheHostReaderAloneNotByTheWorkingDirectory) {
    const engine::testing::TempDir dir("sandbox");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // require runs.
    std::ofstream(dir.Path() / "cwdmod.lua") << "return 'from the working directory'";
    std::ofstream(dir.Path() / "cwdmod.so") << "not a library";
    const fs::path before = fs::current_path();
    // The working directory belongs to the whole process. It is restored before the checks, and no
    // fatal assertion stands in between that could skip the restore.
    fs::current_path(dir.Path());
    const std::string cwd = Eval("require 'cwdmod'");
    const std::string host = Eval("require('hostmod').answer");
    fs::current_path(before);

    EXPECT_NE(cwd.find("error: module 'cwdmod' not found"), std::string::npos) << cwd;
    // A search through relative paths would list "./cwdmod" among the places tried.
    EXPECT_EQ(cwd.find("./cwdmod"), std::string::npos) << cwd;
    EXPECT_EQ(host, "42");
}

TEST_F(LuaSandbox, ClockDateAndFilesStillWork) {
    const engine::testing::TempDir dir("sandbox");
    const std::string file = (dir.Path() / "note.txt").string();
    // The type names are joined into one string, so a single missing result changes the whole.
    EXPECT_EQ(Eval("type(os.time()) .. type(os.clock()) .. type(os.date('%Y')) .. type(os.difftime(2, 1))"),
              "numbernumberstringnumber");
    // Statements need the immediately called function to count as an expression. Closing after the
    // write flushes the text before the file is reopened. The path sits in single quotes, so it
    // must hold no quote or backslash.
    EXPECT_EQ(Eval("(function() local f = assert(io.open('" + file + "', 'w')) f:write('kept') f:close() "
                   "f = assert(io.open('" + file + "')) local t = f:read('*a') f:close() return t end)()"),
              "kept");
    // bit and jit are LuaJIT's own libraries and remain available beside the standard ones.
    EXPECT_EQ(Eval("type(string.format) .. type(table.concat) .. type(math.floor) .. type(bit.band) .. type(jit.version)"),
              "functionfunctionfunctionfunctionstring");
}

}  // namespace
