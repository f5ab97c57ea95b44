/*
 * Sends ICMP echoes to loopback targets and checks the replies, or the error when no ICMP socket
 * opens. The two tests that expect replies ask CanPing first and choose their checks by it. The
 * harness's host table, filled in SetUp, gives loop.test its addresses.
 */
#include <gtest/gtest.h>

#include <future>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/socket/Ping.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// Echoes stay on the loopback. Where this process may open no ICMP socket, every echo must fail
// naming the setting that allows one, and the test says it could not check the replies.
class PingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With ::1 listed first, loop.test can answer only if Send passes over it to the IPv4
        // address.
        h.GetEngine().GetFacts().hostTable =
            std::map<std::string, std::vector<std::string>>{{"loop.test", {"::1", "127.0.0.1"}}};
    }

    bool CanPing() const { return Ping::AvailableSocket() != IcmpSocketKind::None; }

    void ExpectNoSocketError(const PingReply& reply) {
        EXPECT_EQ(reply.roundTripMs, -1);
        EXPECT_NE(reply.error.find(Ping::kSysctlHint), std::string::npos) << reply.error;
    }

    testing::Harness h;
};

TEST_F(PingTest, LoopbackAddressesAndNamesAnswer) {
    const bool canPing = CanPing();
    for (const char* target : {"127.0.0.1", "127.0.0.7", "loop.test"}) {
        const PingReply reply = Ping::Send(target, 1000);
        if (canPing) {
            EXPECT_TRUE(reply.Ok()) << target << ": " << reply.error;
            EXPECT_GE(reply.roundTripMs, 0) << target;
        } else {
            ExpectNoSocketError(reply);
        }
    }
    // The skip comes last, so the error checks above have already run and can still fail the test.
    if (!canPing)
        GTEST_SKIP() << "no ICMP socket opens here, so no reply was checked; allow one with " << Ping::kSysctlHint;
}

TEST_F(PingTest, TargetsWithoutAnIpv4AddressFailBeforeAnySocket) {
    for (const char* target : {"::1", "unknown.test", ""}) {
        const PingReply reply = Ping::Send(target, 1000);
        EXPECT_FALSE(reply.Ok()) << target;
        EXPECT_EQ(reply.roundTripMs, -1) << target;
        // The hint must be absent: the target is refused before a socket is tried, so the result
        // is the same with or without ICMP rights.
        EXPECT_EQ(reply.error.find(Ping::kSysctlHint), std::string::npos) << reply.error;
    }
}

TEST_F(PingTest, EchoesFromManyThreadsAtOnceEachGetTheirOwnReply) {
    const bool canPing = CanPing();
    std::vector<std::future<PingReply>> replies;
    for (int i = 0; i < 16; ++i) {
        // launch::async gives each echo its own thread; the default policy could run them one
        // after another inside get().
        replies.push_back(std::async(std::launch::async, [] { return Ping::Send("127.0.0.1", 2000); }));
    }
    for (auto& future : replies) {
        const PingReply reply = future.get();
        if (canPing) {
            EXPECT_TRUE(reply.Ok()) << reply.error;
        } else {
            ExpectNoSocketError(reply);
        }
    }
    // The warning about the missing socket is given once however many echoes fail.
    size_t warnings = 0;
    for (const ConsoleEntry& entry : h.Console().Entries()) {
        if (entry.type == LogType::Warning && entry.message.find(Ping::kSysctlHint) != std::string::npos) ++warnings;
    }
    // At most one, not exactly one, because no warning is due where a socket opens.
    EXPECT_LE(warnings, 1u);
    if (!canPing)
        GTEST_SKIP() << "no ICMP socket opens here, so no reply was checked; allow one with " << Ping::kSysctlHint;
}

}  // namespace
}  // namespace engine
