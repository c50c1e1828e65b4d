/*
 * Joins a tail cut from the value to a tag hashed over all its bytes, so equal tails still tend to
 * differ.
 */
#include "engine/elided_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "engine/log.h"

namespace engine {

std::string elided(std::string_view secret) {
    if (secret.empty()) return "\"\"";
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : secret) hash = (hash ^ c) * 16777619u;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04x", static_cast<unsigned>((hash ^ (hash >> 16)) & 0xffff));
    std::string out = "...";
    // A 5-character value shows 2, a single character none.
    const size_t shown = std::min<size_t>(4, secret.size() / 2);
    out += oneLine(secret.substr(secret.size() - shown));
    return out + "#" + digits;
}

}  // namespace engine
