#pragma once

namespace app::window {

// ALSA's library prints its own complaints on stderr when it finds no sound
// card ("ALSA lib pcm.c: … Unknown PCM default"); the game says so itself in
// one line. Silences them where the library is there; does nothing elsewhere.
void quietAlsa();

}  // namespace app::window
