#pragma once

namespace app {

// The program's entry: parses the command line and runs what it asks for.
// Returns the process exit code.
int runCommandLine(int argc, char** argv);

}  // namespace app
