#include "engine/json_failure.h"

#include <new>
#include <nlohmann/json.hpp>

namespace engine {

std::string jsonFailure(const std::exception& failure) {
    if (const auto* syntax = dynamic_cast<const nlohmann::json::parse_error*>(&failure)) {
        std::string why = syntax->what();
        if (auto close = why.find("] "); close != std::string::npos) why = why.substr(close + 2);
        // The parser quotes the token it stopped at; that token is the file's own text.
        if (auto quoted = why.find("; last read:"); quoted != std::string::npos) why.resize(quoted);
        return why;
    }
    if (const auto* range = dynamic_cast<const nlohmann::json::out_of_range*>(&failure)) {
        if (range->id == 406) return "a number is too large";
        return "a value is out of range";
    }
    if (dynamic_cast<const std::bad_alloc*>(&failure)) return "it is too large to read";
    return "it cannot be read as JSON";
}

}  // namespace engine
