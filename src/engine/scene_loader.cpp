/*
 * Builds a scene from JSON in two passes. The first creates objects and components depth first and
 * queues one binding per component; the second fills in the component fields, so a field may name
 * an object that comes later in the file. Problems go to the log and the report while loading
 * carries on with the next part. The queue points into the parsed document, which therefore has to
 * live until the second pass is over.
 */
#include "engine/scene_loader.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/engine.h"
#include "engine/json_failure.h"
#include "engine/layout.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"

namespace engine {

using nlohmann::json;

namespace {

// Used only to report unknown keys; a key newly read by createObject must be added here too, or
// each use of it is reported.
const char* const kObjectKeys[] = {"name",  "tag",   "active", "position",   "rotation",
                                   "scale", "shape", "rect",   "components", "children"};

// Serves one load and is itself the context handed to each field's bind, which gives the binding
// code access to findObject and problem.
class Loader : public BindContext {
  public:
    Loader(Scene& scene, std::string source, SceneLoadChecks checks = {})
        : scene_(scene), source_(std::move(source)), checks_(checks) {}

    bool checksNames() const override { return checks_.namingRule; }

    // A document without "objects" is a valid empty scene. Unknown top-level keys are reported but
    // do not stop the load.
    void run(const json& doc) {
        if (!doc.is_object()) {
            report("", "", "the file must hold a JSON object");
            return;
        }
        for (const auto& [key, value] : doc.items()) {
            if (key != "objects" && key != "name") report("", "", "unknown key \"" + key + "\"");
            (void)value;
        }
        auto it = doc.find("objects");
        if (it == doc.end()) return;
        if (!it->is_array()) {
            report("", "", "\"objects\" must be a list");
            return;
        }
        for (const auto& o : *it) createObject(o, nullptr);
        // Starts only after the last object exists; binding during creation would miss objects
        // further down in the file.
        for (auto& pending : bindings_) bindComponent(pending);
    }

    // The scene being built comes first, so its object wins over a persistent one of the same
    // name. Inactive objects count too. Without a current engine only this scene is searched.
    Ref<GameObject> findObject(std::string_view nameOrPath) override {
        if (auto r = scene_.find(nameOrPath, true)) return r;
        if (Engine* e = Engine::tryCurrent()) {
            if (auto r = e->scenes().persistent().find(nameOrPath, true)) return r;
        }
        return {};
    }

    // Names the place from objectPath_ and fieldLabel_, which bindComponent sets before it binds a
    // field.
    void problem(std::string_view message) override { report(objectPath_, fieldLabel_, message); }

    // Moves the report out, so it is called once, as the last step.
    SceneLoadReport result() { return std::move(report_); }

    // Empty parts are left out of the line. Object "Door" with field "tag" gives: Scene file
    // "a.json": object "Door", field "tag": expected a text.
    void report(const std::string& object, const std::string& field, std::string_view message) {
        std::string line = "Scene file \"" + source_ + "\"";
        if (!object.empty()) line += ": object \"" + object + "\"";
        if (!field.empty()) line += (object.empty() ? ": field \"" : ", field \"") + field + "\"";
        line += ": ";
        line += message;
        Log::error(line);
        report_.problems.push_back(line);
    }

  private:
    // The component is held by Ref because it may be gone before its turn comes; `desc` points
    // into the document given to run.
    struct PendingBinding {
        Ref<Component> component;
        const json* desc;
        std::string objectPath;
    };

    // Checks all three elements before writing, so `out` keeps its previous value when the key is
    // missing or the list is malformed, and is never half filled.
    void readVec3(const json& o, const char* key, const std::string& path, Vec3& out) {
        auto it = o.find(key);
        if (it == o.end()) return;
        if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
            !(*it)[2].is_number()) {
            report(path, key, "expected three numbers, found " + it->dump());
            return;
        }
        out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    }

    // Kind, size and colour are read independently: a bad kind is reported, and the other two
    // still apply.
    void readShape(const json& desc, const std::string& path, Shape& shape) {
        if (!desc.is_object()) {
            report(path, "shape", "expected an object");
            return;
        }
        if (auto k = desc.find("kind"); k != desc.end()) {
            // The type is tested first because get<std::string> throws on anything but a string.
            if (!k->is_string() || !parseShapeKind(k->get<std::string>(), shape.kind))
                report(path, "shape", "unknown shape kind " + k->dump());
        }
        readVec3(desc, "size", path, shape.size);
        if (auto c = desc.find("color"); c != desc.end()) {
            if (!c->is_string() || !Color::parseHex(c->get<std::string>(), shape.color))
                report(path, "shape", "colour must be \"#RRGGBB\" or \"#RRGGBBAA\", found " + c->dump());
        }
    }

