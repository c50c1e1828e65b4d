/*
 * Decides how each object of a level is drawn, judging by its shape, size, children and name, and
 * turns the ones that stand for something into models. roleOf sorts an object, and dress uses the
 * same tests again to pick the builder. A frame runs beginFrame, then dress for the objects, then
 * endFrame. Static models leave as Pieces that point at cached meshes, while people and contact
 * shadows gather in shared meshes of the frame. Gait and door positions live in walkers_ from one
 * frame to the next.
 */
#include "art/scene_art.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "art/props.h"
#include "art/scenery.h"
#include "engine/animator.h"
#include "engine/colliders.h"
#include "engine/particle_system.h"
#include "engine/rigidbody.h"
#include "engine/wheel_collider.h"

namespace art {

using engine::Color;
using engine::GameObject;
using engine::Quat;
using engine::ShapeKind;
using engine::Vec3;

namespace {

// Only the text is lowered, so the tail must be given in lower case: "bus1Windows" ends with
// "windows", but a tail of "Windows" would never match.
bool endsWith(const std::string& text, std::string_view tail) {
    if (text.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - tail.size() + i])) != tail[i])
            return false;
    return true;
}

// Unlike endsWith this minds the case: "Tree1" does not start with "tree".
bool startsWith(const std::string& text, std::string_view head) {
    return text.size() >= head.size() && std::string_view(text).substr(0, head.size()) == head;
}

// The last number in a name ("bus2body" -> 2), or 0.
int numberIn(const std::string& name) {
    // Reads from the end and builds the value digit by digit: in "bay3car12" it takes 2, then 1 *
    // 10, and gets 12.
    int value = 0, scale = 1;
    bool any = false;
    for (size_t i = name.size(); i-- > 0;) {
        if (std::isdigit(static_cast<unsigned char>(name[i]))) {
            value += (name[i] - '0') * scale;
            scale *= 10;
            any = true;
        } else if (any) {
            // The first other character before the digits ends the number, so the 3 of "bay3car12"
            // plays no part.
            break;
        }
    }
    return value;
}

// The vehicle a bus body belongs to: its nearest ancestor with a rigid body, else the body itself.
const GameObject& vehicleOf(const GameObject& body) {
    // The search starts at the body itself, so a body with its own rigid body is its own vehicle.
    for (const GameObject* o = &body; o; o = o->parent())
        if (o->get<engine::Rigidbody>()) return *o;
    return body;
}

void collectWheels(const GameObject& o, std::vector<engine::Ref<engine::WheelCollider>>& out) {
    if (auto w = o.get<engine::WheelCollider>()) out.push_back(w);
    for (const auto& c : o.children()) collectWheels(*c, out);
}

// An empty result has a meaning of its own: lookOf and dressBus take such a bus for a show model.
std::vector<engine::Ref<engine::WheelCollider>> wheelsOf(const GameObject& vehicle) {
    std::vector<engine::Ref<engine::WheelCollider>> out;
    collectWheels(vehicle, out);
    return out;
}

// Brings a world point into the unscaled units in which shape.size is given, undoing position,
// rotation and scale in turn. With t at (0, 2, 0), unturned and scaled by 2, the point (0, 1, 4)
// becomes (0, -0.5, 2). No axis of the scale may be zero.
Vec3 intoFrame(const engine::Transform& t, const Vec3& world) {
    Vec3 s = t.lossyScale();
    Vec3 d = t.rotation().inverse() * (world - t.position());
    return {d.x / s.x, d.y / s.y, d.z / s.z};
}

// Looks at the whole tree below root but not at root itself. An inactive match does not end the
// search, since another object of that name may be active.
bool anyActiveNamed(const GameObject& root, std::string_view name) {
    for (const auto& c : root.children()) {
        if (c->name() == name && c->activeInHierarchy()) return true;
        if (anyActiveNamed(*c, name)) return true;
    }
    return false;
}

// lookOf picks from these with a literal % 6, so a change in their number must be made there too.
const engine::Color kLiveries[] = {{1, 1, 1, 1},           {0.1f, 0.25f, 0.6f, 1}, {0.85f, 0.1f, 0.1f, 1},
                                   {0.1f, 0.1f, 0.12f, 1}, {0.1f, 0.55f, 0.3f, 1}, {0.95f, 0.75f, 0.1f, 1}};

