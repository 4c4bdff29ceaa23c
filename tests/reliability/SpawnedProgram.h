// The real program started as a child process, for tests that must see what a player's device
// would: exit statuses, the messages on standard error, and what a kill leaves on disk. Every
// wait has a time limit, so a program that hangs fails its test instead of stalling the run.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace reliability {

// build/huehauler (or build-asan/huehauler) beside this test program's build/tests folder.
inline std::string ProgramPath() {
    namespace fs = std::filesystem;
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "huehauler").string();
}

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A started program. Its standard output is a pipe the test reads without blocking; its
// standard error goes to a file.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    Child(Child&& other) noexcept { *this = std::move(other); }
    Child& operator=(Child&& other) noexcept {
        std::swap(pid, other.pid);
        std::swap(output, other.output);
        return *this;
    }
    ~Child() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (output >= 0) ::close(output);
    }

    // False when the program could not be started.
    bool Start(const std::vector<std::string>& arguments, const std::string& errorsPath) {
        std::vector<std::string> argv = {ProgramPath()};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> raw;
        for (std::string& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);

        int pipeEnds[2];
        // Close-on-exec, so a sibling started later does not hold this pipe open.
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool started = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeEnds[1]);
        output = pipeEnds[0];
        if (!started) pid = -1;
        return started;
    }

    int outputFd() const { return output; }

    // Appends what the program has written so far to `text`; false once its end is closed.
    bool ReadAvailable(std::string& text) {
        char buffer[4096];
        for (;;) {
            pollfd ready{output, POLLIN, 0};
            if (::poll(&ready, 1, 0) <= 0) return true;
            const ssize_t got = ::read(output, buffer, sizeof buffer);
            if (got <= 0) return false;
            text.append(buffer, static_cast<std::size_t>(got));
        }
    }

    // Kills the program, reaps it and reads the rest of its output into `text`.
    void KillAndDrain(std::string& text) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
        char buffer[4096];
        for (ssize_t got; (got = ::read(output, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(got));
    }

    // The exit status (128 + signal when killed by one), or -1 when it is still running after
    // `seconds`; the program is then killed.
    int Wait(double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        std::string ignored;
        for (;;) {
            ReadAvailable(ignored);  // a program blocked on a full pipe would look hung
            int status = 0;
            const pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (std::chrono::steady_clock::now() > deadline) {
                KillAndDrain(ignored);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

private:
    pid_t pid = -1;
    int output = -1;
};

struct ProgramRun {
    int status = -1;     // exit status; 128 + signal when killed by one; -1 when it hung
    std::string errors;  // what it wrote to standard error
};

// Runs the program to its end, at most `seconds`; standard error goes through `scratchFolder`.
inline ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::string& scratchFolder,
                             double seconds) {
    const std::string errorsPath = scratchFolder + "/stderr.txt";
    ProgramRun run;
    Child child;
    if (!child.Start(arguments, errorsPath)) return run;
    run.status = child.Wait(seconds);
    run.errors = ReadWholeFile(errorsPath);
    return run;
}

// The non-empty lines of a program's output.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace reliability
