#pragma once

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "app/window/gl.h"
#include "app/window/lit_shader.h"
#include "app/window/quality.h"
#include "app/window/scene_view.h"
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

  private:
    struct GpuMesh {
        GlVertexArray vertexArray;
        GlBuffer vertices;
        GlBuffer indices;
        GLsizei indexCount = 0;
    };
    struct Item {
        const GpuMesh* mesh;
        const GpuMesh* casterMesh;  // the coarse one: a shadow's outline needs no fine curve
        Mat4 model;
        Mat4 normal;
        engine::Color color;
        engine::Vec3 size;
        bool road;
        bool closed;
        float distance;
    };

    const GpuMesh& mesh(engine::ShapeKind kind, float heightOverWidth, bool far);
    void gather(const SceneView& view);
    void drawShadowMap(const SceneView& view, const SceneLighting& lighting, const QualityProfile& quality,
                       Mat4& lightViewProjection);
    void ensureShadowMap(int size);
    // What the lit pass has bound, so that unchanged state is not set again.
    struct DrawState {
        const LitProgram* program = nullptr;
        std::array<const LitProgram*, 2> primed{};  // the plain and the road program
        const GpuMesh* mesh = nullptr;
        int culling = -1;
    };
    void drawItem(const LitProgram& program, const Item& item, const SceneView& view,
                  const SceneLighting& lighting, const Mat4& lightViewProjection, DrawState& state);

    LitPrograms lit_;
    GlProgram depth_;
    GLint depthModel_ = -1;
    std::map<int, std::unique_ptr<GpuMesh>> meshes_;
    GlFramebuffer shadowFramebuffer_;
    GlTexture shadowMap_;
    int shadowSize_ = 0;
    std::vector<Item> opaque_;
    std::vector<Item> transparent_;
    int drawn_ = 0;
};

}  // namespace app::window
