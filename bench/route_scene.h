/*
 * Builds a street as JSON in memory and returns it as text, which the window benchmark passes to
 * loadFromText. One helper describes a single shape; the generator calls it in loops, gathers the
 * results in one array and wraps that under "objects". Nothing is random and no state is kept, so
 * repeated calls give the same text and runs can be compared.
 */
#pragma once

// A route level's worth of shapes for the window benchmark and the README's
// screenshots, generated from a compact description: a road of straight
// strips, buildings and trees along both sides, lamps, parked cars, people at
// a stop, and the bus with a chase camera.

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

namespace bench {

inline nlohmann::json shapeObject(const std::string& name, const char* kind, float x, float y, float z,
                                  float sx, float sy, float sz, const char* colour, float yaw = 0) {
    // nlohmann::json makes an object of a braced list of pairs that start with a string, and an
    // array of other lists, so position, rotation and size become arrays of three numbers.
    return {{"name", name},
            {"position", {x, y, z}},
            {"rotation", {0, yaw, 0}},
            {"shape", {{"kind", kind}, {"size", {sx, sy, sz}}, {"color", colour}}}};
}

inline std::string routeSceneText() {
    using nlohmann::json;
    json objects = json::array();
    // The window benchmark finds this object and "Sun" by name, to move one and relight the other,
    // so a rename here needs one there.
    objects.push_back({{"name", "Chase Camera"},
                       {"position", {-2.5, 4.2, -14}},
                       {"rotation", {11, 8, 0}},
                       {"components", {{{"type", "Camera"}, {"farClipPlane", 280}, {"fieldOfView", 60}}}}});
    objects.push_back({{"name", "Sun"}, {"rotation", {38, -35, 0}}, {"components", {{{"type", "Light"}}}}});
    objects.push_back(shapeObject("Ground", "plane", 0, 0, 200, 900, 1, 900, "#5E8C45"));
    const char* buildingColours[] = {"#C9B79C", "#A3A9B5", "#D98C5F", "#8FA6BF", "#E0D6C3", "#B5746B"};
    const char* carColours[] = {"#D64541", "#3A78C4", "#F2F2F2", "#2E2E2E", "#F2C14E"};
    for (int i = 0; i < 12; ++i) {
        // Strips are 40 long and centred at z + 20, so they meet end to end: strip 0 covers -40 to
        // 0 and strip 11 covers 400 to 440.
        float z = -40.0f + 40.0f * static_cast<float>(i);
        // Raised by 0.02 so that the road and the ground do not share a plane and flicker.
        objects.push_back(
            shapeObject("Road" + std::to_string(i), "road", 0, 0.02f, z + 20, 9, 1, 40, "#3C3F44"));
        // The inner edge, 5.2 - 0.7 = 4.5, meets the edge of the 9-wide road.
        objects.push_back(shapeObject("Kerb" + std::to_string(i) + "L", "box", -5.2f, 0.1f, z + 20, 1.4f,
                                      0.2f, 40, "#B8B8B0"));
        objects.push_back(shapeObject("Kerb" + std::to_string(i) + "R", "box", 5.2f, 0.1f, z + 20, 1.4f, 0.2f,
                                      40, "#B8B8B0"));
        for (int b = 0; b < 3; ++b)
            for (int side = -1; side <= 1; side += 2) {
                // Names the building and varies its looks. Within a strip the offsets are 0, 2, 3,
                // 5, 6 and 8, which all differ modulo 7, so no two buildings share a number. For i
                // = 0, b = 2, side = 1, k is 8: height 17, width 12, x = 16.
                int k = i * 7 + b * 3 + (side + 1);
                float h = 6.0f + static_cast<float>((k * 37) % 19);
                float w = 8.0f + static_cast<float>((k * 13) % 5);
                objects.push_back(shapeObject("Building" + std::to_string(k), "box",
                                              static_cast<float>(side) * (14 + static_cast<float>(k % 3)),
                                              h / 2, z + 6.0f + 13.0f * static_cast<float>(b), w, h, 10,
                                              buildingColours[k % 6]));
            }
        for (int t = 0; t < 4; ++t) {
            float tz = z + 5 + 10.0f * static_cast<float>(t);
            for (int side = -1; side <= 1; side += 2) {
                float tx = static_cast<float>(side) * 7.6f;
                std::string n = "Tree" + std::to_string(i) + "_" + std::to_string(t) + (side < 0 ? "L" : "R");
                // Trees and lamps alternate along a strip, with the same kind on both sides.
                if ((i + t) % 2 == 0) {
                    objects.push_back(
                        shapeObject(n + "Trunk", "cylinder", tx, 1.2f, tz, 0.35f, 2.4f, 0.35f, "#6B4A2B"));
                    objects.push_back(
                        shapeObject(n + "Crown", "sphere", tx, 3.4f, tz, 2.6f, 2.8f, 2.6f, "#2F7D32"));
                } else {
                    objects.push_back(
                        shapeObject(n + "Lamp", "cylinder", tx, 2.5f, tz, 0.18f, 5, 0.18f, "#50555C"));
                    objects.push_back(
                        shapeObject(n + "Bulb", "sphere", tx, 5.1f, tz, 0.5f, 0.5f, 0.5f, "#FFF3C4"));
                }
            }
        }
        if (i % 2 == 1)
            objects.push_back(shapeObject("Car" + std::to_string(i), "box", 3, 0.8f, z + 15, 1.9f, 1.4f, 4.3f,
                                          carColours[i % 5], 180));
    }
    for (int p = 0; p < 6; ++p)
        objects.push_back(shapeObject("Passenger" + std::to_string(p), "capsule", 6.6f, 0.95f,
                                      26.0f + 1.1f * static_cast<float>(p), 0.55f, 1.8f, 0.55f,
                                      p % 2 ? "#2C6FB7" : "#C0392B"));
    objects.push_back(shapeObject("Shelter", "box", 7.4f, 1.5f, 28.5f, 1.2f, 3, 7, "#7FA7C9"));
    json bus = shapeObject("Bus", "box", 1.8f, 1.55f, 2, 2.6f, 2.9f, 11, "#F2B233");
    bus["children"] =
        json::array({shapeObject("BusWindows", "box", 0, 0.55f, 0.3f, 2.66f, 0.9f, 9.6f, "#BFE3FF"),
                     shapeObject("BusStripe", "box", 0, -0.55f, 0, 2.64f, 0.25f, 11.02f, "#1F5FA8")});
    for (int w = 0; w < 4; ++w) {
        // The hub sits at 1.55 - 1.0 = 0.55, half the 1.1 diameter, so the wheel just touches the
        // ground.
        json wheel = shapeObject("Wheel" + std::to_string(w), "cylinder", w % 2 ? 1.2f : -1.2f, -1.0f,
                                 w < 2 ? 3.6f : -3.4f, 1.1f, 0.5f, 1.1f, "#1E2024");
        // Lays the cylinder on its side, which makes its 0.5 height the tyre's width.
        wheel["rotation"] = {0, 0, 90};
        bus["children"].push_back(wheel);
    }
    // This copies the bus, so its children must be complete by now.
    objects.push_back(bus);
    return json{{"objects", objects}}.dump();
}

}  // namespace bench
