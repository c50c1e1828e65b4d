/*
 * Replaces a file in one step: the bytes go to a sibling file, which is synced, closed and renamed
 * over the target. Each failure returns at once with its reason, and the TemporaryFile guard then
 * closes the descriptor and removes the partial file. Only a successful rename leads to keep().
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform {

namespace {
std::string lastError() {
    return std::strerror(errno);
}

// Closes the descriptor and, unless released, removes the temporary file.
class TemporaryFile {
  public:
    explicit TemporaryFile(std::filesystem::path path) : path_(std::move(path)) {
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!kept_) {
            std::error_code ec;
            std::filesystem::remove(path_, ec);
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_; }
    bool close() {
        int fd = fd_;
        // The descriptor is forgotten before it is closed, so the destructor cannot close it a
        // second time, even when this close fails.
        fd_ = -1;
        return ::close(fd) == 0;
    }
    void keep() { kept_ = true; }

  private:
    std::filesystem::path path_;
    int fd_ = -1;
    bool kept_ = false;
};
}  // namespace

std::string writeFileAtomically(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) return ec.message();
    }
    std::filesystem::path temporary = file;
    // Staying in the target's folder normally means the same file system, which rename needs.
    temporary += ".part";
    TemporaryFile out(temporary);
    if (out.fd() < 0) return lastError();
    for (size_t written = 0; written < bytes.size();) {
        // A write may take fewer bytes than asked, so the loop goes on from where it stopped; a
        // call interrupted by a signal is repeated.
        ssize_t n = ::write(out.fd(), bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return lastError();
        }
        written += static_cast<size_t>(n);
    }
    // Syncing has to come before the rename, or a crash could leave the final name on data that
    // never reached the disk.
    if (::fsync(out.fd()) != 0) return lastError();
    if (!out.close()) return lastError();
    std::filesystem::rename(temporary, file, ec);
    if (ec) return ec.message();
    out.keep();
    return {};
}

}  // namespace platform
