#pragma once

#include <string>

namespace ads {

// The text without the blanks around it.
std::string trimmed(const std::string& text);
std::string lowerCased(std::string text);

}  // namespace ads