// dress picks by std::size, so outfits can be added freely. The first one is also the base for
// capsule people, who replace its top and height.
const Outfit kOutfits[] = {
    {{0.75f, 0.2f, 0.2f, 1},
     {0.15f, 0.17f, 0.3f, 1},
     {0.9f, 0.72f, 0.58f, 1},
     {0.15f, 0.1f, 0.05f, 1},
     1.78f},
    {{0.2f, 0.45f, 0.75f, 1},
     {0.25f, 0.22f, 0.2f, 1},
     {0.62f, 0.44f, 0.3f, 1},
     {0.05f, 0.05f, 0.05f, 1},
     1.72f},
    {{0.95f, 0.8f, 0.3f, 1}, {0.2f, 0.3f, 0.5f, 1}, {0.95f, 0.8f, 0.68f, 1}, {0.7f, 0.5f, 0.2f, 1}, 1.65f},
    {{0.3f, 0.6f, 0.35f, 1},
     {0.12f, 0.12f, 0.12f, 1},
     {0.4f, 0.28f, 0.2f, 1},
     {0.08f, 0.06f, 0.05f, 1},
     1.82f},
    {{0.55f, 0.3f, 0.65f, 1},
     {0.3f, 0.3f, 0.33f, 1},
     {0.85f, 0.65f, 0.5f, 1},
     {0.55f, 0.55f, 0.55f, 1},
     1.6f},
    {{0.9f, 0.9f, 0.88f, 1},
     {0.35f, 0.25f, 0.15f, 1},
     {0.75f, 0.55f, 0.4f, 1},
     {0.25f, 0.15f, 0.1f, 1},
     1.75f},
};

}  // namespace

// Hides trigger volumes, which would otherwise be drawn as solid shapes. The marker words match
// only at the start of the name and in lower case, and an object without a trigger collider is
// never a hidden zone.
bool isHiddenZone(const GameObject& o) {
    auto collider = o.get<engine::Collider>();
    if (!collider || !collider->isTrigger) return false;
    // The places a level wants the player to drive to stay in sight; water is scenery.
    static const std::string_view kMarkers[] = {
        "pickzone", "destination", "checkpoint", "stoppoint", "finish", "arrival", "final", "bay", "water"};
    for (std::string_view m : kMarkers)
        if (startsWith(o.name(), m)) return false;
    return true;
}

// The windows must be a direct child of the box. roleOf hides the plain shapes below a body found
// here, because the bus model takes their place.
bool isBusBody(const GameObject& o) {
    if (o.shape.kind != ShapeKind::Box) return false;
    for (const auto& c : o.children())
        if (endsWith(c->name(), "windows")) return true;
    return false;
}

bool isFigureRoot(const GameObject& o) {
    if (o.shape.kind != ShapeKind::None || o.childCount() != 2) return false;
    const auto& body = o.children()[0];
    const auto& head = o.children()[1];
    if (body->shape.kind != ShapeKind::Capsule || head->shape.kind != ShapeKind::Sphere) return false;
    const std::string& n = body->name();
    // The length check leaves no room between the two parts: the root "man" needs a child
    // "manbody" or "manBody", while "manxbody" fails.
    return n.size() == o.name().size() + 4 && startsWith(n, o.name()) && endsWith(n, "body");
}

bool isCapsulePerson(const GameObject& o) {
    if (o.shape.kind != ShapeKind::Capsule) return false;
    for (const auto& c : o.children())
        if (c->shape.kind == ShapeKind::Sphere && endsWith(c->name(), "head")) return true;
    return false;
}

// Paved means dark and without a tint from red to blue. A grey of (0.2, 0.2, 0.22) passes, while a
// brown of (0.3, 0.2, 0.1) fails on the difference of 0.2 and gets ruts in dressScenery.
bool isPavedRoad(const Color& c) {
    return c.r < 0.35f && std::fabs(c.r - c.b) < 0.05f;
}

// The order of the children counts: dressScenery reads the second one as the crown.
bool isTreeRoot(const GameObject& o) {
    if (o.shape.kind != ShapeKind::None || o.childCount() != 2 || !startsWith(o.name(), "tree")) return false;
    return o.children()[0]->shape.kind == ShapeKind::Cylinder &&
           o.children()[1]->shape.kind == ShapeKind::Sphere;
}

bool isZebraCrossing(const GameObject& o) {
    return o.shape.kind == ShapeKind::Plane && startsWith(o.name(), "zebra");
}

// dressShelter takes the first child for the roof without looking again, so this test has to hold
// before it runs.
bool isShelterRoot(const GameObject& o) {
    if (o.shape.kind != ShapeKind::None || o.childCount() < 2) return false;
    const GameObject& roof = *o.children()[0];
    return roof.shape.kind == ShapeKind::Box && roof.name() == o.name() + "roof";
}

// A car's box: childless, car-sized, named as one of a row of cars ("trafficcar2", "Traffic1car4",
// "bay3car0": its number ends the name) or a taxi.
bool isCar(const GameObject& o) {
    if (o.shape.kind != ShapeKind::Box || o.childCount() != 0) return false;
    const Vec3& s = o.shape.size;
    // The limits apply to the shape's own size, before any scale, and the bounds themselves are
    // allowed.
    if (s.x < 1.4f || s.x > 2.4f || s.y < 1.0f || s.y > 2.2f || s.z < 3.2f || s.z > 6.0f) return false;
    const std::string& n = o.name();
    // The last "car" counts, and digits alone must follow it up to the end. "carpark" fails on its
    // letters, and a bare "car" fails the length check, which is needed because all_of is true for
    // an empty range.
    const size_t car = n.rfind("car");
    const bool numbered = car != std::string::npos && car + 3 < n.size() &&
                          std::all_of(n.begin() + static_cast<std::ptrdiff_t>(car + 3), n.end(),
                                      [](unsigned char c) { return std::isdigit(c); });
    return numbered || startsWith(n, "taxi");
}