    void readRect(const json& desc, const std::string& path, UiRect& rect) {
        if (!desc.is_object()) {
            report(path, "rect", "expected an object");
            return;
        }
        // Problems are labelled with the full key, such as "rect.anchor". A missing or malformed
        // pair leaves that member of the rect at its default.
        auto vec2 = [&](const char* key, Vec2& out) {
            auto it = desc.find(key);
            if (it == desc.end()) return;
            if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
                report(path, std::string("rect.") + key, "expected two numbers, found " + it->dump());
                return;
            }
            out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
        };
        vec2("anchor", rect.anchor);
        vec2("offset", rect.offset);
        vec2("size", rect.size);
        vec2("pivot", rect.pivot);
    }

    // Calls itself for the children, so parents exist before them. An entry that is not an object
    // is reported under its parent and skipped with everything below it.
    void createObject(const json& o, GameObject* parent) {
        if (!o.is_object()) {
            report(parent ? parent->path() : "", "", "an object entry must be a JSON object");
            return;
        }
        std::string name;
        if (auto n = o.find("name"); n != o.end() && n->is_string()) name = n->get<std::string>();
        // In a scene that is not live yet, as SceneManager passes it, a new root is not woken
        // here; goLive does that once the fields are bound.
        GameObject& object = parent ? parent->createChild(name) : scene_.createObject(name);
        std::string path = object.path();
        // The nameless object is kept all the same, along with its components and children.
        if (name.empty()) report(path, "name", "every object needs a name");
        for (const auto& [key, value] : o.items()) {
            (void)value;
            if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) == std::end(kObjectKeys))
                report(path, "", "unknown key \"" + key + "\"");
        }
        if (auto t = o.find("tag"); t != o.end()) {
            if (t->is_string())
                object.setTag(t->get<std::string>());
            else
                report(path, "tag", "expected a text");
        }
        if (auto a = o.find("active"); a != o.end()) {
            if (a->is_boolean())
                object.setActive(a->get<bool>());
            else
                report(path, "active", "expected true or false");
        }
        readVec3(o, "position", path, object.transform().localPosition);
        // Unlike position and scale, the rotation is assigned even when the key is missing or
        // malformed, then from a default Vec3.
        Vec3 euler;
        readVec3(o, "rotation", path, euler);
        object.transform().localRotation = Quat::euler(euler);
        readVec3(o, "scale", path, object.transform().localScale);
        if (auto s = o.find("shape"); s != o.end()) readShape(*s, path, object.shape);
        if (auto r = o.find("rect"); r != o.end()) {
            // The key alone gives the object a rect: if its value is malformed, the problem is
            // reported and the rect stays with its defaults.
            object.rect.emplace();
            readRect(*r, path, *object.rect);
        }
        if (auto cs = o.find("components"); cs != o.end()) {
            if (!cs->is_array()) {
                report(path, "components", "expected a list");
            } else {
                for (const auto& c : *cs) addComponent(object, c, path);
            }
        }
        if (auto ch = o.find("children"); ch != o.end()) {
            if (!ch->is_array()) {
                report(path, "children", "expected a list");
            } else {
                for (const auto& c : *ch) createObject(c, &object);
            }
        }
    }

    // Adds the component at once but leaves its fields for later. An unknown type costs only this
    // entry; the rest of the object is still built.
    void addComponent(GameObject& object, const json& desc, const std::string& path) {
        // The order of the tests matters: looking up a missing key with [] on a const json is not
        // allowed, so contains has to come first.
        if (!desc.is_object() || !desc.contains("type") || !desc["type"].is_string()) {
            report(path, "", "a component entry needs a \"type\" text");
            return;
        }
        std::string typeName = desc["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::instance().find(typeName);
        if (!type) {
            report(path, "", "unknown component type \"" + typeName + "\"");
            return;
        }
        Component& c = object.addComponent(*type);
        bindings_.push_back({Ref<Component>(c), &desc, path});
    }

    // First handles the keys the file gives, then checks what the type demands, since a list that
    // is missing from the file would not show up in the first loop.
    void bindComponent(PendingBinding& pending) {
        Component* c = pending.component.get();
        if (!c) return;
        const TypeInfo& type = *c->type();
        objectPath_ = pending.objectPath;
        for (const auto& [key, value] : pending.desc->items()) {
            if (key == "type") continue;
            fieldLabel_ = type.name + "." + key;
            // Handled before the field lookup, so it works for every component type, and a
            // declared field of that name would not be reached.
            if (key == "enabled") {
                if (value.is_boolean())
                    c->setEnabled(value.get<bool>());
                else
                    problem("expected true or false");
                continue;
            }
            const FieldInfo* field = type.findField(key);
            if (!field) {
                problem("unknown field");
                continue;
            }
            field->bind(*c, LayoutValue(&value), *this);
        }
        for (const auto& field : type.fields) {
            if (field.minimumCount <= 0) continue;
            fieldLabel_ = type.name + "." + field.name;
            auto it = pending.desc->find(field.name);
            // A missing key or a value that is not a list counts as 0 elements: with a minimum of
            // 3, the message says the list has 0 and needs at least 3.
            size_t have = (it != pending.desc->end() && it->is_array()) ? it->size() : 0;
            // The cast cannot wrap, because minimums of zero or less were skipped above.
            if (have < static_cast<size_t>(field.minimumCount))
                problem("the list has " + std::to_string(have) + " elements; " + type.name +
                        " needs at least " + std::to_string(field.minimumCount));
        }
        // Off unless the caller asks for it. It looks at finished object trees, which is possible
        // because all objects are created before the first binding.
        if (checks_.childPlaces)
            for (const auto& field : type.fields)
                if (!field.childPlaces.empty())
                    checkChildPlaces(field, *pending.desc, type.name + "." + field.name);
        // Cleared so that a later problem is not pinned on this component.
        objectPath_.clear();
        fieldLabel_.clear();
    }

    // Each object the list names must hold the declared child at each declared place. An entry that
    // names no object is already reported by the binding.
    void checkChildPlaces(const FieldInfo& field, const json& desc, const std::string& label) {
        // A missing or malformed list has no entries to look at, so it is passed over without a
        // report from this check.
        auto it = desc.find(field.name);
        if (it == desc.end() || !it->is_array()) return;
        for (const auto& entry : *it) {
            if (!entry.is_string()) continue;
            Ref<GameObject> owner = findObject(entry.get<std::string>());
            if (!owner) continue;
            for (const ChildPlace& place : field.childPlaces) {
                std::string message = "place " + std::to_string(place.index);
                // Places count from 0: an owner with two children has none at place 2. This test
                // also keeps the index below inside the list.
                if (place.index >= owner->childCount()) {
                    message.insert(0, "no child at ");
                    message.append(" (it must be \"").append(place.name).append("\")");
                } else {
                    const std::string& name = owner->children()[static_cast<size_t>(place.index)]->name();
                    // A matching child ends this round, so the report at the bottom is reached
                    // only for a missing or misnamed one.
                    if (childNameMatches(place.name, name)) continue;
                    message.insert(0, "the child at ");
                    message.append(" is \"")
                        .append(name)
                        .append("\"; it must be \"")
                        .append(place.name)
                        .append("\"");
                }
                // Reported under the owner of the children, where the layout has to change, not
                // under the component holding the list.
                report(owner->path(), label, message);
            }
        }
    }

    Scene& scene_;
    std::string source_;
    SceneLoadChecks checks_;
    // Filled by addComponent while objects are created, then worked off in the same order by run.
    std::vector<PendingBinding> bindings_;
    // This and fieldLabel_ hold the place being bound right now; they are empty outside
    // bindComponent.
    std::string objectPath_;
    std::string fieldLabel_;
    SceneLoadReport report_;
};

}  // namespace

// `doc` is a local that outlives run, which the queued pointers into it rely on. When parsing
// fails, nothing has been added to the scene yet, and the report holds that single problem.
SceneLoadReport SceneLoader::populateFromText(Scene& scene, const std::string& text,
                                              const std::string& source, SceneLoadChecks checks) {
    Loader loader(scene, source, checks);
    json doc;
    try {
        doc = json::parse(text);
    } catch (const std::exception& e) {
        loader.report("", "", "malformed JSON (" + jsonFailure(e) + "); the scene loads empty");
        return loader.result();
    }
    loader.run(doc);
    return loader.result();
}

// The file's path serves as the source name in each message. An unreadable file is reported
// through a Loader of its own, without checks, as nothing will be bound.
SceneLoadReport SceneLoader::populateFromFile(Scene& scene, const std::filesystem::path& file,
                                              SceneLoadChecks checks) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Loader loader(scene, file.string());
        loader.report("", "", "cannot be read; the scene loads empty");
        return loader.result();
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return populateFromText(scene, buffer.str(), file.string(), checks);
}

}  // namespace engine
