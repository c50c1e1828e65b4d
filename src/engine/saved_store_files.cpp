#include "engine/saved_store_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>
#include <vector>

namespace engine::store_files {

namespace fs = std::filesystem;

namespace {

// The companions SQLite keeps beside a database; they go wherever the main file goes, since a leftover
// log would otherwise be replayed into a fresh store.
constexpr std::array<const char*, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

// The log's layout: a 32-byte header, then frames of a 24-byte header and one page each.
constexpr size_t kLogHeaderSize = 32;
constexpr size_t kFrameHeaderSize = 24;
constexpr uint32_t kLogMagic = 0x377f0682;  // the low bit says whether checksums read words big-endian
constexpr uint32_t kLogFormat = 3007000;
// The index file ("-shm") starts with two copies of a 48-byte header.
constexpr size_t kIndexHeaderSize = 48;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t bigEndian32(const std::string& bytes, size_t at) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | uint32_t{b[3]};
}

uint32_t littleEndian32(const std::string& bytes, size_t at) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return (uint32_t{b[3]} << 24) | (uint32_t{b[2]} << 16) | (uint32_t{b[1]} << 8) | uint32_t{b[0]};
}

// The log's running checksum: over 8-byte steps, words read in the order the log's magic names.
struct Checksum {
    uint32_t s1 = 0;
    uint32_t s2 = 0;
    bool operator==(const Checksum&) const = default;
};
Checksum checksum(const std::string& bytes, size_t at, size_t size, bool bigEndianWords, Checksum in) {
    for (size_t i = at; i + 8 <= at + size; i += 8) {
        const uint32_t x0 = bigEndianWords ? bigEndian32(bytes, i) : littleEndian32(bytes, i);
        const uint32_t x1 = bigEndianWords ? bigEndian32(bytes, i + 4) : littleEndian32(bytes, i + 4);
        in.s1 += x0 + in.s2;
        in.s2 += x1 + in.s1;
    }
    return in;
}

bool validPageSize(uint32_t size) {
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

// The main file's page size, or 0 when it has no readable database header.
uint32_t mainPageSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string header(100, '\0');
    if (!in.read(header.data(), static_cast<std::streamsize>(header.size()))) return 0;
    if (header.compare(0, 16, std::string("SQLite format 3", 16)) != 0) return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(header.data() + 16);
    const uint32_t size = (uint32_t{b[0]} << 8) | b[1];
    return size == 1 ? 65536 : size;
}

struct Frame {
    uint32_t page;
    size_t offset;  // of its page data in the log
};

// What the log holds as SQLite would read it.
struct LogReading {
    std::string problem;    // why SQLite would drop frames the log holds; empty when none
    uint32_t pageSize = 0;  // 0 when the header is unreadable
    uint32_t committedFrames = 0;
    uint32_t committedPages = 0;  // the database's size in pages after the last commit
    std::vector<Frame> frames;    // every committed frame, in order
    std::string salt;             // the header's two salt words as stored
};