// Body first, cabin second: dressScenery measures the car by these positions.
bool isTwoBoxCar(const GameObject& o) {
    if (o.shape.kind != ShapeKind::None || o.childCount() != 2) return false;
    const GameObject& body = *o.children()[0];
    const GameObject& cabin = *o.children()[1];
    return body.shape.kind == ShapeKind::Box && cabin.shape.kind == ShapeKind::Box &&
           body.name() == o.name() + "body" && cabin.name() == o.name() + "cabin";
}

bool isCone(const GameObject& o) {
    return o.shape.kind == ShapeKind::Cylinder && o.childCount() == 0 &&
           o.name().find("cone") != std::string::npos;
}

// The limits on height and width keep other cylinders whose names start with "lamp" as plain
// shapes.
bool isLampPost(const GameObject& o) {
    return o.shape.kind == ShapeKind::Cylinder && o.childCount() == 0 && startsWith(o.name(), "lamp") &&
           o.shape.size.y > 3 && o.shape.size.x < 0.5f;
}

bool isCow(const GameObject& o) {
    return o.shape.kind == ShapeKind::Box && o.childCount() == 0 && startsWith(o.name(), "cow");
}

bool isBuilding(const GameObject& o) {
    if (o.shape.kind != ShapeKind::Box) return false;
    const std::string& n = o.name();
    // A house's roof can be a box with the same start to its name; it is left out so that it does
    // not get a house front of its own.
    if (startsWith(n, "house") || startsWith(n, "lighthouse")) return !endsWith(n, "roof");
    return endsWith(n, "hall") || endsWith(n, "hut");
}

Weather weatherOf(const GameObject& o) {
    auto effect = o.get<engine::ParticleSystem>();
    // An effect that is not emitting gives no weather, so rain that a level switches off stops
    // counting at once.
    if (!effect || !effect->isEmitting()) return Weather::None;
    std::string name = o.name();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    // Rain is tested first, so a name holding both words counts as rain.
    if (name.find("rain") != std::string::npos) return Weather::Rain;
    if (name.find("snow") != std::string::npos) return Weather::Snow;
    // The offroad sky's effects: the first is its rain, the second its snow.
    if (name == "skyboxobjects0") return Weather::Rain;
    if (name == "skyboxobjects1") return Weather::Snow;
    return Weather::None;
}

// Meant for Rain or Snow: any other value falls into the rain slot, where the first build stays.
const Mesh& SceneArt::precipitation(Weather weather) {
    return cached(weather == Weather::Snow ? "snow" : "rain",
                  [weather] { return buildPrecipitation(weather); });
}

// A part a vehicle carries beside its bus body (not on it).
bool besideBusBody(const GameObject& o) {
    if (!o.parent()) return false;
    for (const auto& c : o.parent()->children())
        if (isBusBody(*c)) return true;
    return false;
}

// A vehicle's own destination board or mirrors beside its body: the bus model has both.
bool isModelledBusPart(const GameObject& o) {
    return (endsWith(o.name(), "board") || endsWith(o.name(), "mirrors")) && besideBusBody(o);
}

bool isTrophy(const GameObject& o) {
    return o.shape.kind == ShapeKind::Cylinder && o.childCount() == 0 && endsWith(o.name(), "trophy");
}

// A vehicle's roof sign beside its bus body.
bool isRoofSign(const GameObject& o) {
    return o.shape.kind == ShapeKind::Box && endsWith(o.name(), "roofsign") && besideBusBody(o);
}

// People seated in a bus sit behind its dark glass: they are not drawn.
bool isSeated(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p->name().find("seated") != std::string::npos) return true;
    return false;
}

// The first match wins, so the order matters. Figures, trees, two-box cars and shelters have roots
// without a shape and must be recognised before the test for ShapeKind::None. Whole props come
// before the search through the ancestors, so a cone carried on a bus is still dressed.
Role SceneArt::roleOf(const GameObject& o) const {
    if (weatherOf(o) != Weather::None) return Role::Dressed;
    if (isFigureRoot(o)) return isSeated(o) ? Role::Hidden : Role::Dressed;
    if (isCapsulePerson(o)) return Role::Dressed;
    if (isTreeRoot(o) || isCar(o) || isTwoBoxCar(o) || isCone(o) || isCow(o) || isLampPost(o) ||
        isTrophy(o) || isZebraCrossing(o))
        return Role::Dressed;
    if (o.shape.kind == ShapeKind::RoadStrip || isBuilding(o) || isShelterRoot(o)) return Role::Decorated;
    if (o.shape.kind == ShapeKind::None) return Role::Shape;
    // Reached only by wheels with a shape of their own, since a shapeless object has already
    // returned above.
    if (o.get<engine::WheelCollider>()) return Role::Dressed;
    if (isBusBody(o)) return Role::Dressed;
    if (isHiddenZone(o)) return Role::Hidden;
    if (isModelledBusPart(o)) return Role::Hidden;
    if (isRoofSign(o)) return Role::Dressed;
    // The parts of a modelled thing, such as a torso, a crown or a cabin, are hidden because its
    // model is drawn in their place. The search starts at the parent, as the object itself was
    // tested above.
    for (const GameObject* p = o.parent(); p; p = p->parent())
        if (isBusBody(*p) || isFigureRoot(*p) || isCapsulePerson(*p) || isTreeRoot(*p) || isTwoBoxCar(*p))
            return Role::Hidden;
    return Role::Shape;
}

