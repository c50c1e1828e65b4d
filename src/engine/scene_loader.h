#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class Scene;

struct SceneLoadReport {
    std::vector<std::string> problems;  // each already logged as one error line
    bool ok() const { return problems.empty(); }
};

// Builds a scene's objects and components from its layout file. Every
// problem (malformed file, unknown component type or field, a reference to a
// missing object, a list shorter than its component needs) is one error line
// naming the file, the object and the field; the scene loads all the same,
// with that reference empty.
struct SceneLoadChecks {
    bool namingRule = false;   // also report objects not named after the field they are bound to
    bool childPlaces = false;  // also report a missing or misnamed child at a place a list declares
};

class SceneLoader {
  public:
    static SceneLoadReport populateFromFile(Scene& scene, const std::filesystem::path& file,
                                            SceneLoadChecks checks = {});
    static SceneLoadReport populateFromText(Scene& scene, const std::string& text, const std::string& source,
                                            SceneLoadChecks checks = {});
};

}  // namespace engine
