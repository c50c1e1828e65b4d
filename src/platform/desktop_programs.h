#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Starting the desktop's own programs: always directly, with an argument
// list, never through a shell.
namespace desktop {

// The program's full path when it is an executable file in a folder of $PATH.
std::optional<std::string> findOnPath(std::string_view program);

// Runs the program with `input` on its standard input and waits for it to
// exit. Returns an empty text when it exited with status 0, otherwise what went wrong.
std::string runWithInput(const std::string& program, const std::vector<std::string>& args,
                         std::string_view input);

// Starts the program and leaves it running (a settings screen stays open
// until the player closes it). Returns an empty text on success, otherwise
// what went wrong. Programs started earlier that have ended are reaped here.
std::string start(const std::string& program, const std::vector<std::string>& args);

}  // namespace desktop
}  // namespace platform
