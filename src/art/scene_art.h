#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "art/bus_model.h"
#include "art/contact_shadow.h"
#include "art/figure.h"
#include "art/mesh.h"
#include "art/scenery.h"
#include "art/surface.h"
#include "engine/game_object.h"

namespace art {

// One model drawn this frame: a mesh placed in the world, with how lit each of
// its lamp groups is (0 dark … 1 fully lit).
struct Piece {
    const Mesh* mesh = nullptr;
    engine::Vec3 position;
    engine::Quat rotation;
    engine::Vec3 scale{1, 1, 1};
    std::array<float, kGlowGroups> glow{};
    float alpha = 1;        // below 1 it is blended over what lies behind
    bool twoSided = false;  // flat: seen from both sides, casts no shadow
    Surface surface = Surface::None;
};

// What the renderer does with a shown object.
enum class Role {
    Shape,      // drawn as its shape
    Hidden,     // not drawn: a trigger zone, or a part a model stands in for
    Dressed,    // drawn by the models `dress` gives
    Decorated,  // drawn as its shape, with the models `dress` gives added
};

// The world's switches a frame of models depends on.
struct Conditions {
    float time = 0;  // seconds, for blinking and swaying
    // How dark the sky leaves the world: 0 broad day … 1 full night. Lamps, lit windows and headlights
    // come on from a dim sky (an overcast, rainy day); the pools of light they throw show only in the dark.
    float darkness = 0;
    bool night() const { return darkness > kLampsOnDarkness; }
    static constexpr float kLampsOnDarkness = 0.2f;
    // How strongly a pool of lamplight shows on the ground: none until dusk is well on, full at night.
    float poolStrength() const { return std::clamp((darkness - 0.6f) / 0.3f, 0.0f, 1.0f); }
    // Whether a sphere is in view: people out of it are not posed. Unset, all are.
    std::function<bool(const engine::Vec3&, float)> inView;
    // Vehicles, people, trees and shelters lay soft shadows on the ground (where the sun casts none).
    bool contactShadows = false;
};

// Decides, object by object, what stands in for the scenes' boxes: buses with
// their lamps, door and wheels, people walking, and trigger zones kept out of
// sight. Models are built once for each look and kept for the program's life.
class SceneArt {
  public:
    Role roleOf(const engine::GameObject& object) const;
    // The models of a Dressed object, appended to `out`; people go to the frame's crowd.
    void dress(const engine::GameObject& object, const Conditions& when, std::vector<Piece>& out);

    // People are posed into one mesh in world space each frame, one draw for all.
    void beginFrame(float dt);
    const Mesh& crowd() const { return crowd_; }
    // The frame's contact shadows, one mesh in world space, when the conditions asked for them.
    const ShadowMesh& contactShadows() const { return shadows_; }
    // Hills and far fields round the camera, one unit across, for every outdoor scene.
    const Mesh& horizon();
    // A road strip was dressed this frame: the scene is outdoors.
    bool outdoors() const { return outdoors_; }
    // What falls from the sky this frame, from the weather effects that are shown.
    Weather weather() const { return weather_; }
    const Mesh& precipitation(Weather weather);
    void endFrame();

    // The model a bus body is drawn with (built on first use).
    const BusModel& busModel(const BusLook& look);
    static BusLook lookOf(const engine::GameObject& body);

  private:
    struct Walker {
        std::string name;
        engine::Vec3 last;
        float phase = 0, walk = 0, heading = 0;
        bool seen = false;
    };
    void dressBus(const engine::GameObject& body, const Conditions& when, std::vector<Piece>& out);
    std::array<float, kGlowGroups> lampsOf(const engine::GameObject& vehicle, const engine::GameObject& body,
                                           const Conditions& when);
    void dressWheel(const engine::GameObject& wheel, std::vector<Piece>& out);
    // A person standing on `feet`; `index` staggers the idle sway between people.
    void dressFigure(const engine::GameObject& root, const engine::Vec3& feet, const Outfit& outfit,
                     int index, const Conditions& when);
    const Mesh& wheelMesh(float radius);
    const Mesh& cached(const std::string& key, const std::function<Mesh()>& build);
    void dressScenery(const engine::GameObject& object, const Conditions& when, std::vector<Piece>& out);
    void dressShelter(const engine::GameObject& shelter, const Conditions& when);
    void addShadow(const Conditions& when, const ContactShadow& shadow);

    std::map<std::string, std::unique_ptr<BusModel>> buses_;
    std::map<int, std::unique_ptr<Mesh>> wheels_;
    std::map<std::string, std::unique_ptr<Mesh>> scenery_;
    std::map<const engine::GameObject*, Walker> walkers_;
    MeshBuilder crowdBuilder_;
    Mesh crowd_;
    ShadowMesh shadows_;
    float dt_ = 0;
    bool outdoors_ = false;
    Weather weather_ = Weather::None;
};

// Shapes that only mark a place for the game's logic: trigger volumes that are
// not one of the markers a level shows the player.
bool isHiddenZone(const engine::GameObject& object);
bool isBusBody(const engine::GameObject& object);
bool isFigureRoot(const engine::GameObject& object);
// A person laid out as one capsule (a collider of his own) with a sphere `…head` among its children: the
// player on foot.
bool isCapsulePerson(const engine::GameObject& object);
bool isTreeRoot(const engine::GameObject& object);
// A building's box, drawn with window rows, a door and a ledge: the streets' houses (and the lighter city's
// `lighthouse…` copies of them), and the terminals', depots' and check posts' halls and huts.
bool isBuilding(const engine::GameObject& object);
// A bus shelter: an empty object whose first child is its roof box, named after it (`NAMEroof`).
bool isShelterRoot(const engine::GameObject& object);
// A `zebra…` plane lying on a road: drawn as the crossing's white bars.
bool isZebraCrossing(const engine::GameObject& object);
// Grey road strips are paved (lane paint, kerbs); any other colour is a dirt track.
bool isPavedRoad(const engine::Color& color);
// Rain or snow, for a weather effect's object; None for anything else.
Weather weatherOf(const engine::GameObject& object);

}  // namespace art
