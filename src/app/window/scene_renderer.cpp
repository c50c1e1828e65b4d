#include "app/window/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "app/window/colour_space.h"
#include "app/window/lit_shader.h"
#include "app/window/shape_mesh.h"
#include "art/surface.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "engine/time.h"

namespace app::window {

namespace {

using engine::Frustum;
using engine::Mat4;
using engine::ShapeKind;
using engine::Vec3;

void setVec3(GLint at, const Vec3& v) {
    glUniform3f(at, v.x, v.y, v.z);
}

bool closedShape(ShapeKind k) {
    return k != ShapeKind::Plane && k != ShapeKind::RoadStrip;
}

// Shapes carry a position and a normal a vertex; models add a colour and a lamp group.
template <class Vertices, class Indices>
void upload(SceneRenderer::GpuMeshData& m, const Vertices& vertices, int floatsPerVertex,
            const Indices& indices, GLenum usage) {
    if (!m.vertexArray) {
        m.vertexArray = makeVertexArray();
        m.vertices = makeBuffer();
        m.indices = makeBuffer();
    }
    m.indexCount = static_cast<GLsizei>(indices.size());
    glBindVertexArray(m.vertexArray.get());
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), usage);
    const GLsizei stride = floatsPerVertex * static_cast<GLsizei>(sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    if (floatsPerVertex >= 10) {
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(6 * sizeof(float)));
    } else {
        glDisableVertexAttribArray(2);
    }
    glBindVertexArray(0);
}

}  // namespace

bool SceneRenderer::init() {
    // Every variant is built now: one built on first use (the first fog, or the first
    // shadow) stalls that frame. The plainest tells whether the driver builds the shaders at all.
    depth_ = buildDepthProgram();
    if (depth_) depthModel_ = glGetUniformLocation(depth_.get(), "uModel");
    constexpr int kFogModes = 4;
    for (int fog = 0; fog < kFogModes; ++fog)
        for (bool shadows : {false, true})
            for (bool road : {false, true}) lit_.get(LitVariant{shadows, fog, road});
    buildSurfaces();
    contactShadows_.init();
    return lit_.get(LitVariant{}) && depth_;
}

void SceneRenderer::buildSurfaces() {
    surfaces_ = makeTexture();
    glBindTexture(GL_TEXTURE_2D_ARRAY, surfaces_.get());
    const int n = art::kSurfaceTextureSize;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_R8, n, n, art::kSurfaceCount, 0, GL_RED, GL_UNSIGNED_BYTE,
                 nullptr);
    for (int layer = 0; layer < art::kSurfaceCount; ++layer) {
        std::vector<uint8_t> texels = art::buildSurfaceTexture(static_cast<art::Surface>(layer));
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, n, n, 1, GL_RED, GL_UNSIGNED_BYTE,
                        texels.data());
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Mipmapped, so that a far road's grain fades to its mean instead of shimmering; the
    // nearest level alone keeps a software renderer's cost to one level's lookups.
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
}

const SceneRenderer::GpuMesh& SceneRenderer::mesh(ShapeKind kind, float heightOverWidth, bool far) {
    // Capsules are built per proportion, rounded to a tenth; the rest once.
    int ratioKey = kind == ShapeKind::Capsule
                       ? static_cast<int>(std::lround(std::clamp(heightOverWidth, 1.0f, 20.0f) * 10))
                       : 0;
    int key = static_cast<int>(kind) * 1000 + ratioKey + (far ? 100000 : 0);
    auto it = meshes_.find(key);
    if (it != meshes_.end()) return *it->second;
    MeshData data =
        buildShapeMesh(kind, static_cast<float>(ratioKey) / 10.0f, far ? MeshDetail::Far : MeshDetail::Near);
    auto m = std::make_unique<GpuMesh>();
    upload(*m, data.vertices, MeshData::kFloatsPerVertex, data.indices, GL_STATIC_DRAW);
    return *meshes_.emplace(key, std::move(m)).first->second;
}

