#include "app/command_line.h"

#include <cstdio>

namespace app {

int runCommandLine(int, char**) {
    std::puts("coachline");
    return 0;
}

}  // namespace app
