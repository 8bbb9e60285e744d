// Starting, watching and ending child processes.
#include "support/child.h"

#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zdrhacek::support {

namespace {

// The pointers borrow the strings' own storage, so the vector passed in must stay alive and
// unchanged while the result is in use. The closing null marks the end of the list for
// posix_spawnp: two strings give three entries.
std::vector<char*> cStrings(const std::vector<std::string>& v) {
    std::vector<char*> out;
    for (const auto& s : v)
        out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

// Starts argv[0] (looked up on PATH unless it holds a '/'), stdin from
// /dev/null; stdout and stderr go to `out` and `err` where they are >= 0.
// The child's pid, or -1.
int spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, int out = -1,
          int err = -1) {
    auto args = cStrings(argv);
    auto envp = cStrings(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (out >= 0)
        posix_spawn_file_actions_adddup2(&actions, out, 1);
    if (err >= 0)
        posix_spawn_file_actions_adddup2(&actions, err, 2);
    pid_t pid = -1;
    // posix_spawnp returns an error number instead of setting errno, and after a failure pid need
    // not hold anything meaningful, so it is set to -1 again.
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Folds both ways of ending into one number, as a shell does: exit code 3 gives 3, death by
// SIGKILL (9) gives 128 + 9 = 137.
int statusOf(int st) {
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

} // namespace

Child::Child(const std::vector<std::string>& argv, const std::vector<std::string>& env)
    : pid_(spawn(argv, env)) {
    if (pid_ < 0)
        throw std::runtime_error("cannot start " + argv[0]);
}

Child::Child(Child&& other) noexcept : pid_(other.pid_), status_(other.status_) {
    // Gives up the pid, so that the destructor of the moved-from object does not end the child.
    other.pid_ = -1;
}

Child& Child::operator=(Child&& other) noexcept {
    if (this != &other) {
        // The child held so far is ended before its pid is overwritten; this can block for the
        // whole grace period.
        kill();
        pid_ = other.pid_;
        status_ = other.status_;
        other.pid_ = -1;
    }
    return *this;
}

Child::~Child() {
    kill();
}

bool Child::exited() {
    // A child can be reaped only once, and its pid may then be reused, so a stored status ends the
    // question here.
    if (pid_ < 0 || status_)
        return true;
    int st = 0;
    if (waitpid(pid_, &st, WNOHANG) == pid_) {
        status_ = statusOf(st);
        return true;
    }
    return false;
}

void Child::kill() {
    // The call to exited() also reaps a child that has ended by itself, so no signal goes to a pid
    // already given back.
    if (pid_ < 0 || exited()) {
        pid_ = -1;
        return;
    }
    ::kill(pid_, SIGTERM);
    if (!waitFor([this] { return exited(); }, std::chrono::seconds(5))) {
        ::kill(pid_, SIGKILL);
        int st = 0;
        waitpid(pid_, &st, 0);
    }
    pid_ = -1;
}

Finished runToEnd(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                  std::chrono::milliseconds timeout) {
    Finished f;
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return f;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return f;
    }
    const pid_t pid = spawn(argv, env, out[1], err[1]);
    // While the parent holds a write end, its pipe never reports end of file, and the loop below
    // would run until the deadline.
    close(out[1]);
    close(err[1]);
    f.started = pid >= 0;
    if (f.started) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        // Both pipes are watched together: reading one to its end first could leave the child
        // blocked on the other once that is full.
        pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
        int open = 2;
        while (open > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                f.timedOut = true;
                break;
            }
            if (poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR)
                break;
            for (auto& p : fds) {
                // poll skips a negative fd, which is how a finished pipe is retired. POLLHUP alone
                // still leads to a read, whose 0 marks the end.
                if (p.fd < 0 || !(p.revents & (POLLIN | POLLHUP)))
                    continue;
                char buf[4096];
                const ssize_t n = read(p.fd, buf, sizeof buf);
                if (n <= 0) {
                    p.fd = -1;
                    --open;
                } else {
                    (p.fd == out[0] ? f.out : f.err).append(buf, static_cast<std::size_t>(n));
                }
            }
        }
    }
    close(out[0]);
    close(err[0]);
    if (f.started) {
        // Killing first lets the blocking waitpid return; the status is then 137, unless the child
        // had already ended.
        if (f.timedOut)
            ::kill(pid, SIGKILL);
        int st = 0;
        waitpid(pid, &st, 0);
        f.status = statusOf(st);
    }
    return f;
}

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (int looks = 1; !done(); ++looks) {
        // At least two looks are taken, however late it is: with a deadline of 0, done() is asked,
        // asked again after 10 ms, and only then does the wait fail.
        if (std::chrono::steady_clock::now() > end && looks >= 2)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace zdrhacek::support