// Describes the bus in the body's own unscaled units, with the origin at the middle of its box.
// busModel uses the result to find the cached model, so the same bus should give the same look in
// every frame.
BusLook SceneArt::lookOf(const GameObject& body) {
    BusLook look;
    look.size = body.shape.size;
    look.body = body.shape.color;
    look.body.a = 1;
    const GameObject& vehicle = vehicleOf(body);
    int index = numberIn(body.name());
    look.style = static_cast<BusStyle>(index % 4);
    // Neighbouring numbers get different liveries, as the step of 5 walks the table backwards. Bus
    // 2 gives (2 * 5 + 1) % 6 = 5, the yellow one.
    look.livery = kLiveries[(index * 5 + 1) % 6];
    // A livery too close to the body's colour would not show, so the next in the table is taken: a
    // yellow bus 2 gets 12 % 6 = 0, white.
    if (std::fabs(look.livery.r - look.body.r) + std::fabs(look.livery.g - look.body.g) +
            std::fabs(look.livery.b - look.body.b) <
        0.4f)
        look.livery = kLiveries[(index * 5 + 2) % 6];
    auto wheels = wheelsOf(vehicle);
    if (wheels.empty()) {
        // A show model stands on its box's bottom: the body rides over wheels of its own.
        look.clearance = 0.3f;
        // A box 12 long puts the axles at 4.2 and -4.2.
        look.frontAxle = look.size.z / 2 - 1.8f;
        look.rearAxle = -look.frontAxle;
        look.wheelTop = -look.size.y / 2 + 2 * look.wheelRadius;
        return look;
    }
    // The starting values lie beyond any real position, so the first wheel replaces all three.
    float front = -1e9f, rear = 1e9f, top = -1e9f;
    for (const auto& w : wheels) {
        Vec3 p;
        Quat r;
        w->getWorldPose(p, r);
        // At rest the wheel hangs its target share of the suspension's travel down.
        Vec3 rest = w->object().transform().position() -
                    w->object().transform().up() * (w->suspensionDistance * (1 - w->targetPosition));
        // The rest position is used rather than the sprung one, so the look does not change while
        // the suspension works. With a travel of 0.3 and a target of 0.5 the wheel hangs 0.15
        // below its mount.
        Vec3 local = intoFrame(body.transform(), rest);
        // Only the foremost and rearmost wheels set the axles; a wheel between them can still
        // raise the top.
        front = std::max(front, local.z);
        rear = std::min(rear, local.z);
        top = std::max(top, local.y + w->radius);
        look.wheelRadius = w->radius;
    }
    // Rounding takes up the small float errors of the change of frame, which would otherwise give
    // a moving bus ever new looks and new models to build. Axles go to tenths and the wheel top to
    // twentieths: 2.537 becomes 2.5 and -0.83 becomes -0.85.
    look.frontAxle = std::round(front * 10) / 10;
    look.rearAxle = std::round(rear * 10) / 10;
    look.wheelTop = std::round(top * 20) / 20;
    return look;
}

// Builds a model on the first request for its look. Each model has its own allocation, so the mesh
// pointers held by Pieces stay good when the table grows.
const BusModel& SceneArt::busModel(const BusLook& look) {
    auto& slot = buses_[look.key()];
    if (!slot) slot = std::make_unique<BusModel>(buildBus(look));
    return *slot;
}

const Mesh& SceneArt::wheelMesh(float radius) {
    // The key is the radius in whole centimetres and the mesh is built from the key, not from the
    // radius: 0.483 and 0.478 both give 48 and share a wheel of 0.48.
    int key = static_cast<int>(std::lround(radius * 100));
    auto& slot = wheels_[key];
    if (!slot) slot = std::make_unique<Mesh>(buildWheel(static_cast<float>(key) / 100, 0.36f));
    return *slot;
}

// Sends an object to the method that draws it. Weather leaves no Piece, only a note in weather_,
// and figures go into the crowd mesh instead of out. Whatever no branch claims falls to
// dressScenery.
void SceneArt::dress(const GameObject& o, const Conditions& when, std::vector<Piece>& out) {
    if (Weather w = weatherOf(o); w != Weather::None) {
        weather_ = w;
        return;
    }
    if (isFigureRoot(o)) {
        // The length of the name helps to tell apart people with equal numbers: "walker3" gives 3
        // + 7 = 10 and so outfit 10 % 6 = 4.
        int index = numberIn(o.name()) + static_cast<int>(o.name().size());
        dressFigure(o, o.transform().position(), kOutfits[static_cast<size_t>(index) % std::size(kOutfits)],
                    index, when);
    } else if (isCapsulePerson(o)) {
        // He stands on the capsule's bottom, as tall as it, in its colour.
        const float height = o.shape.size.y * o.transform().lossyScale().y;
        Outfit outfit = kOutfits[0];
        outfit.top = o.shape.color;
        // Only the figure's height is limited. The feet below are placed by the capsule's true
        // height, so a person drawn taller or shorter than the capsule still stands on its bottom.
        outfit.height = std::clamp(height, 1.5f, 2.0f);
        dressFigure(o, o.transform().position() - Vec3{0, height / 2, 0}, outfit, 0, when);
    } else if (o.get<engine::WheelCollider>())
        dressWheel(o, out);
    else if (isBusBody(o))
        dressBus(o, when, out);
    else if (isShelterRoot(o))
        dressShelter(o, when);
    else
        dressScenery(o, when, out);
}

