/*
 * Draws the scene's cameras into render textures or an offscreen display image, which can then be
 * shown in the window or read back. RenderFrame runs the custom textures, renders each base camera
 * in depth order and finishes with the canvases on the display. Render handles one base camera and
 * its overlays: it clears, collects the visible draws, sorts them, and issues them with their
 * material, transforms and lights. Caches for shaders, textures and meshes live in State and are
 * shared by all of these steps. The draw counters in _frame are reset once per frame, or once per
 * Render call made outside a frame.
 */
#include "engine/rendering/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include "engine/exceptions.h"
#include "engine/log.h"
#include "engine/objects/game_object.h"
#include "engine/objects/transform.h"
#include "engine/rendering/display_size.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_filter.h"
#include "engine/rendering/renderer.h"
#include "engine/rendering/skinned_mesh_renderer.h"
#include "rendering/bounds_of.h"
#include "rendering/gl/custom_texture_pass.h"
#include "rendering/gl/material_binding.h"
#include "rendering/gl/mesh_cache.h"
#include "rendering/gl/shader_library.h"
#include "rendering/gl/texture_cache.h"
#include "rendering/scene_lights.h"
#include "rendering/ui/ui_renderer.h"

namespace Engine {

// The order of the members matters: ui and customTextures are built from shaders and textures, so
// those two must be declared first and are destroyed last. The device is held by reference and has
// to outlive the renderer.
struct SceneRenderer::State {
    GraphicsDevice& device;
    Gl::ShaderLibrary shaders;
    Gl::TextureCache textures;
    Gl::MeshCache meshes;
    UiDraw::UiRenderer ui{shaders, textures};
    // Per skinned renderer, the deformation error last logged.
    std::map<const Object*, std::string> deformFailures;
    Gl::CustomTexturePass customTextures{shaders, textures};
};

namespace {
// The border itself is still opaque: queue 2500 writes depth, and 2501 is blended and sorted by
// distance.
constexpr int kTransparentAbove = 2500;

// One draw call to come. The distance is measured along the camera's forward axis and can be
// negative, and the bounds are in world space.
struct Draw {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    int subMesh;
    int queue;
    float distance;
    Matrix4x4 objectToWorld;
    Bounds bounds;
    // Set for a deformed mesh: the renderer its vertices belong to.
    std::shared_ptr<SkinnedMeshRenderer> skinned;
};

// Each layer is one bit of the mask: layer 3 is drawn when the bit with value 8 is set.
bool Sees(const Camera& camera, const Component& renderer) {
    return (camera.CullingMask() & (1 << renderer.GameObject().Layer())) != 0;
}

// One draw per material slot, slot i drawing sub-mesh i (slots past the last sub-mesh draw the
// last one again); empty slots draw nothing.
void AddDraws(std::vector<Draw>& draws, const Draw& object, const Renderer& renderer) {
    const auto& materials = renderer.SharedMaterials();
    for (std::size_t slot = 0; slot < materials.size(); ++slot) {
        if (!materials[slot]) continue;
        Draw draw = object;
        draw.material = materials[slot];
        draw.queue = draw.material->RenderQueue();
        // With three materials and two sub-meshes, slots 0, 1 and 2 draw sub-meshes 0, 1 and 1.
        draw.subMesh = std::min(static_cast<int>(slot), object.mesh->SubMeshCount() - 1);
        draws.push_back(std::move(draw));
    }
}

// Gathers what the camera can see, in drawing order. Mesh renderers are tested with their mesh's
// box moved into world space, skinned ones with the box of their deformed vertices. Material,
// sub-mesh and queue are placeholders until AddDraws fills them in for each slot.
std::vector<Draw> Collect(const Camera& camera, const Matrix4x4& viewProjection,
                          std::map<const Object*, std::string>& deformFailures) {
    std::vector<Draw> draws;
    const Vector3 eye = camera.Transform().Position();
    const Vector3 forward = camera.Transform().Forward();
    for (const auto& renderer : MeshRenderer::AllEnabled()) {
        if (!Sees(camera, *renderer)) continue;
        auto filter = renderer->GameObject().GetComponent<MeshFilter>();
        if (!filter || !filter->SharedMesh()) continue;
        const Matrix4x4& toWorld = renderer->Transform().LocalToWorldMatrix();
        const Bounds bounds = Rendering::Transformed(filter->SharedMesh()->Bounds(), toWorld);
        if (!Rendering::Visible(bounds, viewProjection)) continue;
        const float distance = Vector3::Dot(renderer->Transform().Position() - eye, forward);
        AddDraws(draws, {filter->SharedMesh(), nullptr, 0, 0, distance, toWorld, bounds, nullptr}, *renderer);
    }
    for (const auto& ref : SkinnedMeshRenderer::AllEnabled()) {
        auto renderer = ref.Lock();
        if (!renderer || !Sees(camera, *renderer) || !renderer->SharedMesh()) continue;
        Bounds bounds;
        // Asking for the bounds can throw when the mesh data do not fit together. Such a renderer
        // is left out so that the rest of the scene is still drawn.
        try {
            bounds = renderer->Bounds();
            // A success clears the stored message, so the same error is logged again if it comes
            // back later.
            deformFailures.erase(renderer.get());
        } catch (const System::ArgumentException& error) {
            auto& reported = deformFailures[renderer.get()];
            // The same failure repeats with each frame, so it is logged only when its text differs
            // from the last one.
            if (reported != error.what())
                Debug::LogError("'" + renderer->Name() + "' is not drawn: " + error.what());
            reported = error.what();
            continue;
        }
        if (!Rendering::Visible(bounds, viewProjection)) continue;
        // Uses the centre of the box, where mesh renderers use their transform's position.
        const float distance = Vector3::Dot(bounds.Center() - eye, forward);
        const Matrix4x4 toWorld = renderer->SpaceTransform().LocalToWorldMatrix();
        AddDraws(draws, {renderer->SharedMesh(), nullptr, 0, 0, distance, toWorld, bounds, renderer},
                 *renderer);
    }
    // Lower queues go first. Within a transparent queue the farthest draw goes first, since
    // blending needs what lies behind to be there already; within an opaque queue the collected
    // order stays, with mesh renderers ahead of skinned ones.
    std::stable_sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.queue > kTransparentAbove) return a.distance > b.distance;
        return false;
    });
    return draws;
}

