#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/math.h"

namespace engine {

// A material with named parameters ("_Tint", "_Blend", "_Rotation" …):
// numbers, colours and texture names. The window draws from these values.
class Material {
  public:
    using Value = std::variant<float, Color, std::string>;

    explicit Material(std::string name = {}) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    bool hasProperty(std::string_view property) const;
    float getFloat(std::string_view property) const;
    Color getColor(std::string_view property) const;
    std::string getTexture(std::string_view property) const;
    void setFloat(std::string_view property, float value) { values_[std::string(property)] = value; }
    void setColor(std::string_view property, const Color& value) { values_[std::string(property)] = value; }
    void setTexture(std::string_view property, std::string texture) {
        values_[std::string(property)] = std::move(texture);
    }
    const std::map<std::string, Value, std::less<>>& values() const { return values_; }

    // Where a texture starts on the surface, in texture units; moving it
    // scrolls water, roads and belts. Unset offsets read as (0, 0).
    Vec2 getTextureOffset(std::string_view property) const;
    void setTextureOffset(std::string_view property, Vec2 offset) {
        textureOffsets_[std::string(property)] = offset;
    }
    const std::map<std::string, Vec2, std::less<>>& textureOffsets() const { return textureOffsets_; }

  private:
    std::string name_;
    std::map<std::string, Value, std::less<>> values_;
    std::map<std::string, Vec2, std::less<>> textureOffsets_;
};

// The materials the assets provide, by name. A name the assets lack yields
// nothing, and the caller decides what to say about it.
class MaterialLibrary {
  public:
    // Reads "materials.json" of the asset folder; a bad file logs one line.
    void load(const std::filesystem::path& file);
    std::shared_ptr<Material> find(std::string_view name) const;
    void add(std::shared_ptr<Material> material);

  private:
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
};

}  // namespace engine
