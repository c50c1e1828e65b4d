/*
 * Converts between double and text with to_chars and from_chars, so the locale never changes the
 * decimal point.
 */
#include "platform/number_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace platform {

std::string numberText(double value) {
    if (value == 0) value = 0;  // no "-0"
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

std::optional<double> parseNumber(std::string_view text) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // Stopping short of the end rejects "5x"; from_chars does read "inf" and "nan", so isfinite
    // has to refuse them.
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace platform