void SceneArt::addShadow(const Conditions& when, const ContactShadow& s) {
    if (!when.contactShadows) return;
    // The view test is optional, and an unset inView keeps every shadow. The longer half serves as
    // the radius.
    if (when.inView && !when.inView(s.centre, std::max(s.halfWidth, s.halfLength))) return;
    appendContactShadow(shadows_, s);
}

void SceneArt::dressShelter(const GameObject& o, const Conditions& when) {
    // The shelter's own shapes are drawn as they are; its roof shades the ground under it.
    const engine::Transform& t = o.transform();
    const GameObject& roof = *o.children()[0];
    Vec3 s = roof.shape.size, scale = roof.transform().lossyScale();
    Vec3 middle = roof.transform().position();
    // The shadow lies under the middle of the roof but at the height of the root, which therefore
    // has to stand on the ground.
    addShadow(when, {{middle.x, t.position().y, middle.z},
                     t.forward(),
                     s.x * scale.x / 2,
                     s.z * scale.z / 2,
                     0.6f,
                     0.6f,
                     true});
}

// All scenery shares one table, so a key needs a prefix for its kind and the values that shape the
// mesh. The build function runs only when the key is new; later calls return the first mesh.
const Mesh& SceneArt::cached(const std::string& key, const std::function<Mesh()>& build) {
    auto& slot = scenery_[key];
    if (!slot) slot = std::make_unique<Mesh>(build());
    return *slot;
}

const Mesh& SceneArt::horizon() {
    return cached("horizon", [] { return buildHorizon(); });
}

