#include "report/ChildProcess.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "report/Clock.h"

extern char** environ;

namespace bench {
namespace {

std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> merged;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& x : extra)
            if (x.substr(0, x.find('=')) == name) replaced = true;
        if (!replaced) merged.push_back(entry);
    }
    merged.insert(merged.end(), extra.begin(), extra.end());
    return merged;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// VmHWM of a running process, MiB; 0 once it has gone. The kernel's ru_maxrss cannot serve: it
// carries the peak of the process that started the program across the exec.
double HighWaterMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;  // the kernel counts KiB
    return 0;
}

// User and system time of a running process from /proc/PID/stat (fields 14 and 15, in ticks).
double CpuSecondsOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    const std::size_t name = text.rfind(')');  // the command name may hold spaces
    if (name == std::string::npos) return 0;
    std::istringstream fields(text.substr(name + 2));
    std::string field;
    double user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) user = std::stod(field);
        if (i == 15) system = std::stod(field);
    }
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Counts the marked lines that have appeared in the output since the last call.
class MarkWatch {
public:
    MarkWatch(const std::string& path, const LineMarks& marks) : file(path), marks(marks) {}
    void Poll(const std::function<double()>& cpuNow, std::vector<double>& cpuAtMarks) {
        file.clear();
        std::string line;
        while (std::getline(file, line)) {
            if (file.eof()) {  // a line still being written: read it again whole next time
                file.clear();
                file.seekg(-static_cast<std::streamoff>(line.size()), std::ios::cur);
                return;
            }
            if (line.rfind(marks.prefix, 0) == 0 && ++count % marks.every == 0) cpuAtMarks.push_back(cpuNow());
        }
    }

private:
    std::ifstream file;
    const LineMarks& marks;
    int count = 0;
};

std::string Tail(const std::string& path, std::size_t lines) {
    std::ifstream file(path);
    std::vector<std::string> all;
    for (std::string line; std::getline(file, line);) all.push_back(line);
    std::string tail;
    for (std::size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i) tail += all[i] + "\n";
    return tail;
}

}  // namespace

std::optional<ChildRun> RunChild(const std::vector<std::string>& arguments,
                                 const std::vector<std::string>& environment, std::string* error,
                                 const LineMarks* marks) {
    char outputPath[] = "/tmp/huehauler-bench-child-XXXXXX";
    const int output = mkstemp(outputPath);
    if (output < 0) {
        *error = std::string("cannot make a temporary file: ") + std::strerror(errno);
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, output);

    std::vector<std::string> args = arguments;
    std::vector<std::string> env = MergedEnvironment(environment);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    ChildRun run;
    pid_t pid = 0;
    run.startedAt = WallSeconds();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(output);
    if (spawned != 0) {
        *error = "cannot start " + arguments[0] + ": " + std::strerror(spawned);
        unlink(outputPath);
        return std::nullopt;
    }
    // Polled every 2 ms: the high-water mark only rises, so what is missed is the last moments,
    // when a program only frees.
    int status = 0;
    rusage usage{};
    std::unique_ptr<MarkWatch> watch = marks ? std::make_unique<MarkWatch>(outputPath, *marks) : nullptr;
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid || (done < 0 && errno != EINTR)) break;
        run.peakRssMiB = std::max(run.peakRssMiB, HighWaterMiB(pid));
        if (watch) watch->Poll([pid] { return CpuSecondsOf(pid); }, run.cpuAtMarks);
        usleep(2000);
    }
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    // Lines printed in its last moments.
    if (watch) watch->Poll([&run] { return run.cpuSeconds; }, run.cpuAtMarks);
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.outputTail = Tail(outputPath, 5);
    unlink(outputPath);
    return run;
}

}  // namespace bench
