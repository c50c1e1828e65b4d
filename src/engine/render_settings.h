#pragma once

#include <memory>
#include <string>

#include "engine/cubemap.h"
#include "engine/material.h"
#include "engine/math.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };
enum class DefaultReflectionMode { Skybox, Custom };

// Engine-wide settings that outlive scene loads; each screen sets what it
// needs at its start.
struct RenderSettings {
    Color ambientLight{0.5f, 0.5f, 0.5f, 1};
    float ambientIntensity = 1;
    bool fog = false;
    Color fogColor{0.6f, 0.65f, 0.7f, 1};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    std::shared_ptr<Material> skybox;
    float reflectionIntensity = 1;
    // Reflections come from the sky, or from a cube map the game keeps up to date.
    DefaultReflectionMode defaultReflectionMode = DefaultReflectionMode::Skybox;
    std::shared_ptr<Cubemap> customReflection;
    // Asks for the ambient and reflection lighting to be worked out again from
    // the sky as it is now; the window does it before it next draws.
    void updateEnvironment() { ++environmentUpdates; }
    int environmentUpdates = 0;
    // A lightning flash is lighting the sky and the land this moment; the window brightens both.
    bool lightningFlash = false;
    int qualityLevel = 2;      // an index into the game's quality list: 0 is the richest
    int targetFrameRate = -1;  // -1: the platform's default
    int sleepTimeout = -2;     // -1: never sleep; -2: the system setting
    float physicsStep = 0.02f;

    MaterialLibrary materials;

    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
};

}  // namespace engine
