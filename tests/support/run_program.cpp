/*
 * Starts a program as a child process and collects its output and exit code. runCoachline adds the
 * game's binary and an environment shielded from the user's own folders, then hands over to
 * runProgram, which forks, reads a pipe until it closes and waits for the child.
 */
#include "support/run_program.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>

extern char** environ;

namespace testing_support {

ProgramResult runCoachline(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    std::vector<std::string> argv{COACHLINE_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    // The player's own settings and pictures stay out of tests, and the run
    // is online whatever this machine's network does, unless a test says otherwise.
    static const TempFolder home;
    // Written once per process; later runs share the same home folder.
    static const bool written = [] {
        home.write("config/coachline/settings.json", R"({"device": {"online": true}})");
        return true;
    }();
    (void)written;
    std::vector<std::string> fullEnv = env;
    auto given = [&](const std::string& name) {
        // The equals sign is part of the match, so a longer name with the same beginning does not
        // count as given.
        return std::any_of(env.begin(), env.end(),
                           [&](const std::string& e) { return e.rfind(name + "=", 0) == 0; });
    };
    if (!given("XDG_CONFIG_HOME")) fullEnv.push_back("XDG_CONFIG_HOME=" + (home.path() / "config").string());
    if (!given("XDG_PICTURES_DIR"))
        fullEnv.push_back("XDG_PICTURES_DIR=" + (home.path() / "pictures").string());
    return runProgram(argv, fullEnv);
}

ProgramResult runProgram(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    ProgramResult result;
    int fds[2];
    // With nothing to run, or without a pipe, the caller gets a default result.
    if (args.empty() || pipe(fds) != 0) return result;
    std::vector<std::string> argStore = args;
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    // A variable given here replaces the inherited one: the program sees one value only.
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        bool replaced = std::any_of(env.begin(), env.end(),
                                    [&](const std::string& mine) { return nameOf(mine) == nameOf(entry); });
        if (!replaced) envStore.push_back(entry);
    }
    envStore.insert(envStore.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = fork();
    if (pid == 0) {
        // Both output streams go into the one pipe, so their text arrives mixed in the order
        // written.
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        execve(argv[0], argv.data(), envp.data());
        // Reached only if execve fails. _exit skips the exit handlers and buffered output copied
        // from the test process.
        _exit(127);
    }
    // While the parent held a write end, the read loop would never see the end of the output.
    close(fds[1]);
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        result.output.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    // Waiting comes after reading, because a child that filled the pipe would block and never
    // exit.
    waitpid(pid, &status, 0);
    // A signal is reported as a shell does: signal 9 gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}  // namespace testing_support
