#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/HostPrograms.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"

namespace engine {
namespace {

TEST(HostPrograms, RealProgramGetsItsInputAndBothStreamsAreDrainedTogether) {
    // 2 MB on the error stream before any output: a runner reading one stream at a time would hang.
    const HostProgramResult result =
        HostPrograms::Run("/bin/sh", "echo from-input; exit 3\n",
                          {"-c", "head -c 2000000 /dev/zero | tr '\\0' e >&2; cat > /dev/null; printf done"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "done");
    EXPECT_EQ(result.error.size(), 2000000u);

    const HostProgramResult shell = HostPrograms::Run("/bin/sh", "echo from-input; echo err >&2; exit 3\n");
    EXPECT_EQ(shell.exitCode, 3);
    EXPECT_EQ(shell.output, "from-input\n");
    EXPECT_EQ(shell.error, "err\n");
}

TEST(HostPrograms, ProgramThatNeverReadsItsInputStillEnds) {
    const std::string input(4 * 1024 * 1024, 'x');
    const HostProgramResult result = HostPrograms::Run("/bin/sh", input, {"-c", "printf ok"});
    EXPECT_EQ(result.output, "ok");
    EXPECT_EQ(result.exitCode, 0);
}

TEST(HostPrograms, StandInAnswersForItsPathAndAMissingProgramFailsToStart) {
    const std::string shell = "C:\\Windows\\System32\\cmd.exe";
    EXPECT_THROW(HostPrograms::Run(shell, "dir\n"), HostProgramError);
    EXPECT_THROW(HostPrograms::Run("/nonexistent/program", ""), HostProgramError);

    std::string seen;
    HostPrograms::SetStandIn(shell, [&](const std::string& input) {
        seen = input;
        return HostProgramResult{0, "fixture output", ""};
    });
    EXPECT_EQ(HostPrograms::Run(shell, "dir\n").output, "fixture output");
    EXPECT_EQ(seen, "dir\n");
    HostPrograms::SetStandIn(shell, nullptr);
    EXPECT_THROW(HostPrograms::Run(shell, "dir\n"), HostProgramError);
    HostPrograms::ClearStandIns();
}

TEST(SystemFacts, CurrentDirectoryAndLanguageComeFromTheFactsWhenSet) {
    testing::TempDir dir;
    testing::Harness h;
    Facts& facts = h.GetEngine().GetFacts();
    EXPECT_EQ(SystemInfo::CurrentDirectory(), std::filesystem::current_path().string());
    facts.currentDirectory = dir.Path().string();
    EXPECT_EQ(SystemInfo::CurrentDirectory(), dir.Path().string());
    facts.systemLanguage = "zh";
    EXPECT_EQ(SystemInfo::SystemLanguage(), "zh");
}

TEST(SystemFacts, HostLanguageIsTheLocaleVariablesLanguagePart) {
    const struct {
        const char* lcAll;
        const char* lang;
        const char* code;
    } cases[] = {
        {"", "de_DE.UTF-8", "de"}, {"fr_CA", "de_DE.UTF-8", "fr"}, {"", "C.UTF-8", ""}, {"", "POSIX", ""}, {"", "", ""},
        {"", "ZH_cn", "zh"},
    };
    const char* savedAll = std::getenv("LC_ALL");
    const char* savedMessages = std::getenv("LC_MESSAGES");
    const char* savedLang = std::getenv("LANG");
    const std::string all = savedAll ? savedAll : "", messages = savedMessages ? savedMessages : "",
                      lang = savedLang ? savedLang : "";
    ::unsetenv("LC_MESSAGES");
    for (const auto& c : cases) {
        ::setenv("LC_ALL", c.lcAll, 1);
        ::setenv("LANG", c.lang, 1);
        EXPECT_EQ(SystemInfo::SystemLanguage(), c.code) << c.lcAll << " / " << c.lang;
    }
    savedAll ? ::setenv("LC_ALL", all.c_str(), 1) : ::unsetenv("LC_ALL");
    savedMessages ? ::setenv("LC_MESSAGES", messages.c_str(), 1) : ::unsetenv("LC_MESSAGES");
    savedLang ? ::setenv("LANG", lang.c_str(), 1) : ::unsetenv("LANG");
}

}  // namespace
}  // namespace engine