// Back faces unless the material's "_Cull" says 0 (none) or 1 (front faces). A mirroring
// transform turns the corners' order around, so the front follows it.
void SetCulling(const Material& material, const Matrix4x4& objectToWorld) {
    static const int cullId = Shader::PropertyToID("_Cull");
    // Without the property the mode is 2, and any value other than 0 and 1 culls back faces as
    // well.
    const int mode = material.HasProperty(cullId) ? material.GetInt(cullId) : 2;
    if (mode == 0) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(mode == 1 ? GL_FRONT : GL_BACK);
    // A scale of (-1, 1, 1) has determinant -1 and makes the front clockwise. Without this, a
    // mirrored object would show its inside.
    glFrontFace(objectToWorld.Determinant() < 0 ? GL_CW : GL_CCW);
}

// GL_FALSE means no transposing, so GL takes the first four values as the first column, and the
// matrix's plain index has to run in that order.
void Upload(const Matrix4x4& matrix, GLint location) {
    float values[16];
    for (int i = 0; i < 16; ++i) values[i] = matrix[i];
    glUniformMatrix4fv(location, 1, GL_FALSE, values);
}

void BindScene(const Gl::Program& program, Vector3 eye, const Matrix4x4& viewProjection, const Draw& draw) {
    Upload(viewProjection * draw.objectToWorld, program.Location("mooble_MatrixMVP"));
    Upload(draw.objectToWorld, program.Location("mooble_ObjectToWorld"));
    // The inverse transpose keeps normals at right angles to surfaces under uneven scaling, where
    // the object matrix itself would tilt them.
    Upload(draw.objectToWorld.Inverse().Transpose(), program.Location("mooble_NormalMatrix"));
    glUniform4f(program.Location("mooble_CameraPosition"), eye.x, eye.y, eye.z, 1);
}

// glClear obeys the scissor test and the write masks, so state left by earlier draws is reset
// first; otherwise parts of the target could keep their old contents.
void ClearToBlack(const Gl::Target& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

GLint Round(float value) {
    return static_cast<GLint>(std::lround(value));
}
}  // namespace

// The last two members of State are not listed and take their default initialisers, which refer to
// the shaders and textures given here.
SceneRenderer::SceneRenderer(GraphicsDevice& device, std::filesystem::path shaderFolder)
    : _state(new State{device, Gl::ShaderLibrary(std::move(shaderFolder)), {}, {}}) {}

// Defined here because State is completed in this file, and destroying what _state owns needs the
// full type.
SceneRenderer::~SceneRenderer() = default;

std::filesystem::path SceneRenderer::DefaultShaderFolder() {
    return MOOBLE_SHADER_DIR;
}