LogReading readLog(const std::string& log) {
    LogReading r;
    if (log.size() < kLogHeaderSize) {
        r.problem = "its log is cut inside its header";
        return r;
    }
    const uint32_t magic = bigEndian32(log, 0);
    if ((magic & ~1u) != kLogMagic || bigEndian32(log, 4) != kLogFormat) {
        r.problem = "its log has no valid header";
        return r;
    }
    const bool bigEndianWords = (magic & 1u) != 0;
    const Checksum headerSum = checksum(log, 0, 24, bigEndianWords, {});
    if (headerSum != Checksum{bigEndian32(log, 24), bigEndian32(log, 28)} ||
        !validPageSize(bigEndian32(log, 8))) {
        r.problem = "its log header fails its checksum";
        return r;
    }
    r.pageSize = bigEndian32(log, 8);
    r.salt = log.substr(16, 8);

    const size_t frameSize = kFrameHeaderSize + r.pageSize;
    Checksum running = headerSum;
    std::vector<Frame> pending;
    size_t at = kLogHeaderSize;
    for (; at + frameSize <= log.size(); at += frameSize) {
        const uint32_t page = bigEndian32(log, at);
        if (page == 0 || log.compare(at + 8, 8, r.salt) != 0) break;
        Checksum sum = checksum(log, at, 8, bigEndianWords, running);
        sum = checksum(log, at + kFrameHeaderSize, r.pageSize, bigEndianWords, sum);
        if (sum != Checksum{bigEndian32(log, at + 16), bigEndian32(log, at + 20)}) break;
        running = sum;
        pending.push_back({page, at + kFrameHeaderSize});
        if (const uint32_t pages = bigEndian32(log, at + 4); pages != 0) {
            r.frames.insert(r.frames.end(), pending.begin(), pending.end());
            pending.clear();
            r.committedFrames = static_cast<uint32_t>(r.frames.size());
            r.committedPages = pages;
        }
    }
    // Past the readable frames a kill leaves the frames of its unfinished commit, the last of them maybe
    // cut short (the kernel stops a killed write between memory pages), and frames of an earlier pass
    // through the file, which carry other salts. A frame of this pass beyond a broken one means frames
    // were lost; a log cut short is told from a kill by the index (indexedFrames).
    for (size_t next = at + frameSize; next + frameSize <= log.size(); next += frameSize) {
        if (log.compare(next + 8, 8, r.salt) == 0) {
            r.problem =
                "its log has a damaged frame " + std::to_string((at - kLogHeaderSize) / frameSize + 1);
            return r;
        }
    }
    return r;
}

// The last commit the index file ("-shm") saw, when it has a sound header for this log.
std::optional<uint32_t> indexedFrames(const fs::path& file, const std::string& salt) {
    const std::string index = readAll(file.string() + "-shm");
    if (index.size() < 2 * kIndexHeaderSize) return std::nullopt;
    if (index.compare(0, kIndexHeaderSize, index, kIndexHeaderSize, kIndexHeaderSize) != 0)
        return std::nullopt;
    uint32_t words[12];
    std::memcpy(words, index.data(), sizeof words);  // the index is in the machine's own byte order
    const bool initialised = index[12] == 1;
    if (words[0] != kLogFormat || !initialised) return std::nullopt;
    Checksum sum;
    for (int i = 0; i < 10; i += 2) {
        sum.s1 += words[i] + sum.s2;
        sum.s2 += words[i + 1] + sum.s1;
    }
    if (sum != Checksum{words[10], words[11]}) return std::nullopt;
    if (index.compare(32, 8, salt) != 0) return std::nullopt;  // an index of an earlier pass
    return words[4];
}

bool pathTaken(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    // Anything but a clear "not there" counts as taken: the move must never replace a file.
    return !(fs::status_known(status) && status.type() == fs::file_type::not_found);
}

// 0 or an errno value. Never replaces an existing file, even against a racing writer.
int renameNoReplace(const fs::path& from, const fs::path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    const int error = errno;
    if (error != EINVAL && error != ENOSYS) return error;
    // The filesystem has no no-replace rename; the check right before is the best left.
    if (pathTaken(to)) return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// 0 or an errno value. The copy is new (never replaces a file) and on the disk when this returns.
int copyNoReplace(const fs::path& from, const fs::path& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        for (ssize_t done = 0; error == 0 && done < n;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0)
                error = errno;
            else
                done += w;
        }
        if (error) break;
    }
    if (error == 0 && ::fsync(out) != 0) error = errno;
    ::close(in);
    if (::close(out) != 0 && error == 0) error = errno;
    if (error) ::unlink(to.c_str());
    return error;
}

std::string timestampNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    const size_t size = std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return std::string(buffer, size);
}

