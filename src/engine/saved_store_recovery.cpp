/*
 * Turns a list of changes into a line-based text and back again. write builds the whole text in
 * memory, puts it into a temporary file, syncs that and renames it into place, so a failed write
 * leaves the earlier file as it was. read goes through the text line by line and hands out changes
 * only when the header, each line and the counted end line fit. line and parseLine mirror each
 * other, as do hex and unhex, so a change of format has to be made on both sides.
 */
#include "engine/saved_store_recovery.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <system_error>

namespace engine::store_recovery {

namespace fs = std::filesystem;

namespace {

// Compared as a whole line when reading: a file with another first line counts as damaged.
constexpr std::string_view kHeader = "coachline saved store recovery 1";

// The loop variable is unsigned on purpose: as a signed char, a byte above 0x7f would shift to a
// negative index into kDigits. Byte 0xaf gives "af".
std::string hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out.push_back(kDigits[c >> 4]);
        out.push_back(kDigits[c & 0xf]);
    }
    return out;
}

// Refuses an odd length and any pair that is not read to its end: for "4g" the conversion stops
// after the 4. Empty text is valid and gives an empty string, not nothing.
std::optional<std::string> unhex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        unsigned value = 0;
        const auto result = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
        if (result.ec != std::errc() || result.ptr != text.data() + i + 2) return std::nullopt;
        out.push_back(static_cast<char>(value));
    }
    return out;
}

// The value is turned into text first and then into hex, so blanks and line breaks in it cannot
// split the line. Deleting the key "a" gives "delete 61".
std::string line(const Change& c) {
    if (!c.value) return "delete " + hex(c.key);
    const StoredValue& v = *c.value;
    std::string text;
    if (const int* i = std::get_if<int>(&v))
        text = std::to_string(*i);
    else if (const float* f = std::get_if<float>(&v))
        text = formatStoredFloat(*f);
    else
        text = std::get<std::string>(v);
    // The variant's index is used as the StoredType, so both must list their types in the same
    // order. The names written here must be the ones parseValue compares with.
    return "set " + std::string(storedTypeName(static_cast<StoredType>(v.index()))) + " " + hex(c.key) + " " +
           hex(text);
}

// Numbers must use up the whole text: "12x" stops at the x and is refused, as is a number out of
// range or an empty text. Text values are taken as they are, even when empty.
std::optional<StoredValue> parseValue(std::string_view type, const std::string& text) {
    if (type == "text") return StoredValue(text);
    if (type == "int") {
        int i = 0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), i);
        if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
        return StoredValue(i);
    }
    if (type == "float") {
        float f = 0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), f);
        if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
        return StoredValue(f);
    }
    return std::nullopt;
}

// Fields are separated by single blanks; an empty text value is an empty last field.
std::vector<std::string_view> fields(std::string_view text) {
    std::vector<std::string_view> out;
    for (size_t start = 0;;) {
        const size_t blank = text.find(' ', start);
        // With no blank left, the length is npos and the piece runs to the end: "set text 61 "
        // gives four fields, the last one empty. The views point into the caller's text and must
        // not outlive it.
        out.push_back(text.substr(start, blank == std::string_view::npos ? blank : blank - start));
        if (blank == std::string_view::npos) return out;
        start = blank + 1;
    }
}

// The number of fields must match exactly, so a doubled blank, which adds an empty field, makes
// the line unreadable.
std::optional<Change> parseLine(std::string_view text) {
    const std::vector<std::string_view> f = fields(text);
    if (f.size() == 2 && f[0] == "delete") {
        auto key = unhex(f[1]);
        if (!key) return std::nullopt;
        return Change{std::move(*key), std::nullopt};
    }
    if (f.size() == 4 && f[0] == "set") {
        auto key = unhex(f[2]);
        auto valueText = unhex(f[3]);
        if (!key || !valueText) return std::nullopt;
        auto value = parseValue(f[1], *valueText);
        if (!value) return std::nullopt;
        return Change{std::move(*key), std::move(value)};
    }
    return std::nullopt;
}

// Returns 0 or the errno of the failure. A single write may take only part of the bytes, so it
// goes on from `done`; an interrupted call is repeated.
int writeAll(int fd, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) return errno;
        done += static_cast<size_t>(w);
    }
    return 0;
}

}  // namespace

fs::path fileFor(const fs::path& store) {
    return store.string() + ".recovery";
}

std::string write(const fs::path& file, const std::vector<Change>& changes) {
    std::string text(kHeader);
    text += '\n';
    for (const Change& c : changes) text += line(c) + '\n';
    text += "end " + std::to_string(changes.size()) + '\n';

    // It lies in the same folder as the target, so the rename stays within one file system and
    // swaps the files in one step. A leftover from an earlier try is truncated.
    const fs::path temporary = file.string() + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return std::generic_category().message(errno);
    int error = writeAll(fd, text);
    // The data must be on disk before the rename; otherwise a power cut could leave the final name
    // on a file with missing contents.
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    // The descriptor is closed after a failure too, but only the first error is kept for the
    // message.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && std::rename(temporary.c_str(), file.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return std::generic_category().message(error);
    }
    // The rename itself lasts only once the folder is synced.
    if (const int dir = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(),
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

// Absent is the starting state and stays when there is no file. A file that exists but cannot be
// opened gives an empty text and so ends as damaged, without a header.
Reading read(const fs::path& file) {
    Reading r;
    std::error_code ec;
    if (!fs::exists(file, ec)) return r;
    std::ifstream in(file, std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Drops the changes gathered so far, so a damaged file never hands out part of its list.
    auto damaged = [&](std::string problem) {
        r.state = Reading::State::Damaged;
        r.changes.clear();
        r.problem = std::move(problem);
        return r;
    };
    std::istringstream lines(all);
    std::string text;
    if (!std::getline(lines, text) || text != kHeader) return damaged("no recovery header");
    size_t number = 1;
    while (std::getline(lines, text)) {
        ++number;
        if (text.rfind("end ", 0) == 0) {
            // After two changes only "end 2" fits, and nothing may follow it. A missing line break
            // after the end line is accepted, since peek then reports the end as well.
            if (text != "end " + std::to_string(r.changes.size()) || lines.peek() != EOF)
                return damaged("its end line does not match, line " + std::to_string(number));
            r.state = Reading::State::Read;
            return r;
        }
        std::optional<Change> change = parseLine(text);
        if (!change) return damaged("unreadable line " + std::to_string(number));
        r.changes.push_back(std::move(*change));
    }
    return damaged("cut before its end line");
}

}  // namespace engine::store_recovery
