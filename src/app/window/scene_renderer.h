#pragma once

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "app/window/contact_shadows.h"
#include "app/window/gl.h"
#include "app/window/lit_shader.h"
#include "app/window/quality.h"
#include "app/window/scene_view.h"
#include "art/scene_art.h"
#include "engine/shape.h"

namespace app::window {

// Draws every shown object that has a shape, in its colour, lit by the sun and
// the ambient light, fogged, cut at the far plane, with the sun's shadows
// where the quality level has them. Needs a current OpenGL 3.3 context.
class SceneRenderer {
  public:
    // False (with one logged line) when the shaders do not build.
    bool init();
    void draw(const SceneView& view, const SceneLighting& lighting, const QualityProfile& quality);
    int drawnLastFrame() const { return drawn_; }

    struct GpuMeshData {
        GlVertexArray vertexArray;
        GlBuffer vertices;
        GlBuffer indices;
        GLsizei indexCount = 0;
    };

  private:
    using GpuMesh = GpuMeshData;
    struct Item {
        const GpuMesh* mesh;
        const GpuMesh* casterMesh;  // the coarse one: a shadow's outline needs no fine curve
        engine::Mat4 model;
        engine::Mat4 normal;
        engine::Color color;
        engine::Vec3 size;
        bool road;
        bool closed;
        float distance;
        const std::array<float, art::kGlowGroups>* glow = nullptr;  // lamp groups of a model
        int surface = -1;  // the layer of its grain in `surfaces_`, or -1 for none
    };

    const GpuMesh& mesh(engine::ShapeKind kind, float heightOverWidth, bool far);
    const GpuMesh& mesh(const art::Mesh& model);
    void gather(const SceneView& view, const SceneLighting& lighting);
    void addPiece(const art::Piece& piece, const SceneView& view, const engine::Frustum& frustum);
    void drawShadowMap(const SceneView& view, const SceneLighting& lighting, const QualityProfile& quality,
                       engine::Mat4& lightViewProjection);
    void ensureShadowMap(int size, bool smoothEdges);
    void buildSurfaces();
    // What the lit pass has bound, so that unchanged state is not set again.
    struct DrawState {
        const LitProgram* program = nullptr;
        std::array<const LitProgram*, 4> primed{};  // plain and road, each with and without shadows
        const GpuMesh* mesh = nullptr;
        int culling = -1;
    };
    void drawItem(const LitProgram& program, const Item& item, const SceneView& view,
                  const SceneLighting& lighting, const engine::Mat4& lightViewProjection, DrawState& state);

    LitPrograms lit_;
    GlProgram depth_;
    GLint depthModel_ = -1;
    std::map<int, std::unique_ptr<GpuMesh>> meshes_;
    // Models are built once per look and live as long as the program, so their address names them.
    std::map<const art::Mesh*, std::unique_ptr<GpuMesh>> models_;
    art::SceneArt art_;
    std::vector<art::Piece> pieces_;
    std::vector<std::array<float, art::kGlowGroups>> glows_;
    GpuMesh crowd_;  // every person of the frame, posed, in world space
    float lastTime_ = -1;
    bool wetRoads_ = false;  // it rained last frame
    GlTexture surfaces_;     // the grains of roads, grounds and walls, one layer each, mipmapped
    GlFramebuffer shadowFramebuffer_;
    GlTexture shadowMap_;
    int shadowSize_ = 0;
    bool shadowSmooth_ = false;
    ContactShadows contactShadows_;  // soft patches under things, where the sun casts no shadows
    bool wantContactShadows_ = false;
    std::vector<Item> opaque_;
    std::vector<Item> transparent_;
    int drawn_ = 0;
};

}  // namespace app::window
