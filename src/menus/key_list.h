#pragma once

#include <string>
#include <vector>

namespace menus {

// The controls and their keys as the front end has bound them, one line a
// control ("Horn   H   pad B"), for the settings panel to show. A run
// without the window has none.
void setKeyList(std::vector<std::string> lines);
const std::vector<std::string>& keyList();

}  // namespace menus
