#pragma once

#include <exception>
#include <string>

namespace engine {

// Why a text outside the game could not be read as JSON, in a few words that
// never repeat the text itself: settings files hold keys, and a log line must
// not carry them. Any exception of the parser counts, not only its syntax
// errors (a number too large for a double is a range error, for one).
std::string jsonFailure(const std::exception& failure);

}  // namespace engine
