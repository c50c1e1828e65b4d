// The script harness only parses. The runner that shares the parser's file can also play a level
// on the autoplay, which needs the whole game; these programs never run a script, so the autoplay
// it would call is left out and stops the program if it were ever reached.
#include <cstdlib>

#include "app/autoplay.h"

namespace app {

Autoplay::Autoplay(engine::Engine& engine, double fps) : engine_(engine), fps_(fps) {
    std::abort();
}

int Autoplay::play(const std::string&, std::ostream&) {
    std::abort();
}

}  // namespace app