template <typename Transfer>
std::optional<fs::path> putAside(const fs::path& file, std::string& error, Transfer transfer) {
    const std::string base = file.string() + ".damaged-" + timestampNow();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const fs::path target = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        bool taken = pathTaken(target);
        for (const char* suffix : kCompanionSuffixes) taken = taken || pathTaken(target.string() + suffix);
        if (taken) continue;

        int result = pathTaken(file) ? transfer(file, target) : 0;
        if (result == EEXIST) continue;  // someone took the name just now
        for (size_t i = 0; result == 0 && i < kCompanionSuffixes.size(); ++i) {
            const fs::path companion = file.string() + kCompanionSuffixes[i];
            if (pathTaken(companion)) result = transfer(companion, target.string() + kCompanionSuffixes[i]);
        }
        if (result != 0) {
            error = std::generic_category().message(result);
            return std::nullopt;
        }
        return target;
    }
    error = "no free name to move it to";
    return std::nullopt;
}

}  // namespace

PairCheck checkPair(const fs::path& file) {
    std::error_code ec;
    const auto logSize = fs::file_size(logOf(file), ec);
    if (ec || logSize == 0) return {};
    const auto mainSize = fs::file_size(file, ec);
    if (ec) return {};  // no main file: SQLite starts a new one and resets the log itself

    // A main file that is no database at all goes aside whole, log and all, when SQLite finds it so.
    const uint32_t pageSize = mainPageSize(file);
    if (mainSize > 0 && pageSize == 0) return {};

    const std::string log = readAll(logOf(file));
    const LogReading reading = readLog(log);
    if (mainSize == 0) {
        if (reading.committedFrames == 0) {
            return {PairCheck::Verdict::DamagedLog,
                    "its main file is empty and " +
                        (reading.problem.empty() ? std::string("its log holds no commit") : reading.problem)};
        }
        return {PairCheck::Verdict::EmptyStoreBesideLog, "its main file is empty beside a log"};
    }
    if (!reading.problem.empty()) return {PairCheck::Verdict::DamagedLog, reading.problem};
    if (pageSize != 0 && pageSize != reading.pageSize) {
        return {PairCheck::Verdict::DamagedLog, "its log's page size differs from its main file's"};
    }
    if (const auto indexed = indexedFrames(file, reading.salt);
        indexed && *indexed > reading.committedFrames) {
        return {PairCheck::Verdict::DamagedLog, "its log lost frames its index holds"};
    }
    return {};
}

std::optional<int> rebuildFromLog(const fs::path& file, std::string& error) {
    const std::string log = readAll(logOf(file));
    const LogReading reading = readLog(log);
    if (reading.committedFrames == 0) {
        error = "the log holds no commit";
        return std::nullopt;
    }
    std::map<uint32_t, size_t> latest;  // page number -> offset of its last committed copy
    for (const Frame& f : reading.frames) {
        if (f.page <= reading.committedPages) latest[f.page] = f.offset;
    }
    // The main file is empty, so every page of the database must come from the log.
    for (uint32_t page = 1; page <= reading.committedPages; ++page) {
        if (latest.find(page) == latest.end()) {
            error = "the log does not hold page " + std::to_string(page) + " of " +
                    std::to_string(reading.committedPages);
            return std::nullopt;
        }
    }
    std::string image(static_cast<size_t>(reading.committedPages) * reading.pageSize, '\0');
    for (const auto& [page, offset] : latest)
        image.replace(static_cast<size_t>(page - 1) * reading.pageSize, reading.pageSize, log, offset,
                      reading.pageSize);
    const fs::path rebuilt = file.string() + ".rebuilt";
    {
        std::ofstream out(rebuilt, std::ios::binary | std::ios::trunc);
        out.write(image.data(), static_cast<std::streamsize>(image.size()));
        out.flush();
        if (!out) {
            error = "the rebuilt file could not be written";
            std::error_code ignored;
            fs::remove(rebuilt, ignored);
            return std::nullopt;
        }
    }
    std::error_code ec;
    fs::rename(rebuilt, file, ec);
    if (!ec) fs::remove(logOf(file), ec);
    if (!ec) fs::remove(file.string() + "-shm", ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    return static_cast<int>(latest.size());
}

std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
    return putAside(file, error, renameNoReplace);
}

std::optional<fs::path> copyAside(const fs::path& file, std::string& error) {
    return putAside(file, error, copyNoReplace);
}

}  // namespace engine::store_files
