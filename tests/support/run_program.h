#pragma once

#include <filesystem>

#include <string>
#include <vector>
#include "support/temp_folder.h"

namespace testing_support {

struct ProgramResult {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

// Runs the game's program with these arguments (and environment entries
// "NAME=value", each replacing the variable of that name), without a shell,
// and collects what it printed.
ProgramResult runCoachline(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
// The same for any program: argv[0] is its path.
ProgramResult runProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});

}  // namespace testing_support
