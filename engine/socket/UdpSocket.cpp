#include "engine/socket/UdpSocket.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/udp.hpp>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Console.h"

namespace engine {

namespace net = boost::asio;
using udp = net::ip::udp;
using boost::system::error_code;

namespace {

SocketError ErrorOf(const error_code& ec) {
    if (!ec) return SocketError::Success;
    const boost::system::error_category& category = ec.category();
    if (category == boost::system::system_category() || category == boost::system::generic_category()) {
        return SocketErrorFromErrno(ec.value());
    }
    return SocketError::SocketError;
}

std::optional<net::ip::address> ParseNumeric(std::string_view host) {
    error_code ec;
    const net::ip::address address = net::ip::make_address(std::string(host), ec);
    if (ec) return std::nullopt;
    return address;
}

}  // namespace

std::optional<UdpFamily> NumericAddressFamily(std::string_view host) {
    const auto address = ParseNumeric(host);
    if (!address) return std::nullopt;
    return address->is_v4() ? UdpFamily::V4 : UdpFamily::V6;
}

struct UdpSocket::Impl : std::enable_shared_from_this<Impl> {
    explicit Impl(UdpFamily f) : family(f) {}

    // The endpoint, or the error that makes one impossible for this socket.
    SocketError EndPoint(std::string_view host, uint16_t port, udp::endpoint& out) const {
        const auto address = ParseNumeric(host);
        if (!address) return SocketError::InvalidArgument;
        if (address->is_v4() != (family == UdpFamily::V4)) return SocketError::AddressFamilyNotSupported;
        out = udp::endpoint(*address, port);
        return SocketError::Success;
    }

    // Starts one receive with start(), the socket's thread with the first.
    template <class Start>
    SocketError Receive(const Start& start) {
        std::lock_guard lock(mutex);
        if (closed) return SocketError::Shutdown;
        if (receiving) return SocketError::AlreadyInProgress;
        StartThread();
        receiving = true;
        start();
        return SocketError::Success;
    }

    // Under mutex.
    void StartThread() {
        if (thread.joinable()) return;
        thread = std::thread([impl = shared_from_this()] {
            // Waits for the starting call to finish, threadId included.
            { std::lock_guard started(impl->mutex); }
            impl->context.run();
        });
        threadId = thread.get_id();
    }

    // call(socket) runs the handler of a finished receive.
    template <class Call>
    void Completed(const Call& call) {
        UdpSocket* socket;
        {
            std::lock_guard lock(mutex);
            receiving = false;
            socket = owner;
        }
        if (!socket) return;
        try {
            call(*socket);
        } catch (const std::exception& e) {
            Console::Error(std::string("udp receive handler failed: ") + e.what());
        } catch (...) {
            Console::Error("udp receive handler failed: unknown exception");
        }
    }

