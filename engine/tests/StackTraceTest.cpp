/*
 * Tests the capture of call stacks and the splitting of demangled C++ names into type and method.
 * The probe functions supply frames whose names and line range are known, and the tests compare
 * the captured frames with them. One test swaps the native capture for a provider and back again.
 * The last runs a table of demangled names through SplitName without capturing anything.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/StackTrace.h"

namespace probe {

// Together with the constant after the struct this brackets the probe, so the tests can check a
// frame's line without naming an exact number that edits would shift.
constexpr int kLoaderFirstLine = __LINE__;
// Both functions are noinline: inlined into the test they would lose the stack frames that the
// tests look for.
struct Loader {
    // Passes skip on unchanged, so with 0 the first frame is this function, the direct caller of
    // Capture.
    [[gnu::noinline]] static std::vector<engine::StackFrame> Load(int32_t skip) {
        std::vector<engine::StackFrame> frames = engine::StackTrace::Capture(skip);
        asm volatile("" ::: "memory");  // keeps the call out of tail position, so this frame stays
        return frames;
    }
    [[gnu::noinline]] static std::vector<engine::StackFrame> LoadAll() {
        // Skips one frame, Load itself, so the trace begins with LoadAll.
        std::vector<engine::StackFrame> frames = Load(1);
        asm volatile("" ::: "memory");
        return frames;
    }
};
constexpr int kLoaderLastLine = __LINE__;

}  // namespace probe

namespace engine {
namespace {

bool EndsWith(const std::string& s, const std::string& suffix) {
    // The size is compared first because the subtraction is unsigned: with a suffix longer than s
    // it would wrap to a huge position and compare would throw.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

class StackTraceTest : public ::testing::Test {
protected:
    // The provider is global state, and the one set below captures a local variable by reference.
    // Resetting it here covers a test that stops at a failed assertion.
    void TearDown() override { StackTrace::ResetProvider(); }
};

// Covers the contents of a frame: type with dots in place of "::", method, file, and a line
// strictly between the two markers.
TEST_F(StackTraceTest, CaptureStartsAtTheCallerWithFileAndLine) {
    const std::vector<StackFrame> frames = probe::Loader::Load(0);
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[0].type, "probe.Loader");
    EXPECT_EQ(frames[0].method, "Load");
    EXPECT_TRUE(EndsWith(frames[0].file, "StackTraceTest.cpp")) << frames[0].file;
    EXPECT_GT(frames[0].line, probe::kLoaderFirstLine);
    EXPECT_LT(frames[0].line, probe::kLoaderLastLine);
    // TEST_F generates a class for the test and puts its body in TestBody, which is why the caller
    // appears under that name and a type made from suite and test name.
    EXPECT_EQ(frames[1].method, "TestBody");
    EXPECT_EQ(frames[1].type,
              "engine.(anonymous namespace).StackTraceTest_CaptureStartsAtTheCallerWithFileAndLine_Test");
}

TEST_F(StackTraceTest, SkipLeavesOutFramesAboveTheCaller) {
    const std::vector<StackFrame> frames = probe::Loader::LoadAll();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0].method, "LoadAll");
    EXPECT_TRUE(EndsWith(frames[0].file, "StackTraceTest.cpp"));
}

TEST_F(StackTraceTest, CaptureWorksOnAnotherThread) {
    std::vector<StackFrame> frames;
    // join() comes before the frames are read, so the write on the other thread is finished and
    // visible here.
    std::thread([&] { frames = probe::Loader::Load(0); }).join();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0].method, "Load");
    EXPECT_GT(frames[0].line, 0);
}

TEST_F(StackTraceTest, ProviderReplacesTheNativeCaptureUntilReset) {
    // A value that the test never passes as skip, so a provider that was not called would show up
    // as -1.
    int32_t askedSkip = -1;
    StackTrace::SetProvider([&](int32_t skip) {
        askedSkip = skip;
        return std::vector<StackFrame>{{"Qy.Fake", "Frame", "fake.lua", 12}};
    });
    // The provider gets the 3 as given and is left to apply it. Its single made-up frame comes
    // back untouched, with nothing from the real stack added.
    const std::vector<StackFrame> fake = StackTrace::Capture(3);
    EXPECT_EQ(askedSkip, 3);
    ASSERT_EQ(fake.size(), 1u);
    EXPECT_EQ(fake[0].type, "Qy.Fake");
    EXPECT_EQ(fake[0].line, 12);

    StackTrace::ResetProvider();
    const std::vector<StackFrame> native = probe::Loader::Load(0);
    ASSERT_FALSE(native.empty());
    EXPECT_EQ(native[0].method, "Load");
}

// Works on fixed strings, so the naming rules are checked independently of what the local
// toolchain would produce.
TEST(StackTraceSplitName, TypeAndMethodFromDemangledNames) {
    // Return types, arguments, template arguments, qualifiers and clone suffixes are dropped:
    // "std::vector<int, std::allocator<int> > Qy::Make<int>()" gives "Qy" and "Make". A lambda is
    // added to the method around it, as in "Load.<lambda#1>", whereas a class local to a function
    // counts that function as part of its type. Operators keep their symbols, including those with
    // angle brackets, and a name that is still mangled is kept whole as the method.
    const struct {
        const char* demangled;
        const char* type;
        const char* method;
    } cases[] = {
        {"Qy::Loader::MassLoader::Load(std::string const&, int)", "Qy.Loader.MassLoader", "Load"},
        {"foo(int)", "", "foo"},
        {"main", "", "main"},
        {"__libc_start_main", "", "__libc_start_main"},
        {"", "", "<unknown>"},
        {"Qy::Loader::Load(int) const", "Qy.Loader", "Load"},
        {"Qy::Loader::Load(int) &&", "Qy.Loader", "Load"},
        {"Qy::Loader::Load[abi:cxx11](int) [clone .isra.0]", "Qy.Loader", "Load"},
        {"Qy::Loader::Load() [clone .cold]", "Qy.Loader", "Load"},
        {"void Qy::Pool<int, std::allocator<int> >::Get<float>(float)", "Qy.Pool", "Get"},
        {"std::vector<int, std::allocator<int> > Qy::Make<int>()", "Qy", "Make"},
        {"char const* Qy::Name()", "Qy", "Name"},
        {"Qy::Pool<int>::Pool()", "Qy.Pool", "Pool"},
        {"Qy::Pool<int>::~Pool()", "Qy.Pool", "~Pool"},
        {"Qy::Registry::Find(std::function<void (int)> const&)", "Qy.Registry", "Find"},
        {"Qy::Loader::Load()::{lambda(int)#1}::operator()(int) const", "Qy.Loader", "Load.<lambda#1>"},
        {"Qy::Loader::Load() const::{lambda()#1}::operator()() const::{lambda(std::string const&)#2}::operator()("
         "std::string const&) const",
         "Qy.Loader", "Load.<lambda#1>.<lambda#2>"},
        {"Qy::Run()::{lambda(auto:1)#1}::operator()<int>(int) const", "Qy", "Run.<lambda#1>"},
        {"main::{lambda()#1}::operator()() const", "", "main.<lambda#1>"},
        {"Qy::Loader::Load(int)::Local::Run()", "Qy.Loader.Load.Local", "Run"},
        {"Qy::Vec::operator+(Qy::Vec const&) const", "Qy.Vec", "operator+"},
        {"Qy::Vec::operator<(Qy::Vec const&) const", "Qy.Vec", "operator<"},
        {"Qy::Vec::operator->() const", "Qy.Vec", "operator->"},
        {"Qy::Vec::operator()(int)", "Qy.Vec", "operator()"},
        {"Qy::Vec::operator[](unsigned long)", "Qy.Vec", "operator[]"},
        {"Qy::Vec::operator bool() const", "Qy.Vec", "operator bool"},
        {"Qy::Vec::operator new[](unsigned long)", "Qy.Vec", "operator new[]"},
        {"Qy::Vec::operator std::string() const", "Qy.Vec", "operator std::string"},
        {"std::basic_ostream<char, std::char_traits<char> >& std::operator<< <std::char_traits<char> >(std::"
         "basic_ostream<char, std::char_traits<char> >&, char const*)",
         "std", "operator<<"},
        {"(anonymous namespace)::Helper::Run()", "(anonymous namespace).Helper", "Run"},
        {"non-virtual thunk to Qy::View::OnDraw()", "Qy.View", "OnDraw"},
        {"std::thread::_State_impl<std::thread::_Invoker<std::tuple<Qy::Worker::Start()::{lambda()#1}> > >::_M_run()",
         "std.thread._State_impl", "_M_run"},
        {"_ZN2Qy6Loader4LoadEv", "", "_ZN2Qy6Loader4LoadEv"},
    };
    for (const auto& c : cases) {
        const auto [type, method] = StackTrace::SplitName(c.demangled);
        EXPECT_EQ(type, c.type) << c.demangled;
        EXPECT_EQ(method, c.method) << c.demangled;
    }
}

}  // namespace
}  // namespace engine