// Renders one whole frame. The custom textures come first so that the cameras can use this frame's
// contents, and the display canvases come last so that they lie on top.
void SceneRenderer::RenderFrame() {
    _frame = {};
    // Tells Render that the counters are already reset and the custom textures are up to date, so
    // it does neither again for each camera.
    _frameOpen = true;
    _state->textures.Sweep();
    _state->meshes.Sweep();
    UpdateCustomTextures();
    std::vector<Ref<Camera>> bases;
    for (const auto& camera : Camera::AllCameras())
        if (camera->RenderType() == CameraRenderType::Base) bases.push_back(camera);
    // Cameras with a higher depth draw later and so cover earlier ones on the same target; equal
    // depths keep their listed order.
    std::stable_sort(bases.begin(), bases.end(),
                     [](const auto& a, const auto& b) { return a->Depth() < b->Depth(); });
    for (const auto& camera : bases) Render(*camera);
    const Gl::Target& display = _state->textures.Display(DisplaySize::Width(), DisplaySize::Height());
    // With no camera on the display, what the canvases stopped drawing would otherwise stay on it.
    if (std::none_of(bases.begin(), bases.end(), [](const auto& camera) { return !camera->TargetTexture(); }))
        ClearToBlack(display);
    const int overlays = _state->ui.Render(display);
    // Canvas draws count twice on purpose: in the figure for the UI and in the overall one.
    _frame.uiDrawCalls += overlays;
    _frame.drawCalls += overlays;
    _totalDrawCalls += overlays;
    _frameOpen = false;
}

// Renders a base camera and then its active overlays into the same target. It may be called on its
// own, in which case it starts a new set of counters; a camera that is not a base camera is
// ignored.
void SceneRenderer::Render(Camera& base) {
    if (base.RenderType() != CameraRenderType::Base) return;
    if (!_frameOpen) {
        _frame = {};
        UpdateCustomTextures();
    }
    const auto target = base.TargetTexture();
    // Without a target texture the camera draws into the offscreen display image, not into the
    // window; Present copies it there.
    const Gl::Target& frame = target ? _state->textures.RenderTarget(target)
                                     : _state->textures.Display(DisplaySize::Width(), DisplaySize::Height());
    glBindFramebuffer(GL_FRAMEBUFFER, frame.framebuffer);

    // The base goes first and the overlays follow in stack order, each on top of the ones before.
    std::vector<Camera*> cameras{&base};
    for (const auto& overlay : base.Stack().Cameras())
        if (overlay->IsActiveAndEnabled() && overlay->RenderType() == CameraRenderType::Overlay)
            cameras.push_back(overlay.Get());

    for (Camera* camera : cameras) {
        // Overlays draw into the base camera's target, so their rect is of that size too.
        const auto saved = camera->TargetTexture();
        // PixelRect depends on the camera's target, so an overlay borrows the base's target while
        // it is drawn. Its own is put back at the end of the loop body.
        if (camera != &base) camera->SetTargetTexture(target);
        const Rect rect = camera->PixelRect();
        const GLint x = Round(rect.x), y = Round(rect.y);
        // Rounds both edges and subtracts, so that neighbouring cameras meet without a gap or
        // overlap. Rects from 0 to 50.5 and from 50.5 to 101 become 0 to 51 and 51 to 101.
        const GLsizei w = Round(rect.XMax()) - x, h = Round(rect.YMax()) - y;
        glViewport(x, y, w, h);
        // glClear ignores the viewport, so the scissor box is what keeps the clear inside this
        // camera's rect.
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        // With depth writes off, as a transparent draw leaves them, the depth clear below would do
        // nothing.
        glDepthMask(GL_TRUE);
        GLbitfield clear = 0;
        const auto flags = camera->ClearFlags();
        if (camera == &base) {
            // Skybox clears to the background colour here, just as SolidColor does.
            if (flags == CameraClearFlags::SolidColor || flags == CameraClearFlags::Skybox)
                clear |= GL_COLOR_BUFFER_BIT;
            if (flags != CameraClearFlags::Nothing) clear |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        } else if (flags != CameraClearFlags::Nothing) {
            // An overlay leaves the colour alone, so the picture beneath it stays, but clears
            // depth so that nearer objects of that picture do not hide it.
            clear |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        }
        const Color background = camera->BackgroundColor();
        glClearColor(background.r, background.g, background.b, background.a);
        if (clear) glClear(clear);

        // Applied from right to left: world to camera space, then camera to clip space.
        const Matrix4x4 viewProjection = camera->ProjectionMatrix() * camera->WorldToCameraMatrix();
        const Rendering::SceneLights lights = Rendering::GatherLights();
        const Vector3 eye = camera->Transform().Position();
        glEnable(GL_DEPTH_TEST);
        // Accepting equal depth lets a second material on the same sub-mesh pass over the first,
        // as happens for slots past the last sub-mesh.
        glDepthFunc(GL_LEQUAL);
        for (const Draw& draw : Collect(*camera, viewProjection, _state->deformFailures)) {
            const bool transparent = draw.queue > kTransparentAbove;
            if (transparent) {
                glEnable(GL_BLEND);
                // Alpha has factors of its own so that the target collects coverage: a source
                // alpha of 0.5 over 0 gives 0.5, where the colour factors would give 0.25.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            } else {
                glDisable(GL_BLEND);
            }
            // Transparent surfaces are still tested against opaque ones but write no depth, so
            // they do not hide each other.
            glDepthMask(transparent ? GL_FALSE : GL_TRUE);
            // A skinned draw takes buffers with its renderer's deformed vertices, looked up with
            // their version; other draws use the mesh's own buffers.
            const Gl::MeshBuffers& buffers =
                draw.skinned ? _state->meshes.Buffers(draw.mesh, *draw.skinned, draw.skinned->Deformed(),
                                                      draw.skinned->DeformedVersion())
                             : _state->meshes.Buffers(draw.mesh);
            const Gl::IndexRange range = buffers.subMeshes[static_cast<std::size_t>(draw.subMesh)];
            // An empty sub-mesh is left out before any program is bound, and it is not counted as
            // a draw call.
            if (range.count == 0) continue;
            const Gl::Program& program = _state->shaders.Get(draw.material->Shader()->Name());
            // Has to come before the uniforms are set below, as glUniform calls act on the program
            // in use.
            glUseProgram(program.Id());
            Gl::BindMaterial(program, *draw.material, _state->textures);
            BindScene(program, eye, viewProjection, draw);
            Rendering::BindLights(program, lights, draw.bounds);
            SetCulling(*draw.material, draw.objectToWorld);
            glBindVertexArray(buffers.vertexArray);
            // With an index buffer bound, the last argument is a byte offset and not a pointer: a
            // range starting at index 6 gives 6 * 4 = 24.
            glDrawElements(
                GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(static_cast<std::uintptr_t>(range.first) * sizeof(GLuint)));
            ++_frame.drawCalls;
            ++_totalDrawCalls;
        }
        // Unbinds the mesh's vertex array so that index buffers bound later do not become part of
        // it.
        glBindVertexArray(0);
        glDisable(GL_CULL_FACE);
        // The camera's canvases come after its scene and into the same rect, so they cover it.
        const int ui = _state->ui.Render(*camera, frame, {x, y, w, h});
        _frame.uiDrawCalls += ui;
        _frame.drawCalls += ui;
        _totalDrawCalls += ui;
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        if (camera != &base) camera->SetTargetTexture(saved);
        ++_frame.cameras;
        // Called once this camera's picture is complete and its own target texture is back in
        // place.
        camera->Render();
    }
}