const SceneRenderer::GpuMesh& SceneRenderer::mesh(const art::Mesh& model) {
    auto& slot = models_[&model];
    if (!slot) {
        slot = std::make_unique<GpuMesh>();
        upload(*slot, model.vertices, art::Mesh::kFloatsPerVertex, model.indices, GL_STATIC_DRAW);
    }
    return *slot;
}

void SceneRenderer::addPiece(const art::Piece& piece, const SceneView& view, const Frustum& frustum) {
    const art::Mesh& model = *piece.mesh;
    if (model.indices.empty()) return;
    // Uploaded on the scene's first frame, in view or not: a model first seen later would stall that frame.
    const GpuMesh& gpu = mesh(model);
    Vec3 mid = (model.boundsMin + model.boundsMax) * 0.5f;
    Vec3 half = (model.boundsMax - model.boundsMin) * 0.5f;
    Vec3 centre = piece.position +
                  piece.rotation * Vec3{mid.x * piece.scale.x, mid.y * piece.scale.y, mid.z * piece.scale.z};
    float radius = Vec3{half.x * piece.scale.x, half.y * piece.scale.y, half.z * piece.scale.z}.length();
    if (!frustum.containsSphere(centre, radius)) return;
    // Room for every piece was reserved before the first: the items keep pointing at their glow.
    glows_.push_back(piece.glow);
    Item item{&gpu,
              &gpu,
              Mat4::pose(piece.position, piece.rotation, piece.scale),
              Mat4::rotation(piece.rotation) *
                  Mat4::scale({1 / piece.scale.x, 1 / piece.scale.y, 1 / piece.scale.z}),
              engine::Color{1, 1, 1, piece.alpha},
              half * 2,
              false,
              !piece.twoSided,
              Vec3::distance(centre, view.eye),
              &glows_.back()};
    item.surface = static_cast<int>(piece.surface);
    (piece.alpha < 0.999f ? transparent_ : opaque_).push_back(item);
}