// Each branch turns the object's sizes into a key, fetches the mesh and adds lamps and shadow
// where they belong. The last branch takes everything left for a building, so a new kind needs its
// branch before that one.
void SceneArt::dressScenery(const GameObject& o, const Conditions& when, std::vector<Piece>& out) {
    const engine::Transform& t = o.transform();
    Piece p;
    p.position = t.position();
    p.rotation = t.rotation();
    p.scale = t.lossyScale();
    char key[96];
    if (isTreeRoot(o)) {
        const GameObject& crown = *o.children()[1];
        // The height runs from the root to the crown's top: a crown 2 high at 3 gives 4. Rounding
        // to tenths lets trees of nearly the same size share a mesh.
        float height = std::round((crown.transform().localPosition.y + crown.shape.size.y / 2) * 10) / 10;
        float width = std::round(std::max(crown.shape.size.x, crown.shape.size.z) * 10) / 10;
        // One of nine variants, which also sets the turn: "tree4" gives (4 * 7 + 5) % 9 = 6 and a
        // turn of 6 * 47 = 282 degrees.
        int seed = (numberIn(o.name()) * 7 + static_cast<int>(o.name().size())) % 9;
        std::snprintf(key, sizeof key, "tree/%.1f/%.1f/%d", height, width, seed);
        p.mesh = &cached(key, [&] { return buildTree(height, width, seed); });
        // A tree stands on its root's place, turned its own way.
        p.rotation = engine::Quat::axisAngle({0, 1, 0}, static_cast<float>(seed * 47 % 360));
        // Under the crown: a poplar's is narrow.
        const float spread = width * (seed % 3 == 2 ? 0.2f : 0.32f);
        addShadow(when, {p.position, {0, 0, 1}, spread, spread, width * 0.3f, 0.7f, false});
    } else if (isCone(o)) {
        const Vec3 size = o.shape.size;
        std::snprintf(key, sizeof key, "cone/%.2f/%.2f", std::max(size.x, size.z), size.y);
        p.mesh = &cached(key, [&] { return buildTrafficCone(size); });
    } else if (isTrophy(o)) {
        const Vec3 size = o.shape.size;
        const Color metal = o.shape.color;
        // The colour is built into the mesh, so it has to be part of the key.
        std::snprintf(key, sizeof key, "trophy/%.2f/%.2f/%s", std::max(size.x, size.z), size.y,
                      metal.toHex().c_str());
        p.mesh = &cached(key, [&] { return buildTrophy(size, metal); });
    } else if (isRoofSign(o)) {
        const Vec3 size = o.shape.size;
        std::snprintf(key, sizeof key, "roof sign/%.2f/%.2f/%.2f", size.x, size.y, size.z);
        p.mesh = &cached(key, [&] { return buildRoofSign(size); });
        // The sign is lit by day as well, unlike the lamps of the other props here.
        p.glow[static_cast<size_t>(Glow::Sign)] = 1;
    } else if (isLampPost(o)) {
        const float height = std::round(o.shape.size.y * 10) / 10;
        std::snprintf(key, sizeof key, "lamp post/%.1f", height);
        p.mesh = &cached(key, [&] { return buildLampPost(height); });
        p.glow[static_cast<size_t>(Glow::Lamp)] = when.night() ? 1.0f : 0.0f;
    } else if (isCow(o)) {
        const Vec3 size = o.shape.size;
        const int seed = numberIn(o.name()) % 3;
        std::snprintf(key, sizeof key, "cow/%.1f/%.1f/%.1f/%d", size.x, size.y, size.z, seed);
        p.mesh = &cached(key, [&] { return buildCow(size, seed); });
        // The cow's position is the middle of its box, so half the scaled height leads down to its
        // feet.
        addShadow(when, {p.position - t.up() * (size.y * p.scale.y / 2), t.forward(), size.x * p.scale.x / 2,
                         size.z * p.scale.z / 2, 0.45f, 0.7f, true});
    } else if (isCar(o) || isTwoBoxCar(o)) {
        Vec3 s = o.shape.size;
        Color c = o.shape.color;
        if (isTwoBoxCar(o)) {
            // The root stands on the road; the car reaches from it to the cabin's top.
            const GameObject& body = *o.children()[0];
            const GameObject& cabin = *o.children()[1];
            // With a cabin 0.6 high centred at 1.2 the car is 1.5 high. Its mesh is centred, so it
            // is raised by 0.75 to stand on the road where the root is.
            s = {body.shape.size.x, cabin.transform().localPosition.y + cabin.shape.size.y / 2,
                 body.shape.size.z};
            c = body.shape.color;
            p.position = t.position() + t.up() * (s.y * p.scale.y / 2);
        }
        // Number and name length choose one of three shapes: "taxi" gives (0 + 4) % 3 = 1.
        int shape = (numberIn(o.name()) + static_cast<int>(o.name().size())) % 3;
        std::snprintf(key, sizeof key, "car/%.1f/%.1f/%.1f/%d/%.2f/%.2f/%.2f", s.x, s.y, s.z, shape, c.r, c.g,
                      c.b);
        p.mesh = &cached(key, [&] { return buildCar(s, c, shape); });
        // Its lamps burn at night.
        p.glow[static_cast<size_t>(Glow::Head)] = when.night() ? 1.0f : 0.0f;
        p.glow[static_cast<size_t>(Glow::Tail)] = when.night() ? 0.6f : 0.0f;
        addShadow(when, {p.position - t.up() * (s.y * p.scale.y / 2), t.forward(), s.x * p.scale.x / 2,
                         s.z * p.scale.z / 2, 0.5f, 0.8f, true});
    } else if (isZebraCrossing(o)) {
        float w = std::round(o.shape.size.x * 10) / 10, d = std::round(o.shape.size.z * 10) / 10;
        std::snprintf(key, sizeof key, "zebra/%.1f/%.1f", w, d);
        p.mesh = &cached(key, [&] { return buildZebraCrossing(w, d); });
        p.twoSided = true;
        p.surface = Surface::Concrete;
    } else if (o.shape.kind == ShapeKind::RoadStrip) {
        // Dressing any road marks the frame as outdoors; beginFrame clears the mark.
        outdoors_ = true;
        if (!isPavedRoad(o.shape.color)) {
            // A dirt track has two ruts worn along it where the wheels run.
            float w = std::round(o.shape.size.x * 10) / 10, l = std::round(o.shape.size.z * 2) / 2;
            std::snprintf(key, sizeof key, "ruts/%.1f/%.1f", w, l);
            p.mesh = &cached(key, [&] { return buildRuts(w, l, o.shape.color); });
            p.twoSided = true;
            p.surface = Surface::Dirt;
            // Leaves early, as a dirt track gets neither street lamps nor pools of light.
            out.push_back(p);
            return;
        }
        // Long strips are rounded to half metres: 87.3 becomes 87.5.
        float w = std::round(o.shape.size.x * 10) / 10, l = std::round(o.shape.size.z * 2) / 2;
        std::snprintf(key, sizeof key, "road/%.1f/%.1f", w, l);
        p.mesh = &cached(key, [&] { return buildRoadSides(w, l); });
        p.surface = Surface::Concrete;
        p.glow[static_cast<size_t>(Glow::Lamp)] = when.night() ? 1.0f : 0.0f;
        if (when.poolStrength() > 0) {
            // The street lamps light pools on the pavement and the near lane.
            Piece pools = p;
            // The buffer can be used again, because the road's mesh has already been fetched. The
            // pools are a Piece of their own so that they can have their own alpha and no surface.
            std::snprintf(key, sizeof key, "lamp pools/%.1f/%.1f", w, l);
            pools.mesh = &cached(key, [&] { return buildLampPools(w, l); });
            pools.alpha = 0.2f * when.poolStrength();
            pools.surface = Surface::None;
            pools.twoSided = true;
            out.push_back(pools);
        }
    } else {
        Vec3 s = o.shape.size;
        // One of five fronts, by the number in the name.
        int seed = numberIn(o.name()) % 5;
        std::snprintf(key, sizeof key, "house/%.1f/%.1f/%.1f/%d", s.x, s.y, s.z, seed);
        p.mesh = &cached(key, [&] { return buildHouseFront(s, seed); });
        p.glow[static_cast<size_t>(Glow::Window)] = when.night() ? 0.7f : 0.0f;
    }
    out.push_back(p);
}