// Adds to _frame, so the counters must be reset before this and not after.
void SceneRenderer::UpdateCustomTextures() {
    const int draws = _state->customTextures.Run();
    _frame.drawCalls += draws;
    _totalDrawCalls += draws;
}

// Blocks until the GPU has completed all commands issued so far.
void SceneRenderer::Finish() {
    glFinish();
}

namespace {
// glReadPixels delivers the bottom row first, which matches the bottom-up rows of a PixelBuffer,
// so nothing has to be flipped.
PixelBuffer ReadFramebuffer(const Gl::Target& target) {
    PixelBuffer pixels(target.width, target.height);
    std::vector<Color32> data(pixels.Data().size());
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    // Asks for rows without padding. A larger alignment such as 8 would pad rows of an odd width
    // and shift the rows that follow.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE, data.data());
    pixels.SetData(std::move(data));
    return pixels;
}
}  // namespace

// Copies the display image to the window and shows it; without a window it does nothing.
void SceneRenderer::Present() {
    if (!_state->device.HasWindow()) return;
    const Gl::Target& display = _state->textures.Display(DisplaySize::Width(), DisplaySize::Height());
    int width = 0, height = 0;
    // The window's size in pixels can differ from the display's, in which case the copy is scaled
    // with linear filtering; at equal size the pixels are copied unchanged.
    _state->device.PixelSize(width, height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, display.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, display.width, display.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      display.width == width && display.height == height ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    _state->device.SwapBuffers();
}

PixelBuffer SceneRenderer::ReadDisplay() {
    return ReadFramebuffer(_state->textures.Display(DisplaySize::Width(), DisplaySize::Height()));
}

// Leaves the source's framebuffer bound, as Render and the other readers bind their own target
// before they use it.
PixelBuffer SceneRenderer::ReadPixels(const std::shared_ptr<RenderTexture>& source) {
    if (!source) throw System::ArgumentNullException("source");
    return ReadFramebuffer(_state->textures.RenderTarget(source));
}

void SceneRenderer::ReadPixels(const std::shared_ptr<RenderTexture>& source, Texture2D& destination) {
    PixelBuffer pixels = ReadPixels(source);
    // Resized only when the sizes differ, keeping the destination's format, so that the pixel
    // count matches for SetPixels32.
    if (destination.Width() != pixels.Width() || destination.Height() != pixels.Height())
        destination.Reinitialize(pixels.Width(), pixels.Height(), destination.Format());
    destination.SetPixels32(pixels.Data());
}

}  // namespace Engine
