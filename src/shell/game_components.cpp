#include "shell/game_components.h"

namespace shell {

void registerShellComponents() {}

}  // namespace shell
