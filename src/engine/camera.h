#pragma once

#include "engine/game_object.h"

namespace engine {

class Camera : public Component {
    COACHLINE_COMPONENT(Camera)
  public:
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    Color backgroundColor{0.2f, 0.3f, 0.45f, 1};

    // The camera the window draws through: of the enabled cameras on shown
    // objects, the one with the greatest depth, the latest made on a tie.
    static Ref<Camera> main();

    static void describe(Layout<Camera>& l);
};

enum class LightType { Directional, Point, Spot };

// A light's kind by its name in a layout: "Directional", "Point" or "Spot".
template <>
struct FieldTraits<LightType> {
    static void bind(LightType& out, const LayoutValue& v, BindContext& ctx);
};

class Light : public Component {
    COACHLINE_COMPONENT(Light)
  public:
    LightType type = LightType::Directional;
    Color color{1, 0.96f, 0.9f, 1};
    float intensity = 1;
    float range = 10;
    bool shadows = true;

    static void describe(Layout<Light>& l);
};

}  // namespace engine
