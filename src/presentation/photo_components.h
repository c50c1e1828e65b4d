#pragma once

namespace presentation {

// Registers the photo and share components so that layout files can name them.
void registerPhotoComponents();

}  // namespace presentation