void SceneRenderer::gather(const SceneView& view, const SceneLighting& lighting) {
    opaque_.clear();
    transparent_.clear();
    pieces_.clear();
    glows_.clear();
    Frustum frustum(view.viewProjection());
    float now = engine::Time::time();
    art_.beginFrame(lastTime_ < 0 ? 0 : now - lastTime_);
    lastTime_ = now;
    art::Conditions when{now, darkness(lighting),
                         [&frustum](const Vec3& c, float r) { return frustum.containsSphere(c, r); },
                         wantContactShadows_};
    engine::SceneManager::forEachObject([&](engine::GameObject& o) {
        if (!o.activeInHierarchy()) return true;
        art::Role role = art_.roleOf(o);
        if (role == art::Role::Hidden) return true;
        if (role == art::Role::Dressed || role == art::Role::Decorated) {
            art_.dress(o, when, pieces_);
            if (role == art::Role::Dressed) return true;
        }
        if (o.shape.kind == ShapeKind::None) return true;
        const engine::Transform& t = o.transform();
        Vec3 s = t.lossyScale();
        Vec3 size{o.shape.size.x * s.x, o.shape.size.y * s.y, o.shape.size.z * s.z};
        if (o.shape.kind == ShapeKind::Plane || o.shape.kind == ShapeKind::RoadStrip) size.y = 1;
        Vec3 centre = t.position();
        float radius = 0.5f * Vec3{size.x, o.shape.kind == ShapeKind::Plane ? 0 : size.y, size.z}.length();
        if (!frustum.containsSphere(centre, radius)) return true;
        if (size.x == 0 || size.y == 0 || size.z == 0) return true;
        engine::Quat r = t.rotation();
        float widest = std::max(std::fabs(size.x), std::fabs(size.z));
        float distance = Vec3::distance(centre, view.eye);
        // Far once the shape spans less than about a twentieth of the view's height.
        bool far = radius < distance * 0.04f;
        float ratio = widest > 0 ? std::fabs(size.y) / widest : 1;
        Item item{&mesh(o.shape.kind, ratio, far), &mesh(o.shape.kind, ratio, true),
                  Mat4::pose(centre, r, size),
                  Mat4::rotation(r) * Mat4::scale({1 / size.x, 1 / size.y, 1 / size.z}), o.shape.color, size,
                  // Lane paint is for paved roads; a dirt track is plain.
                  o.shape.kind == ShapeKind::RoadStrip && art::isPavedRoad(o.shape.color),
                  closedShape(o.shape.kind), distance};
        item.surface = static_cast<int>(art::surfaceOf(o));
        if (item.road && wetRoads_) {
            // A wet road is darker and takes on the sky's colour.
            item.color = {item.color.r * 0.5f + lighting.fogColor.x * 0.12f,
                          item.color.g * 0.5f + lighting.fogColor.y * 0.12f,
                          item.color.b * 0.5f + lighting.fogColor.z * 0.14f, item.color.a};
        }
        (o.shape.color.a < 0.999f ? transparent_ : opaque_).push_back(item);
        return true;
    });
    art_.endFrame();
    wetRoads_ = art_.weather() == art::Weather::Rain;
    if (art_.outdoors()) {
        // The far hills go round the camera at the edge of the view, so the world never ends in a void.
        art::Piece hills;
        hills.mesh = &art_.horizon();
        float reach = view.farPlane * 0.8f;
        hills.position = {view.eye.x, 0, view.eye.z};
        hills.scale = {reach, reach, reach};
        pieces_.push_back(hills);
    }
    if (art_.weather() != art::Weather::None) {
        // Rain and snow fill a column round the camera, falling through it and wrapping round.
        bool snow = art_.weather() == art::Weather::Snow;
        float fall = std::fmod(now * (snow ? 1.2f : 14.0f), art::kWeatherColumn);
        for (float above : {0.0f, 1.0f}) {
            art::Piece p;
            p.mesh = &art_.precipitation(art_.weather());
            p.position = view.eye + Vec3{0, art::kWeatherColumn * (above - 0.25f) - fall, 0};
            p.alpha = snow ? 0.85f : 0.35f;
            p.twoSided = true;
            p.glow[static_cast<size_t>(art::Glow::Lamp)] = 0.3f;
            pieces_.push_back(p);
        }
    }
    glows_.reserve(pieces_.size() + 1);
    for (const art::Piece& piece : pieces_) addPiece(piece, view, frustum);
    const art::Mesh& crowd = art_.crowd();
    if (!crowd.indices.empty()) {
        upload(crowd_, crowd.vertices, art::Mesh::kFloatsPerVertex, crowd.indices, GL_STREAM_DRAW);
        Vec3 half = (crowd.boundsMax - crowd.boundsMin) * 0.5f;
        opaque_.push_back(Item{&crowd_, &crowd_, Mat4::pose({}, {}, {1, 1, 1}), Mat4::pose({}, {}, {1, 1, 1}),
                               engine::Color{1, 1, 1, 1}, half * 2, false, true, 0, nullptr});
    }
    // Far ones first for blending; near ones first for the depth test to save shading.
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });
    // Road strips first: they cover most of the ground in view, which is then not shaded under them.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        return a.road != b.road ? a.road : a.distance < b.distance;
    });
}

