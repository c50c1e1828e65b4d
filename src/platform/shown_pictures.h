#pragma once

#include <string>

#include "platform/picture.h"

namespace platform {

// Pictures the game makes as it runs (a photo's preview), each under the sprite name of the Image that
// shows it: the window draws the picture where that Image is. A new picture under a name replaces the
// one before and counts up its version, so that the window knows to take it again.
struct ShownPicture {
    const Picture* picture = nullptr;  // none under that name
    unsigned version = 0;
};

void showPicture(const std::string& sprite, Picture picture);
ShownPicture shownPicture(const std::string& sprite);

}  // namespace platform
