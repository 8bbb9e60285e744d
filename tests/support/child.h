// Child processes for tests and benchmarks: one that runs beside the caller, or one run to its end.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zdrhacek::support {

// A child process (stdin from /dev/null, the caller's stdout and stderr),
// killed (and reaped) when this object goes.
class Child {
public:
    Child() = default;
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& env);
    Child(Child&& other) noexcept;
    Child& operator=(Child&& other) noexcept;
    ~Child();

    int pid() const { return pid_; }
    // Whether it has ended; stores its exit status.
    bool exited();
    std::optional<int> exitStatus() const { return status_; }
    void kill();

private:
    int pid_ = -1;
    std::optional<int> status_;
};

// What a program run to its end left behind.
struct Finished {
    bool started = false;
    bool timedOut = false; // killed at the deadline
    int status = -1;       // the exit status, or 128 + the signal
    std::string out, err;  // its standard output and error
    bool succeeded() const { return started && !timedOut && status == 0; }
};

// Runs a program (stdin from /dev/null) until it ends or `timeout` passes,
// and collects its standard output and error.
Finished runToEnd(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                  std::chrono::milliseconds timeout);

// Polls `done` until it holds or the deadline passes. It looks at least twice,
// so that one slow look on a busy machine cannot use up the time.
bool waitFor(const std::function<bool()>& done,
             std::chrono::milliseconds deadline = std::chrono::seconds(30));

} // namespace zdrhacek::support
