#pragma once

#include <memory>

#include "engine/cubemap.h"
#include "engine/game_object.h"

namespace engine {

enum class ReflectionProbeMode { Baked, Realtime, Custom };
enum class ReflectionProbeRefreshMode { OnAwake, EveryFrame, ViaScripting };
enum class ReflectionProbeTimeSlicing { AllFacesAtOnce, IndividualFaces, NoTimeSlicing };

// Captures the surroundings into a cube map for reflections. Only realtime
// probes render at run time. A render asked for during a frame completes at
// that frame's end (after the late updates, where the window draws), so its
// texture is there from the next frame on, never within the frame that asked.
class ReflectionProbe : public Component {
    COACHLINE_COMPONENT(ReflectionProbe)
  public:
    ReflectionProbeMode mode = ReflectionProbeMode::Baked;
    ReflectionProbeRefreshMode refreshMode = ReflectionProbeRefreshMode::OnAwake;
    ReflectionProbeTimeSlicing timeSlicing = ReflectionProbeTimeSlicing::AllFacesAtOnce;
    int resolution = 128;
    bool hdr = true;
    int cullingMask = -1;  // layers drawn into the faces; 0 draws the sky alone
    float intensity = 1;

    // Asks for a render; returns its id, or 0 when the probe cannot render
    // now (not realtime, or not on a shown object).
    int renderProbe();
    bool isFinishedRendering(int renderId) const { return renderId != 0 && renderId <= completed_; }
    // The faces of the latest finished render; empty until the first one.
    const std::shared_ptr<Cubemap>& texture() const { return texture_; }
    int completedRenders() const { return completed_; }

    static void describe(Layout<ReflectionProbe>& l);

  protected:
    void onEnable() override;
    void lateUpdate() override;

  private:
    void completePendingRender();

    std::shared_ptr<Cubemap> texture_;
    int requested_ = 0;
    int completed_ = 0;
};

}  // namespace engine
