#pragma once

#include "engine/widgets.h"

// The volume slider of the settings panel: sets the master volume and keeps it under "VolumeValue".
class VolumeSaveController : public engine::Component {
    COACHLINE_COMPONENT(VolumeSaveController)
  public:
    engine::Ref<engine::Slider> Volumeslider;

    // Bound to the slider's change event; saves the slider's own value.
    void VolumeSlider(float value);

    static void describe(engine::Layout<VolumeSaveController>& l);

  protected:
    void start() override;

  private:
    void load();
};
