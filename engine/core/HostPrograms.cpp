#include "engine/core/HostPrograms.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

extern char** environ;

namespace engine {

namespace {

std::mutex& StandInLock() {
    static std::mutex lock;
    return lock;
}

// Callers hold StandInLock for as long as they use the returned reference.
std::map<std::string, HostPrograms::StandIn>& StandIns() {
    static std::map<std::string, HostPrograms::StandIn> table;
    return table;
}

// Sole owner of a descriptor, with -1 for none; copying is off because two owners would close the
// same number twice.
class Fd {
public:
    Fd() = default;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { Close(); }
    int& Ref() { return _fd; }
    int Get() const { return _fd; }
    void Close() {
        if (_fd >= 0) ::close(_fd);
        _fd = -1;
    }

private:
    int _fd = -1;
};

struct Pipe {
    Fd read, write;
    void Open() {
        int fds[2];
        // Close-on-exec keeps the parent's pipe ends out of the child. A child holding the write
        // end of its own input would never see that input end.
        if (::pipe2(fds, O_CLOEXEC) != 0) throw HostProgramError(std::string("pipe: ") + std::strerror(errno));
        read.Ref() = fds[0];
        write.Ref() = fds[1];
    }
};

// SIGPIPE stays blocked on this thread while it writes to a program that may have closed its
// input; a signal raised meanwhile is taken back before the mask is restored, so it never reaches
// the process.
class SigPipeBlock {
public:
    SigPipeBlock() {
        sigemptyset(&_pipe);
        sigaddset(&_pipe, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        // A SIGPIPE already pending beforehand belongs to someone else, so the destructor then
        // leaves it queued.
        _wasPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &_pipe, &_old);
    }
    ~SigPipeBlock() {
        if (!_wasPending) {
            const timespec zero{0, 0};
            // The zero timeout makes this a poll: it takes what is pending and stops at once when
            // nothing is left.
            while (sigtimedwait(&_pipe, nullptr, &zero) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &_old, nullptr);
    }
    SigPipeBlock(const SigPipeBlock&) = delete;
    SigPipeBlock& operator=(const SigPipeBlock&) = delete;

private:
    sigset_t _pipe, _old;
    bool _wasPending = false;
};

HostProgramResult RunReal(const std::string& path, std::string_view input, const std::vector<std::string>& args) {
    // Checked up front because posix_spawn may report a failed exec only as a child that exits
    // with 127.
    if (::access(path.c_str(), X_OK) != 0) {
        throw HostProgramError("cannot start " + path + ": " + std::strerror(errno));
    }
    Pipe in, out, err;
    in.Open();
    out.Open();
    err.Open();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 do not inherit close-on-exec, so just these three reach the program.
    posix_spawn_file_actions_adddup2(&actions, in.read.Get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.write.Get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.write.Get(), STDERR_FILENO);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number instead of setting errno.
    if (spawned != 0) throw HostProgramError("cannot start " + path + ": " + std::strerror(spawned));
    // While the parent held the child's write ends, its own reads would never reach end of file.
    in.read.Close();
    out.write.Close();
    err.write.Close();

    HostProgramResult result;
    {
        SigPipeBlock block;
        ::fcntl(in.write.Get(), F_SETFL, O_NONBLOCK);
        size_t written = 0;
        if (input.empty()) in.write.Close();
        char buffer[16 * 1024];
        while (out.read.Get() >= 0 || err.read.Get() >= 0) {
            // poll skips negative descriptors and reports no events for them, so closed streams
            // need no special case.
            pollfd fds[3] = {{in.write.Get(), POLLOUT, 0}, {out.read.Get(), POLLIN, 0}, {err.read.Get(), POLLIN, 0}};
            if (::poll(fds, 3, -1) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            // Any event counts, errors included: the write then fails and closes the pipe.
            if (fds[0].revents != 0) {
                const ssize_t n = ::write(in.write.Get(), input.data() + written, input.size() - written);
                if (n > 0) written += static_cast<size_t>(n);
                // A program that stops reading gets no more input; its output still counts.
                if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) in.write.Close();
            }
            Fd* streams[2] = {&out.read, &err.read};
            std::string* sinks[2] = {&result.output, &result.error};
            for (int s = 0; s < 2; ++s) {
                // A hang-up also counts as an event; read drains what is left and then returns 0.
                if (fds[s + 1].revents == 0) continue;
                const ssize_t n = ::read(streams[s]->Get(), buffer, sizeof(buffer));
                if (n > 0) {
                    sinks[s]->append(buffer, static_cast<size_t>(n));
                } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                    streams[s]->Close();
                }
            }
        }
        // Both outputs may end before all input is taken; closing here lets a program still
        // reading see its end, so waitpid can finish.
        in.write.Close();
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // An exit with 3 gives 3; a kill by signal 9 gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    return result;
}

}  // namespace

HostProgramResult HostPrograms::Run(const std::string& path, std::string_view input,
                                    const std::vector<std::string>& args) {
    StandIn standIn;
    {
        std::lock_guard guard(StandInLock());
        if (auto it = StandIns().find(path); it != StandIns().end()) standIn = it->second;
    }
    if (standIn) return standIn(std::string(input));
    return RunReal(path, input, args);
}

void HostPrograms::SetStandIn(const std::string& path, StandIn standIn) {
    std::lock_guard guard(StandInLock());
    if (standIn) {
        StandIns()[path] = std::move(standIn);
    } else {
        StandIns().erase(path);
    }
}

void HostPrograms::ClearStandIns() {
    std::lock_guard guard(StandInLock());
    StandIns().clear();
}

}  // namespace engine
