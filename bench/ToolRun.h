// One run of canterel-tool as a child process, its output to /dev/null: the wall time from the
// spawn to the exit, the processor time it took (its own and its children's, user and system)
// and the child's peak resident memory.
#pragma once

#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <utility>
#include <vector>

extern char** environ;

struct ToolRun {
    double seconds = -1; // negative: it could not run
    double cpuSeconds = 0;
    double peakMegabytes = 0;
};

// Starts `program` with `arguments`, its output to /dev/null: the child's id, or 0 when it could
// not start.
inline pid_t SpawnQuiet(const std::string& program, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? 0 : pid;
}

inline ToolRun RunTool(const std::string& tool, std::vector<std::string> arguments) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = SpawnQuiet(tool, std::move(arguments));
    int status = 0;
    rusage usage{};
    if (pid == 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return {};
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            seconds(usage.ru_utime) + seconds(usage.ru_stime), double(usage.ru_maxrss) / 1024};
}