    const UdpFamily family;
    net::io_context context{1};
    net::executor_work_guard<net::io_context::executor_type> work{context.get_executor()};
    udp::socket socket{context};
    // Guards every use of socket and the fields below; never held while a handler runs.
    mutable std::mutex mutex;
    UdpSocket* owner = nullptr;  // null once the socket is gone: completions after that reach no one
    bool closed = false;
    bool connected = false;
    bool receiving = false;
    udp::endpoint sender;  // filled by a receive that names it; one receive at a time
    std::thread thread;
    std::thread::id threadId;
    std::mutex joinMutex;  // two closing threads must not both join
};

UdpSocket::UdpSocket(UdpFamily family) : _impl(std::make_shared<Impl>(family)) {
    error_code ec;
    _impl->socket.open(family == UdpFamily::V4 ? udp::v4() : udp::v6(), ec);
    if (ec) throw SocketException(ErrorOf(ec), "cannot open a UDP socket: " + ec.message());
    _impl->owner = this;
}

UdpSocket::~UdpSocket() {
    Close();
    std::lock_guard lock(_impl->mutex);
    _impl->owner = nullptr;
    // Destroyed by its own handler: the thread holds the rest and ends when the handler returns.
    if (_impl->thread.joinable()) _impl->thread.detach();
}

UdpFamily UdpSocket::Family() const { return _impl->family; }

SocketError UdpSocket::SetBufferSizes(int receiveBytes, int sendBytes) {
    std::lock_guard lock(_impl->mutex);
    if (_impl->closed) return SocketError::Shutdown;
    error_code ec;
    _impl->socket.set_option(net::socket_base::receive_buffer_size(receiveBytes), ec);
    if (!ec) _impl->socket.set_option(net::socket_base::send_buffer_size(sendBytes), ec);
    return ErrorOf(ec);
}

SocketError UdpSocket::Bind(std::string_view host, uint16_t port) {
    udp::endpoint endpoint;
    if (const SocketError error = _impl->EndPoint(host, port, endpoint); error != SocketError::Success) return error;
    std::lock_guard lock(_impl->mutex);
    if (_impl->closed) return SocketError::Shutdown;
    error_code ec;
    _impl->socket.bind(endpoint, ec);
    return ErrorOf(ec);
}

SocketError UdpSocket::Connect(std::string_view host, uint16_t port) {
    udp::endpoint endpoint;
    if (const SocketError error = _impl->EndPoint(host, port, endpoint); error != SocketError::Success) return error;
    std::lock_guard lock(_impl->mutex);
    if (_impl->closed) return SocketError::Shutdown;
    error_code ec;
    _impl->socket.connect(endpoint, ec);
    if (!ec) _impl->connected = true;
    return ErrorOf(ec);
}

uint16_t UdpSocket::LocalPort() const {
    std::lock_guard lock(_impl->mutex);
    if (_impl->closed) return 0;
    error_code ec;
    const udp::endpoint endpoint = _impl->socket.local_endpoint(ec);
    return ec ? 0 : endpoint.port();
}

SocketError UdpSocket::Send(std::span<const uint8_t> datagram) {
    std::lock_guard lock(_impl->mutex);
    if (_impl->closed) return SocketError::Shutdown;
    if (!_impl->connected) return SocketError::NotConnected;
    error_code ec;
    _impl->socket.send(net::buffer(datagram.data(), datagram.size()), 0, ec);
    return ErrorOf(ec);
}

SocketError UdpSocket::SendTo(std::span<const uint8_t> datagram, const UdpEndpoint& to) {
    udp::endpoint endpoint;
    if (const SocketError error = _impl->EndPoint(to.host, to.port, endpoint); error != SocketError::Success) {
        return error;
    }
    std::lock_guard lock(_impl->mutex);
    if (_impl->closed) return SocketError::Shutdown;
    error_code ec;
    _impl->socket.send_to(net::buffer(datagram.data(), datagram.size()), endpoint, 0, ec);
    return ErrorOf(ec);
}

SocketError UdpSocket::ReceiveAsync(std::span<uint8_t> buffer, ReceiveHandler handler) {
    return _impl->Receive([&] {
        _impl->socket.async_receive(
            net::buffer(buffer.data(), buffer.size()),
            [impl = _impl, handler = std::move(handler)](const error_code& ec, size_t bytes) {
                impl->Completed([&](UdpSocket& socket) { handler(socket, bytes, ErrorOf(ec)); });
            });
    });
}

SocketError UdpSocket::ReceiveFromAsync(std::span<uint8_t> buffer, ReceiveFromHandler handler) {
    return _impl->Receive([&] {
        _impl->socket.async_receive_from(
            net::buffer(buffer.data(), buffer.size()), _impl->sender,
            [impl = _impl, handler = std::move(handler)](const error_code& ec, size_t bytes) {
                // Read before the handler runs: it may start the next receive, which refills the sender.
                UdpEndpoint from;
                if (!ec) from = UdpEndpoint{impl->sender.address().to_string(), impl->sender.port()};
                impl->Completed([&](UdpSocket& socket) { handler(socket, bytes, ErrorOf(ec), from); });
            });
    });
}

void UdpSocket::Close() {
    bool ownThread;
    {
        std::lock_guard lock(_impl->mutex);
        if (!_impl->closed) {
            _impl->closed = true;
            error_code ignored;
            _impl->socket.close(ignored);
            // The aborted receive is the last work: the thread's run ends once it has completed.
            _impl->work.reset();
        }
        ownThread = _impl->thread.joinable() && _impl->threadId == std::this_thread::get_id();
    }
    if (ownThread) return;
    std::lock_guard join(_impl->joinMutex);
    if (_impl->thread.joinable()) _impl->thread.join();
}

bool UdpSocket::IsOpen() const {
    std::lock_guard lock(_impl->mutex);
    return !_impl->closed;
}

}  // namespace engine