void SceneRenderer::ensureShadowMap(int size, bool smoothEdges) {
    if (size == shadowSize_ && smoothEdges == shadowSmooth_ && shadowMap_) return;
    shadowSize_ = size;
    shadowSmooth_ = smoothEdges;
    const GLint filter = smoothEdges ? GL_LINEAR : GL_NEAREST;
    shadowMap_ = makeTexture();
    glBindTexture(GL_TEXTURE_2D, shadowMap_.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Outside the map nothing is known to cast: its border is the far plane, which reads as lit.
    const GLfloat far[4] = {1, 1, 1, 1};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, far);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    shadowFramebuffer_ = makeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_.get(), 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::drawShadowMap(const SceneView& view, const SceneLighting& lighting,
                                  const QualityProfile& quality, Mat4& lightViewProjection) {
    ensureShadowMap(quality.shadowMapSize, quality.smoothShadowEdges);
    float reach = std::min(quality.shadowDistance, view.farPlane);
    Vec3 forward = view.rotation * Vec3{0, 0, 1};
    Vec3 focus = view.eye + forward * (reach * 0.5f);
    float radius = reach * 0.6f;
    engine::Quat lightRotation = engine::Quat::lookRotation(
        lighting.sunDirection, std::fabs(lighting.sunDirection.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0});
    // Snapped to whole texels in the light's view, so the shadow edges hold still as the camera moves.
    Mat4 lightView = Mat4::view({0, 0, 0}, lightRotation);
    Vec3 focusInLight = lightView.transformPoint(focus);
    float texel = 2 * radius / static_cast<float>(quality.shadowMapSize);
    focusInLight.x = std::floor(focusInLight.x / texel) * texel;
    focusInLight.y = std::floor(focusInLight.y / texel) * texel;
    Mat4 projection = Mat4::orthographic(focusInLight.x - radius, focusInLight.x + radius,
                                         focusInLight.y - radius, focusInLight.y + radius,
                                         -focusInLight.z - radius * 4, -focusInLight.z + radius * 4);
    lightViewProjection = projection * lightView;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_.get());
    glViewport(0, 0, quality.shadowMapSize, quality.shadowMapSize);
    // Depth is only written while the depth test is on.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Only closed shapes cast: their faces turned from the sun are always behind their own
    // front, so leaving them out draws the same map for half the pixels.
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(depth_.get());
    glUniformMatrix4fv(glGetUniformLocation(depth_.get(), "uLightViewProjection"), 1, GL_FALSE,
                       lightViewProjection.data());
    Frustum lightFrustum(lightViewProjection);
    const GpuMesh* bound = nullptr;
    for (const Item& item : opaque_) {
        // Planes and road strips lie on the ground: their shadows would fall on nothing.
        if (!item.closed) continue;
        Vec3 c{item.model.at(0, 3), item.model.at(1, 3), item.model.at(2, 3)};
        if (!lightFrustum.containsSphere(c, 0.5f * item.size.length())) continue;
        glUniformMatrix4fv(depthModel_, 1, GL_FALSE, item.model.data());
        if (item.casterMesh != bound) glBindVertexArray(item.casterMesh->vertexArray.get());
        bound = item.casterMesh;
        glDrawElements(GL_TRIANGLES, item.casterMesh->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
}

void SceneRenderer::draw(const SceneView& view, const SceneLighting& lighting,
                         const QualityProfile& quality) {
    wantContactShadows_ = !(quality.shadows && lighting.sun && lighting.sunShadows);
    gather(view, lighting);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLint target = 0;  // the scene's own target: the shadow pass draws elsewhere first
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    bool shadows = quality.shadows && lighting.sun && lighting.sunShadows && !opaque_.empty();
    Mat4 lightViewProjection;
    if (shadows) {
        drawShadowMap(view, lighting, quality, lightViewProjection);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // The view mirrors Z, so faces wound counter-clockwise in the world appear clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    LitVariant variant{shadows, lighting.fogMode, false};
    // Shapes have no colour of their own in their vertices: white, with no lamp.
    glVertexAttrib4f(2, 1, 1, 1, 0);
    const LitProgram* plain = lit_.get(variant);
    variant.road = true;
    const LitProgram* road = lit_.get(variant);
    // What lies wholly outside the sun's map can have no shadow on it: it is drawn
    // without the lookup, so shadows cost only where they can show.
    variant = LitVariant{false, lighting.fogMode, false};
    const LitProgram* plainUnshadowed = lit_.get(variant);
    variant.road = true;
    const LitProgram* roadUnshadowed = lit_.get(variant);
    Frustum sunMap(lightViewProjection);
    if (plain && road && plainUnshadowed && roadUnshadowed) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D_ARRAY, surfaces_.get());
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, shadows ? shadowMap_.get() : 0);
        DrawState state;
        auto programFor = [&](const Item& item) -> const LitProgram& {
            bool shaded = shadows && sunMap.containsSphere(
                                         {item.model.at(0, 3), item.model.at(1, 3), item.model.at(2, 3)},
                                         0.5f * item.size.length());
            if (item.road) return shaded ? *road : *roadUnshadowed;
            return shaded ? *plain : *plainUnshadowed;
        };
        int sinceFlush = 0;
        for (const Item& item : opaque_) {
            drawItem(programFor(item), item, view, lighting, lightViewProjection, state);
            sinceFlush += static_cast<int>(item.mesh->indexCount / 3);
            if (quality.trianglesPerFlush > 0 && sinceFlush >= quality.trianglesPerFlush) {
                glFlush();
                sinceFlush = 0;
            }
        }
        if (wantContactShadows_) {
            // Without the sun's map, things stand on soft patches of shade instead; the pass binds its own.
            contactShadows_.draw(art_.contactShadows(), view, 0.9f - 0.4f * darkness(lighting));
            state = DrawState{};
        }
        if (!transparent_.empty()) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            for (const Item& item : transparent_)
                drawItem(programFor(item), item, view, lighting, lightViewProjection, state);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    drawn_ = static_cast<int>(opaque_.size() + transparent_.size());
}

void SceneRenderer::drawItem(const LitProgram& p, const Item& item, const SceneView& view,
                             const SceneLighting& lighting, const Mat4& lightViewProjection,
                             DrawState& state) {
    if (state.program != &p) {
        state.program = &p;
        glUseProgram(p.program.get());
    }
    if (std::find(state.primed.begin(), state.primed.end(), &p) == state.primed.end()) {
        // A program's frame-wide uniforms are set when it is first used in the frame.
        *std::find(state.primed.begin(), state.primed.end(), nullptr) = &p;
        glUniformMatrix4fv(p.view, 1, GL_FALSE, view.view.data());
        glUniformMatrix4fv(p.projection, 1, GL_FALSE, view.projection.data());
        glUniformMatrix4fv(p.lightViewProjection, 1, GL_FALSE, lightViewProjection.data());
        setVec3(p.sunDirection, lighting.sunDirection);
        setVec3(p.sunColor, lighting.sun ? lighting.sunColor : Vec3{});
        setVec3(p.ambient, lighting.ambient);
        setVec3(p.eye, view.eye);
        setVec3(p.fogColor, lighting.fogColor);
        glUniform1f(p.fogDensity, lighting.fogDensity);
        glUniform1f(p.fogStart, lighting.fogStart);
        glUniform1f(p.fogEnd, lighting.fogEnd);
        glUniform1i(p.shadowMap, 0);
        glUniform1i(p.surfaces, 1);
    }
    if (state.culling != static_cast<int>(item.closed)) {
        state.culling = item.closed ? 1 : 0;
        item.closed ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    }
    glUniform1i(p.twoSided, item.closed ? 0 : 1);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, item.model.data());
    glUniformMatrix4fv(p.normalMatrix, 1, GL_FALSE, item.normal.data());
    const engine::Color colour = linearFromSrgb(item.color);
    glUniform4f(p.color, colour.r, colour.g, colour.b, colour.a);
    glUniform1i(p.surface, item.surface);
    if (item.road) glUniform3f(p.size, item.size.x, item.size.y, item.size.z);
    static const std::array<float, art::kGlowGroups> kDark{};
    glUniform1fv(p.glow, art::kGlowGroups, (item.glow ? *item.glow : kDark).data());
    if (state.mesh != item.mesh) {
        state.mesh = item.mesh;
        glBindVertexArray(item.mesh->vertexArray.get());
    }
    glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
}

}  // namespace app::window
