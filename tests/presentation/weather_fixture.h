/*
 * Loads the driving scene for the weather tests and gives them short ways to read its light, road,
 * sky and buttons. The constructor fills the material library first, and loadDrive() then builds
 * the scene. The helpers use what they find without a check, so call them only while a scene with
 * those objects is loaded.
 */
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "engine/camera.h"
#include "engine/prefs.h"
#include "presentation/presentation_fixture.h"
#include "presentation/skyboxe_blender_controller.h"

namespace testing_support {

inline std::string fixtureFile(const std::string& name) {
    return std::string(COACHLINE_TEST_FIXTURES) + "/presentation/" + name;
}

// A file that cannot be opened reads as an empty string, so the failure shows only where the text
// is used.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The driving-scene fixture: sun, sky, road, mountains, bus headlights,
// rain, fog and fireflies, and the weather and headlight buttons.
class WeatherFixture : public PresentationFixture {
  protected:
    WeatherFixture() { engine.render().materials.load(fixtureFile("weather_materials.json")); }

    void loadDrive() { loadLayout(readFile(fixtureFile("weather_drive.json")), "WeatherDrive"); }

    // Looked up afresh on each call, so it is right after a reload; a reference kept across a load
    // is not.
    Skyboxe_BlenderController& controller() { return *find("Controller")->get<Skyboxe_BlenderController>(); }
    engine::Light& sun() { return *find("Sun")->get<engine::Light>(); }
    bool shown(const char* name) { return find(name)->activeInHierarchy(); }
    bool interactable(const char* name) { return find(name)->get<engine::Button>()->interactable; }
    float roadWetness() { return material("Fixture/Road")->getFloat("_WetBlend"); }
    float exposure() { return sky()->getFloat("_Exposure"); }
};

}  // namespace testing_support