void SceneArt::dressWheel(const GameObject& o, std::vector<Piece>& out) {
    auto w = o.get<engine::WheelCollider>();
    Piece p;
    p.mesh = &wheelMesh(w->radius);
    // This is the live pose, with steering, spin and suspension, while lookOf places the arches by
    // the wheel at rest.
    w->getWorldPose(p.position, p.rotation);
    out.push_back(p);
}

void SceneArt::dressBus(const GameObject& body, const Conditions& when, std::vector<Piece>& out) {
    const BusLook look = lookOf(body);
    const BusModel& model = busModel(look);
    const GameObject& vehicle = vehicleOf(body);
    const engine::Transform& t = body.transform();
    const bool onShow = wheelsOf(vehicle).empty();
    // A show model turns slowly on its stand, so that every side of it is seen.
    const Quat turn = onShow ? t.rotation() * Quat::axisAngle({0, 1, 0}, std::fmod(when.time * 20.0f, 360.0f))
                             : t.rotation();
    Piece piece;
    piece.mesh = &model.body;
    piece.position = t.position();
    piece.rotation = turn;
    piece.scale = t.lossyScale();
    piece.glow = lampsOf(vehicle, body, when);
    out.push_back(piece);
    {
        // The ground is under the wheels' bottoms.
        float ground = (look.wheelTop - 2 * look.wheelRadius) * piece.scale.y;
        addShadow(when,
                  {t.position() + turn * Vec3{0, ground, 0}, turn * Vec3{0, 0, 1},
                   look.size.x * piece.scale.x / 2, look.size.z * piece.scale.z / 2, 0.7f, 0.85f, true});
    }
    if (piece.glow[static_cast<size_t>(Glow::Head)] > 0 && when.poolStrength() > 0) {
        // In the dark the headlights throw a pool of light on the road ahead.
        Piece pool = piece;
        pool.mesh = &cached("headlight pool " + std::to_string(static_cast<int>(look.size.x * 10)),
                            [&] { return buildHeadlightPool(look.size.x); });
        // The small lift keeps the pool from lying in the same plane as the road, where the two
        // would flicker.
        float ground = look.wheelTop - 2 * look.wheelRadius + 0.06f;
        pool.position =
            t.position() + turn * Vec3{0, ground * piece.scale.y, look.size.z / 2 * piece.scale.z};
        pool.alpha = 0.3f * when.poolStrength();
        pool.twoSided = true;
        out.push_back(pool);
    }

    // The door follows the level's door animator, sliding rather than jumping.
    auto animator = vehicle.get<engine::Animator>();
    bool open = animator && animator->getBool("open");
    // The door's position is kept in the same table as people's gait, under the body's address. A
    // different name means that the entry is new or the address now belongs to another object, so
    // the door starts fully open or shut without sliding.
    Walker& door = walkers_[&body];
    if (door.name != body.name()) door = Walker{body.name(), {}, open ? 1.0f : 0.0f};
    // A full movement takes 0.4 seconds.
    door.phase = engine::moveTowards(door.phase, open ? 1.0f : 0.0f, dt_ * 2.5f);
    door.seen = true;
    float opened = door.phase;
    for (float leaf : {-1.0f, 1.0f}) {
        // The leaves first move sideways out of the body, then slide apart along it. The first
        // part is done when opened reaches a third, just where the second begins; at 0.5 the leaf
        // is fully out and a quarter of the way along.
        Vec3 local = model.doorCentre + Vec3{0, 0, leaf * model.leafOffset} +
                     Vec3{model.doorOpenShift.x * std::min(1.0f, opened * 3), 0,
                          leaf * model.doorOpenShift.z * std::clamp(opened * 1.5f - 0.5f, 0.0f, 1.0f)};
        Piece d = piece;
        d.mesh = &model.door;
        d.position = t.position() +
                     turn * Vec3{local.x * piece.scale.x, local.y * piece.scale.y, local.z * piece.scale.z};
        out.push_back(d);
    }
    // A bus with wheel colliders is done here, since dressWheel draws its wheels.
    if (!onShow) return;
    // A show model has no wheel colliders: its own wheels stand under the arches.
    float y = -look.size.y / 2 + look.wheelRadius;
    for (float z : {look.frontAxle, look.rearAxle})
        for (float side : {-1.0f, 1.0f}) {
            Piece w;
            w.mesh = &model.wheel;
            // Set in 0.2 from the body's side.
            Vec3 local{side * (look.size.x / 2 - 0.2f), y, z};
            w.position = t.position() + turn * Vec3{local.x * piece.scale.x, local.y * piece.scale.y,
                                                    local.z * piece.scale.z};
            w.rotation = turn;
            out.push_back(w);
        }
}

