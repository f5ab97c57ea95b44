/*
 * Sends real datagrams between sockets on loopback and checks what each receive completed with. A
 * receive completes on its socket's own thread, so handlers put results into Completions under its
 * lock, and the test thread waits with WaitFor and reads a copy with Taken. Handlers refer to the
 * test's buffers and collectors, so these must outlive the receives, which closing the socket
 * ends. Binding to port 0 lets the system pick a free port, which LocalPort then supplies to the
 * peer.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/socket/UdpSocket.h"
#include "engine/testing/WaitCaps.h"

namespace engine {
namespace {

using Bytes = std::vector<uint8_t>;

// What a socket's receives completed with, collected from its thread.
struct Completions {
    // One finished receive. The bytes are a copy, since the receive buffer is used again; socket
    // serves only to compare addresses, as the socket itself may be gone by then.
    struct One {
        UdpSocket* socket;
        Bytes bytes;
        SocketError error;
        std::thread::id thread;
    };

    // Notifies under the lock: a waiter may destroy this as soon as it sees the completion.
    void Add(UdpSocket& socket, const uint8_t* data, size_t n, SocketError error) {
        std::lock_guard lock(mutex);
        // Takes the id of the calling thread, so Add has to be called from the handler itself for
        // the thread checks to mean something.
        all.push_back({&socket, Bytes(data, data + n), error, std::this_thread::get_id()});
        changed.notify_all();
    }
    // Counts all completions so far, not new ones. The predicate also covers those that came
    // before the wait, and the cap turns a lost datagram into a failed assertion instead of a
    // hang.
    bool WaitFor(size_t count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, testing::kWallClockCap, [&] { return all.size() >= count; });
    }
    // Returns a copy and removes nothing, so later counts still include earlier completions.
    std::vector<One> Taken() {
        std::lock_guard lock(mutex);
        return all;
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<One> all;
};

// Two sockets on loopback, each connected to the other.
struct Pair {
    // The order matters: b binds first so that a has a port to connect to, and a's Connect gives
    // it the local port b connects back to. If the bind fails, both stay unconnected and bindError
    // tells the test why.
    explicit Pair(UdpFamily family, const char* host) : a(family), b(family) {
        bindError = b.Bind(host, 0);
        if (bindError != SocketError::Success) return;
        EXPECT_EQ(a.Connect(host, b.LocalPort()), SocketError::Success);
        EXPECT_EQ(b.Connect(host, a.LocalPort()), SocketError::Success);
    }
    UdpSocket a;
    UdpSocket b;
    SocketError bindError;
};

// Receives one datagram after another into one buffer, starting each next receive from the handler
// before the completion is seen, so a receive is always under way once one has been seen.
void ReceiveForever(UdpSocket& socket, Bytes& buffer, Completions& out) {
    socket.ReceiveAsync(buffer, [&](UdpSocket& s, size_t n, SocketError error) {
        // Copied before the next receive starts, because that one may overwrite the buffer at
        // once.
        const Bytes got(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
        if (error == SocketError::Success) ReceiveForever(s, buffer, out);
        out.Add(s, got.data(), got.size(), error);
    });
}

TEST(UdpSocket, SendsAndReceivesBetweenTwoLoopbackSockets) {
    struct Case {
        UdpFamily family;
        const char* host;
    };
    for (const Case& c : {Case{UdpFamily::V4, "127.0.0.1"}, Case{UdpFamily::V6, "::1"}}) {
        SCOPED_TRACE(c.host);
        // Declared before the sockets: the receives use them until the sockets close.
        Bytes bufferA(4096), bufferB(4096);
        Completions atA, atB;
        Pair p(c.family, c.host);
        if (p.bindError == SocketError::AddressNotAvailable || p.bindError == SocketError::AddressFamilyNotSupported) {
            continue;  // no IPv6 loopback on this machine
        }
        ASSERT_EQ(p.bindError, SocketError::Success);
        EXPECT_EQ(p.a.Family(), c.family);
        EXPECT_EQ(p.a.SetBufferSizes(8192, 8192), SocketError::Success);
        EXPECT_NE(p.a.LocalPort(), 0);

        ReceiveForever(p.a, bufferA, atA);
        ReceiveForever(p.b, bufferB, atB);
        // Lengths 100, 101 and 102, filled with 0, 1 and 2, so a lost, swapped or merged datagram
        // shows.
        for (uint8_t i = 0; i < 3; ++i) ASSERT_EQ(p.a.Send(Bytes(100 + i, i)), SocketError::Success);
        ASSERT_EQ(p.b.Send(Bytes{9, 9}), SocketError::Success);

        ASSERT_TRUE(atB.WaitFor(3));
        ASSERT_TRUE(atA.WaitFor(1));
        const auto gotB = atB.Taken();
        for (uint8_t i = 0; i < 3; ++i) {
            EXPECT_EQ(gotB[i].socket, &p.b);
            EXPECT_EQ(gotB[i].error, SocketError::Success);
            EXPECT_EQ(gotB[i].bytes, Bytes(100 + i, i));
            EXPECT_NE(gotB[i].thread, std::this_thread::get_id());
        }
        EXPECT_EQ(atA.Taken()[0].bytes, (Bytes{9, 9}));
        EXPECT_NE(atA.Taken()[0].thread, gotB[0].thread) << "each socket has a thread of its own";

        // Close returns once the pending receive has completed.
        p.b.Close();
        // Three datagrams and the aborted receive.
        EXPECT_EQ(atB.Taken().size(), 4u);
        EXPECT_EQ(atB.Taken().back().error, SocketError::OperationAborted);
        EXPECT_EQ(atB.Taken().back().socket, &p.b);
    }
}

// A socket serving several peers: each receive names its sender, and answers go back to it alone.
TEST(UdpSocket, UnconnectedSocketAnswersEachSenderByItsAddress) {
    Bytes serverBuffer(4096), bufferA(64), bufferB(64);
    Completions atA, atB;
    std::mutex senders;
    std::vector<UdpEndpoint> from;
    UdpSocket server(UdpFamily::V4);
    ASSERT_EQ(server.Bind("127.0.0.1", 0), SocketError::Success);
    UdpSocket a(UdpFamily::V4), b(UdpFamily::V4);
    ASSERT_EQ(a.Connect("127.0.0.1", server.LocalPort()), SocketError::Success);
    ASSERT_EQ(b.Connect("127.0.0.1", server.LocalPort()), SocketError::Success);
    ReceiveForever(a, bufferA, atA);
    ReceiveForever(b, bufferB, atB);
    // Echoes each datagram to its sender with one byte added.
    std::function<void()> serve = [&] {
        server.ReceiveFromAsync(serverBuffer, [&](UdpSocket& s, size_t n, SocketError e, const UdpEndpoint& sender) {
            if (e != SocketError::Success) return;
            {
                std::lock_guard lock(senders);
                from.push_back(sender);
            }
            // Copies just the n bytes received, before serve reuses the buffer.
            Bytes answer(serverBuffer.begin(), serverBuffer.begin() + static_cast<std::ptrdiff_t>(n));
            answer.push_back(0xEE);
            EXPECT_EQ(s.SendTo(answer, sender), SocketError::Success);
            serve();
        });
    };
    serve();
    // Each client waits for its answer before the next one sends, which fixes the order of from:
    // a, then b.
    ASSERT_EQ(a.Send(Bytes{1}), SocketError::Success);
    ASSERT_TRUE(atA.WaitFor(1));
    ASSERT_EQ(b.Send(Bytes{2, 2}), SocketError::Success);
    ASSERT_TRUE(atB.WaitFor(1));
    EXPECT_EQ(atA.Taken()[0].bytes, (Bytes{1, 0xEE}));
    EXPECT_EQ(atB.Taken()[0].bytes, (Bytes{2, 2, 0xEE}));
    server.Close();
    // Read without the lock: Close has returned, so the handler no longer runs.
    ASSERT_EQ(from.size(), 2u);
    EXPECT_EQ(from[0], (UdpEndpoint{"127.0.0.1", a.LocalPort()}));
    EXPECT_EQ(from[1], (UdpEndpoint{"127.0.0.1", b.LocalPort()}));

    UdpSocket other(UdpFamily::V4);
    // The name is refused as not numeric, while ::1 is numeric but of the wrong family. Once the
    // socket is closed, even a good address gives Shutdown.
    EXPECT_EQ(other.SendTo(Bytes{1}, {"localhost", 9}), SocketError::InvalidArgument);
    EXPECT_EQ(other.SendTo(Bytes{1}, {"::1", 9}), SocketError::AddressFamilyNotSupported);
    other.Close();
    EXPECT_EQ(other.SendTo(Bytes{1}, {"127.0.0.1", 9}), SocketError::Shutdown);
}

TEST(UdpSocket, CloseAwaitsThePendingReceiveAndEndsTheSocket) {
    UdpSocket socket(UdpFamily::V4);
    ASSERT_EQ(socket.Bind("127.0.0.1", 0), SocketError::Success);
    Bytes buffer(64);
    // Atomic because the handler sets them on the socket's thread. error starts as Success, so the
    // abort read later must have been written by the handler.
    std::atomic<int> calls{0};
    std::atomic<SocketError> error{SocketError::Success};
    ASSERT_EQ(socket.ReceiveAsync(buffer,
                                  [&](UdpSocket&, size_t, SocketError e) {
                                      error = e;
                                      ++calls;
                                  }),
              SocketError::Success);
    EXPECT_EQ(socket.ReceiveAsync(buffer, [](UdpSocket&, size_t, SocketError) {}), SocketError::AlreadyInProgress);

    socket.Close();
    // Nothing was sent, so this one call is the abort, and it has run by the time Close returns.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(error, SocketError::OperationAborted);
    EXPECT_FALSE(socket.IsOpen());
    EXPECT_EQ(socket.LocalPort(), 0);
    EXPECT_EQ(socket.ReceiveAsync(buffer, [](UdpSocket&, size_t, SocketError) {}), SocketError::Shutdown);
    EXPECT_EQ(socket.Send(Bytes{1}), SocketError::Shutdown);
    EXPECT_EQ(socket.Connect("127.0.0.1", 9), SocketError::Shutdown);
    socket.Close();  // twice is once
}

TEST(UdpSocket, HandlerMayCloseOrDestroyItsSocket) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroy" : "close");
        auto socket = std::make_unique<UdpSocket>(UdpFamily::V4);
        UdpSocket sender(UdpFamily::V4);
        ASSERT_EQ(socket->Bind("127.0.0.1", 0), SocketError::Success);
        ASSERT_EQ(sender.Connect("127.0.0.1", socket->LocalPort()), SocketError::Success);
        Bytes buffer(64);
        Completions done;
        std::atomic<int> calls{0};
        ASSERT_EQ(socket->ReceiveAsync(buffer,
                                       [&](UdpSocket& s, size_t n, SocketError e) {
                                           ++calls;
                                           // A receive started here ends with the socket, reaching no one.
                                           s.ReceiveAsync(buffer, [&](UdpSocket&, size_t, SocketError) { ++calls; });
                                           if (destroy) {
                                               socket.reset();
                                           } else {
                                               s.Close();
                                           }
                                           // Comes last, so the test goes on only after the close
                                           // or reset is done. It still uses the handler's
                                           // captures, so the running handler must outlive its
                                           // socket.
                                           done.Add(s, buffer.data(), n, e);
                                       }),
                  SocketError::Success);
        ASSERT_EQ(sender.Send(Bytes{5}), SocketError::Success);
        ASSERT_TRUE(done.WaitFor(1));
        EXPECT_EQ(done.Taken()[0].bytes, Bytes{5});
        if (!destroy) {
            socket->Close();  // joins the thread that closed it
            // One call for the datagram and one for the receive started inside the handler; the
            // join makes the count final.
            EXPECT_EQ(calls, 2) << "the receive started in the handler ended with the socket";
        }
        // buffer, done and calls were declared after socket and are destroyed before it, so the
        // socket is ended here first.
        socket.reset();
    }
}

TEST(UdpSocket, ReceiveEndsWithConnectionRefusedWhenNobodyListens) {
    uint16_t port;
    {
        // Binds just to learn a free port; once it is closed at the end of the block, nobody
        // listens there.
        UdpSocket gone(UdpFamily::V4);
        ASSERT_EQ(gone.Bind("127.0.0.1", 0), SocketError::Success);
        port = gone.LocalPort();
    }
    Bytes buffer(64);
    Completions done;
    UdpSocket socket(UdpFamily::V4);
    ASSERT_EQ(socket.Connect("127.0.0.1", port), SocketError::Success);
    ASSERT_EQ(
        socket.ReceiveAsync(buffer, [&](UdpSocket& s, size_t n, SocketError e) { done.Add(s, buffer.data(), n, e); }),
        SocketError::Success);
    // The host answers a datagram to a closed port with a port-unreachable message, which the
    // connected socket reports on its pending receive.
    ASSERT_EQ(socket.Send(Bytes{1}), SocketError::Success);
    ASSERT_TRUE(done.WaitFor(1));
    EXPECT_EQ(done.Taken()[0].error, SocketError::ConnectionRefused);
}

TEST(UdpSocket, AddressesAreNumericOnlyAndErrorsAreResults) {
    EXPECT_EQ(NumericAddressFamily("127.0.0.1"), UdpFamily::V4);
    EXPECT_EQ(NumericAddressFamily("::1"), UdpFamily::V6);
    EXPECT_EQ(NumericAddressFamily("2001:db8::7"), UdpFamily::V6);
    struct Case {
        UdpFamily family;
        const char* host;
        SocketError error;
    };
    const Case cases[] = {
        {UdpFamily::V4, "localhost", SocketError::InvalidArgument},
        {UdpFamily::V4, "game.example.com", SocketError::InvalidArgument},
        {UdpFamily::V4, "", SocketError::InvalidArgument},
        {UdpFamily::V4, "256.0.0.1", SocketError::InvalidArgument},
        {UdpFamily::V4, "127.0.0.1:80", SocketError::InvalidArgument},
        {UdpFamily::V4, "::1", SocketError::AddressFamilyNotSupported},
        {UdpFamily::V6, "127.0.0.1", SocketError::AddressFamilyNotSupported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        if (c.family == UdpFamily::V4) {
            // A host of the wrong family still parses: ::1 gives a family here, yet a V4 socket
            // refuses it.
            EXPECT_EQ(NumericAddressFamily(c.host).has_value(), c.error != SocketError::InvalidArgument);
        }
        UdpSocket socket(c.family);
        EXPECT_EQ(socket.Connect(c.host, 4000), c.error);
        // The failed Connect must leave the socket open, or Bind would give Shutdown instead.
        EXPECT_EQ(socket.Bind(c.host, 0), c.error);
    }
    UdpSocket unconnected(UdpFamily::V4);
    EXPECT_EQ(unconnected.Send(Bytes{1}), SocketError::NotConnected);
}

}  // namespace
}  // namespace engine
