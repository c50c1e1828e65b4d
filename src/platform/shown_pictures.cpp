/*
 * Keeps the pictures made during a run, with their versions, by sprite name.
 */
#include "platform/shown_pictures.h"

#include <map>
#include <utility>

#include "engine/run_context.h"

namespace platform {

namespace {

struct Entry {
    Picture picture;
    unsigned version = 0;
};

std::map<std::string, Entry> board;

}  // namespace

void showPicture(const std::string& sprite, Picture picture) {
    Entry& entry = board[sprite];
    entry.picture = std::move(picture);
    // The first picture under a name gets version 1, so 0 is left for "none".
    ++entry.version;
}

ShownPicture shownPicture(const std::string& sprite) {
    auto it = board.find(sprite);
    if (it == board.end()) return {};
    // The pointer leads into the map: a later showPicture under this name changes what it shows.
    return {&it->second.picture, it->second.version};
}

}  // namespace platform

// Each run starts from these values (engine::RunContext).
COACHLINE_RUN_VALUE(platform::board);
