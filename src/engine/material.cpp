/*
 * Answers typed look-ups of material values and fills the material library from a JSON file. The
 * file is an object of materials, each an object of properties; load picks a property's kind from
 * its JSON type and passes each finished material to add. A bad entry is logged and skipped while
 * the rest still load.
 */
#include "engine/material.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace engine {

bool Material::hasProperty(std::string_view property) const {
    return values_.find(property) != values_.end();
}

float Material::getFloat(std::string_view property) const {
    auto it = values_.find(property);
    if (it == values_.end()) return 0;
    // get_if yields null when the property holds another kind, so a colour read as a number gives
    // 0, just like a missing name.
    if (const float* f = std::get_if<float>(&it->second)) return *f;
    return 0;
}

Color Material::getColor(std::string_view property) const {
    auto it = values_.find(property);
    // A missing property, or one that is no colour, reads as opaque white, the default Color.
    if (it == values_.end()) return {};
    if (const Color* c = std::get_if<Color>(&it->second)) return *c;
    return {};
}

std::string Material::getTexture(std::string_view property) const {
    auto it = values_.find(property);
    if (it == values_.end()) return {};
    if (const std::string* t = std::get_if<std::string>(&it->second)) return *t;
    return {};
}

Vec2 Material::getTextureOffset(std::string_view property) const {
    auto it = textureOffsets_.find(property);
    return it == textureOffsets_.end() ? Vec2{} : it->second;
}

std::shared_ptr<Material> MaterialLibrary::find(std::string_view name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second;
}

void MaterialLibrary::add(std::shared_ptr<Material> material) {
    // A material of the same name is replaced in the map, but handles given out earlier keep the
    // old one alive.
    if (material) materials_[material->name()] = std::move(material);
}

void MaterialLibrary::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return;  // an asset folder without materials is fine
    // The false turns exceptions off; malformed text comes back as a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::error("Materials file \"" + file.string() + "\" is not a JSON object; no materials loaded");
        return;
    }
    for (const auto& [name, props] : doc.items()) {
        auto material = std::make_shared<Material>(name);
        if (!props.is_object()) {
            Log::error("Materials file \"" + file.string() + "\": material \"" + name +
                       "\" is not an object");
            continue;
        }
        for (const auto& [key, value] : props.items()) {
            if (value.is_number()) {
                material->setFloat(key, value.get<float>());
            } else if (value.is_string()) {
                std::string text = value.get<std::string>();
                Color c;
                // Only a text that parses fully is a colour: "#FF8000" is stored as one, while
                // "#12" falls through and becomes a texture name.
                if (!text.empty() && text[0] == '#' && Color::parseHex(text, c)) {
                    material->setColor(key, c);
                } else {
                    material->setTexture(key, text);
                }
            } else {
                Log::error("Materials file \"" + file.string() + "\": material \"" + name +
                           "\", property \"" + key + "\" must be a number or a text");
            }
        }
        add(material);
    }
}

}  // namespace engine