std::array<float, kGlowGroups> SceneArt::lampsOf(const GameObject& vehicle, const GameObject& body,
                                                 const Conditions& when) {
    std::array<float, kGlowGroups> glow{};
    // By day the headlights follow an active object named exactly "Lights" somewhere below the
    // body.
    bool head = when.night() || anyActiveNamed(body, "Lights");
    bool braking = false;
    // Brake torque on a single wheel is enough to light the brake lamps.
    for (const auto& w : wheelsOf(vehicle))
        if (w->brakeTorque > 0) braking = true;
    auto animator = vehicle.get<engine::Animator>();
    // Lit for 0.45 of every 0.8 seconds. The phase comes from the common clock, so all indicators
    // blink in step.
    bool blinkOn = std::fmod(when.time, 0.8f) < 0.45f;
    auto at = [&](Glow g) -> float& { return glow[static_cast<size_t>(g)]; };
    at(Glow::Head) = head ? 1.0f : 0.0f;
    at(Glow::Tail) = head ? 0.6f : 0.0f;
    at(Glow::Brake) = braking ? 1.0f : 0.0f;
    // A vehicle without an animator never signals.
    at(Glow::IndicatorLeft) = animator && animator->getBool("indicator left") && blinkOn ? 1.0f : 0.0f;
    at(Glow::IndicatorRight) = animator && animator->getBool("indicator right") && blinkOn ? 1.0f : 0.0f;
    at(Glow::Window) = when.night() ? 0.35f : 0.0f;
    at(Glow::Sign) = 1.0f;
    at(Glow::Lamp) = when.night() ? 1.0f : 0.0f;
    return glow;
}

// Moves the person's gait on by the distance covered since the last frame, then adds the posed
// figure to the crowd mesh. The walk is read from the movement alone, so whatever moves the object
// needs no animation of its own.
void SceneArt::dressFigure(const GameObject& root, const Vec3& feet, const Outfit& outfit, int index,
                           const Conditions& when) {
    const engine::Transform& t = root.transform();
    const Vec3 here = feet;
    Walker& w = walkers_[&root];
    // A new entry, or one whose address now belongs to another object, starts at this place and
    // facing, so the first frame shows no step.
    if (w.name != root.name()) {
        w = Walker{root.name(), here};
        Vec3 f = t.forward();
        w.heading = std::atan2(f.x, f.z);
    }
    // Marked before the view test below, otherwise endFrame would drop people out of view and they
    // would lose their gait.
    w.seen = true;
    Vec3 moved = here - w.last;
    // Height does not count, so falling or being lifted is not walking.
    moved.y = 0;
    float step = moved.length();
    w.last = here;
    // With no time passed the speed is 0, which also avoids a division by zero.
    float speed = dt_ > 0 ? step / dt_ : 0;
    // Walking pace is about 1.4 m/s; a jump (a teleport to a new place) is no step.
    bool walking = speed > 0.2f && speed < 6.0f;
    // Eases between standing and walking, a quarter of a second for the full change.
    w.walk = engine::moveTowards(w.walk, walking ? std::min(1.0f, speed / 1.2f) : 0.0f, dt_ * 4);
    if (walking) {
        // The phase grows with distance rather than time, which keeps the feet from sliding at any
        // pace.
        w.phase += step / kStrideMetres;
        float target = std::atan2(moved.x, moved.z);
        // Takes the shorter way round: from 3.0 to -3.0 the plain difference is -6, but the
        // remainder gives a turn of about 0.28.
        float turn = std::remainder(target - w.heading, 6.2831853f);
        w.heading += turn * std::min(1.0f, dt_ * 8);
    } else if (w.walk == 0) {
        Vec3 f = t.forward();
        w.heading = std::atan2(f.x, f.z);
    }
    // Out of view only the drawing is left out; the gait above has already moved on.
    if (when.inView && !when.inView(here + Vec3{0, 0.9f, 0}, 1.0f)) return;
    addShadow(when, {here, {0, 0, 1}, 0.25f, 0.25f, 0.3f, 0.8f, false});
    // Shifting the time by the index keeps people from moving in unison while they stand.
    Stance stance{w.walk, w.phase, when.time + static_cast<float>(index) * 0.7f};
    appendFigure(crowdBuilder_, outfit, poseFor(stance), here + Vec3{0, 0.02f, 0},
                 Quat::axisAngle({0, 1, 0}, w.heading * engine::kRadToDeg));
}

void SceneArt::beginFrame(float dt) {
    // After a long pause the eased movements advance by at most a tenth of a second instead of
    // jumping to their end.
    dt_ = std::clamp(dt, 0.0f, 0.1f);
    shadows_.vertices.clear();
    shadows_.indices.clear();
    outdoors_ = false;
    weather_ = Weather::None;
    // dress marks again the entries it meets, so endFrame can tell which are left over.
    for (auto& [object, w] : walkers_) w.seen = false;
}

void SceneArt::endFrame() {
    crowd_ = crowdBuilder_.build();
    // Drops the entries not marked in this frame, so the table does not grow with objects that are
    // gone. Their keys are only addresses and are not followed here, as the objects may no longer
    // exist.
    for (auto it = walkers_.begin(); it != walkers_.end();)
        it = it->second.seen ? std::next(it) : walkers_.erase(it);
}

}  // namespace art
