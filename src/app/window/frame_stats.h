#pragma once

namespace app::window {

// Frames per second and frame time over the last half second, for the F3 view.
class FrameStats {
  public:
    void frame(double seconds);
    double framesPerSecond() const { return fps_; }
    double frameMilliseconds() const { return ms_; }
    double worstMilliseconds() const { return worstShown_; }

  private:
    double windowTime_ = 0;
    int windowFrames_ = 0;
    double worst_ = 0;
    double fps_ = 0;
    double ms_ = 0;
    double worstShown_ = 0;
};

}  // namespace app::window
