/*
 * Finds external programs and runs them directly, without a shell, so arguments need no quoting.
 * runWithInput feeds bytes to a program's standard input through a pipe and waits for it to end.
 * start leaves the program running and remembers its pid, which a later start reaps once it has
 * ended. Both return an empty text on success and otherwise the reason.
 */
#include "platform/desktop_programs.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace platform::desktop {

namespace {

// Builds the null-terminated argument list for posix_spawn, with the program itself as the first
// entry. The pointers lead into storage, so the caller must keep it alive and unchanged until the
// spawn returns. Storage is filled before the first pointer is taken, since growing it could move
// the strings.
std::vector<char*> argvOf(const std::string& program, const std::vector<std::string>& args,
                          std::vector<std::string>& storage) {
    storage.clear();
    storage.push_back(program);
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    return argv;
}

std::string exitText(int status) {
    // Exit status 0 gives an empty text, which callers take as success; 3 gives "exited with
    // status 3".
    if (WIFEXITED(status))
        return WEXITSTATUS(status) == 0 ? "" : "exited with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
    return "ended abnormally";
}

// Programs left running by start(); reaped once they end.
std::vector<pid_t>& runningPrograms() {
    static std::vector<pid_t> pids;
    return pids;
}

void reapEnded() {
    auto& pids = runningPrograms();
    std::erase_if(pids, [](pid_t pid) {
        int status = 0;
        // With WNOHANG the result is 0 while the program still runs, so it stays listed. Its pid
        // means it has just been reaped and -1 that it cannot be waited for; both leave the list.
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

class FileActions {
  public:
    FileActions() { posix_spawn_file_actions_init(&actions_); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

  private:
    posix_spawn_file_actions_t actions_;
};

class Pipe {
  public:
    Pipe() {
        // Close-on-exec keeps the pipe's own descriptors out of spawned programs. A program that
        // inherited the write end would never see the end of its input.
        if (pipe2(fds_, O_CLOEXEC) != 0) fds_[0] = fds_[1] = -1;
    }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    bool ok() const { return fds_[0] >= 0; }
    int readEnd() const { return fds_[0]; }
    int writeEnd() const { return fds_[1]; }
    void closeRead() { closeFd(fds_[0]); }
    void closeWrite() { closeFd(fds_[1]); }

  private:
    static void closeFd(int& fd) {
        if (fd >= 0) ::close(fd);
        // Marking the end as closed lets the destructor run after closeRead or closeWrite without
        // closing a descriptor twice.
        fd = -1;
    }
    int fds_[2] = {-1, -1};
};

}  // namespace

std::optional<std::string> findOnPath(std::string_view program) {
    // Only bare names are looked up; a name with a slash is already a path.
    if (program.empty() || program.find('/') != std::string_view::npos) return std::nullopt;
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    std::string_view folders(path);
    while (!folders.empty()) {
        size_t colon = folders.find(':');
        std::string_view folder = folders.substr(0, colon);
        // With "/a:/b" the first pass takes "/a" and leaves "/b"; the second finds no colon, takes
        // the rest and ends the loop.
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        if (folder.empty()) continue;  // the current folder is never searched
        std::string candidate = (std::filesystem::path(folder) / program).string();
        struct stat info {};
        // Folders can have the execute permission too, hence the test for a regular file.
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

std::string runWithInput(const std::string& program, const std::vector<std::string>& args,
                         std::string_view input) {
    Pipe pipe;
    if (!pipe.ok()) return std::string("cannot make a pipe: ") + std::strerror(errno);
    FileActions actions;
    posix_spawn_file_actions_adddup2(actions.get(), pipe.readEnd(), STDIN_FILENO);
    std::vector<std::string> storage;
    auto argv = argvOf(program, args, storage);
    pid_t pid = 0;
    if (int err = posix_spawn(&pid, program.c_str(), actions.get(), nullptr, argv.data(), environ); err != 0)
        return "cannot start " + program + ": " + std::strerror(err);
    // Once the parent's read end is gone, a write fails when the program closes its input;
    // otherwise it could block for good on a full pipe.
    pipe.closeRead();
    // A program that stops reading must not take the game down with SIGPIPE.
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    // This applies to the whole process, so the former handling is put back after writing.
    // Meanwhile a broken pipe shows up as an error from write.
    sigaction(SIGPIPE, &ignore, &previous);
    std::string problem;
    for (size_t written = 0; written < input.size();) {
        ssize_t n = ::write(pipe.writeEnd(), input.data() + written, input.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem = std::string("cannot write to it: ") + std::strerror(errno);
            break;
        }
        written += static_cast<size_t>(n);
    }
    // Has to come before the wait: a program that reads to the end of its input would not finish
    // while this end is open, and both sides would hang.
    pipe.closeWrite();
    sigaction(SIGPIPE, &previous, nullptr);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::string ended = exitText(status);
    // The program is waited for even after a failed write, but the write problem is then reported
    // in place of its exit status.
    return problem.empty() ? ended : problem;
}

std::string start(const std::string& program, const std::vector<std::string>& args) {
    reapEnded();
    std::vector<std::string> storage;
    auto argv = argvOf(program, args, storage);
    pid_t pid = 0;
    if (int err = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ); err != 0)
        return "cannot start " + program + ": " + std::strerror(err);
    // Only a failure to start is reported; how the program ends later is not.
    runningPrograms().push_back(pid);
    return {};
}

}  // namespace platform::desktop
