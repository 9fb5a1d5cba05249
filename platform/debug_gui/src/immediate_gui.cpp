/*
 * Runs one ImGui context for all registered drawers and hands its triangles to the engine's screen
 * overlay. The first Add opens the context, builds the font texture and puts RunFrame on the
 * current player loop; the Remove that empties the list closes it all again. Each RunFrame feeds
 * screen size, time, pointer and keys to ImGui, calls the drawers inside one full-screen window,
 * then converts the result. The shared State ties these steps together, and its inFrame flag tells
 * the controls when they may draw.
 */
#include "debug_gui/immediate_gui.h"

#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/player_loop.h"
#include "engine/rendering/screen_overlay.h"
#include "engine/rendering/texture_2d.h"
#include "engine/time.h"
#include "engine/ui/screen.h"
#include "imgui_frame.h"

namespace DebugGui {
namespace {

// A face that stays legible when the panel is drawn at phone resolutions; the GUI's own bitmap
// face when the font package is missing.
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Applies to the font file only; the built-in bitmap face keeps its own size.
constexpr float kFontSize = 16;

// After the data binders, so the panels see this frame's state; before deferred destruction.
constexpr int kOrder = Engine::SystemOrder::DataBinders + 50;

// The GUI is open exactly while context is set. The drawers are not owned and are called in the
// order they were added, so each must be removed before it is destroyed.
struct State {
    std::vector<IGuiDrawer*> drawers;
    ImGuiContext* context = nullptr;
    // Keeps the texture alive while the font atlas refers to it by a raw pointer.
    std::shared_ptr<Engine::Texture2D> fontTexture;
    // Null when the GUI was opened with no current loop; no system is registered then.
    Engine::PlayerLoop* loop = nullptr;
    Engine::PlayerLoop::SystemId system = 0;
    bool inFrame = false;
};

State& Current() {
    static State state;
    return state;
}

// Must run after the fonts are added, because asking for the pixels builds the atlas, and before
// the first NewFrame, which needs it built. The pixels belong to the atlas, so they are copied
// out, four bytes to a texel.
std::shared_ptr<Engine::Texture2D> MakeFontTexture(ImGuiIO& io) {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    auto texture = std::make_shared<Engine::Texture2D>(width, height);
    // Rows as the atlas holds them, so its texture coordinates apply unchanged.
    std::vector<Engine::Color32> colors(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < colors.size(); ++i)
        colors[i] = {pixels[4 * i], pixels[4 * i + 1], pixels[4 * i + 2], pixels[4 * i + 3]};
    texture->SetPixels32(std::move(colors));
    texture->Apply();
    // ImGui hands this ID back with its draw commands, and ToOverlay compares it to recognise the
    // font texture.
    io.Fonts->SetTexID(static_cast<ImTextureID>(texture.get()));
    return texture;
}

// The engine counts y from the bottom and ImGui from the top, so on a screen 1000 high a touch at
// y 805 becomes 195. A touch takes precedence over the mouse.
void FeedPointer(ImGuiIO& io, float screenHeight) {
    const auto touches = Engine::Input::Touches();
    if (!touches.empty()) {
        const auto& touch = touches.front();
        io.MousePos = {touch.position.x, screenHeight - touch.position.y};
        // An ended touch still sets the position but reports the button as up, so ImGui sees the
        // release over the control the finger was on.
        io.MouseDown[0] = touch.phase != Engine::Input::TouchPhase::Ended &&
                          touch.phase != Engine::Input::TouchPhase::Canceled;
        return;
    }
    // Cleared first, so a press does not stay down when there is neither a touch nor a mouse.
    io.MouseDown[0] = false;
    if (Engine::Input::MousePresent()) {
        const auto mouse = Engine::Input::MousePosition();
        io.MousePos = {mouse.x, screenHeight - mouse.y};
        io.MouseDown[0] = Engine::Input::GetMouseButton(0);
    }
}

// What was typed this frame reaches the focused text field.
void FeedKeys(ImGuiIO& io) {
    const std::string typed = Engine::Input::InputString();
    if (!typed.empty()) io.AddInputCharactersUTF8(typed.c_str());
    io.KeysDown[ImGuiKey_Backspace] = Engine::Input::GetKey(Engine::Input::KeyCode::Backspace);
    io.KeysDown[ImGuiKey_Enter] = Engine::Input::GetKey(Engine::Input::KeyCode::Return);
    io.KeysDown[ImGuiKey_Escape] = Engine::Input::GetKey(Engine::Input::KeyCode::Escape);
}

// ImGui's indexed, top-left-origin lists as the overlay's triangles.
std::vector<Engine::OverlayDraw> ToOverlay(const ImDrawData& data, const State& state, float screenHeight) {
    std::vector<Engine::OverlayDraw> draws;
    for (int list = 0; list < data.CmdListsCount; ++list) {
        const ImDrawList& commands = *data.CmdLists[list];
        for (const ImDrawCmd& command : commands.CmdBuffer) {
            // Callback commands carry no triangles to convert.
            if (command.UserCallback || command.ElemCount == 0) continue;
            Engine::OverlayDraw draw;
            if (command.GetTexID() == static_cast<ImTextureID>(state.fontTexture.get()))
                draw.texture = state.fontTexture;
            // ClipRect holds two corners, (x, y) and (z, w), not a size. It is cut to the screen,
            // and a command with nothing left inside is dropped.
            const float x0 = std::max(command.ClipRect.x, 0.0f), y0 = std::max(command.ClipRect.y, 0.0f);
            const float x1 = std::min(command.ClipRect.z, data.DisplaySize.x);
            const float y1 = std::min(command.ClipRect.w, data.DisplaySize.y);
            if (x1 <= x0 || y1 <= y0) continue;
            draw.clipX = static_cast<int>(x0);
            // The overlay counts from the bottom, so the clip starts at its lower edge: on a
            // screen 1000 high, a clip from y 170 to 220 gives clipY 780 and clipHeight 50.
            draw.clipY = static_cast<int>(screenHeight - y1);
            draw.clipWidth = static_cast<int>(x1 - x0 + 0.5f);
            draw.clipHeight = static_cast<int>(y1 - y0 + 0.5f);
            draw.vertices.reserve(command.ElemCount);
            for (unsigned int i = 0; i < command.ElemCount; ++i) {
                // Indices count from the command's own VtxOffset, not from the start of the list's
                // vertex buffer. Writing one vertex per index removes the sharing, so every three
                // vertices form a triangle.
                const ImDrawVert& vertex = commands.VtxBuffer[static_cast<int>(
                    command.VtxOffset + commands.IdxBuffer[static_cast<int>(command.IdxOffset + i)])];
                // Red is the lowest byte and alpha the highest: IM_COL32(255, 64, 64, 255) gives a
                // red of 1 and a green of about 0.25.
                const ImU32 c = vertex.col;
                draw.vertices.push_back(
                    {{vertex.pos.x, screenHeight - vertex.pos.y},
                     {vertex.uv.x, vertex.uv.y},
                     {static_cast<float>(c & 0xFF) / 255.0f, static_cast<float>((c >> 8) & 0xFF) / 255.0f,
                      static_cast<float>((c >> 16) & 0xFF) / 255.0f,
                      static_cast<float>((c >> 24) & 0xFF) / 255.0f}});
            }
            draws.push_back(std::move(draw));
        }
    }
    return draws;
}

void RunFrame() {
    State& state = Current();
    if (!state.context || state.drawers.empty()) return;
    ImGui::SetCurrentContext(state.context);
    ImGuiIO& io = ImGui::GetIO();
    const auto width = static_cast<float>(Engine::Screen::Width());
    const auto height = static_cast<float>(Engine::Screen::Height());
    // Leaves before NewFrame, so no ImGui frame is begun without a Render to finish it.
    if (width <= 0 || height <= 0) return;
    io.DisplaySize = {width, height};
    // ImGui requires a positive time step, so a frame with no elapsed time counts as a
    // millisecond.
    io.DeltaTime = std::max(Engine::Time::UnscaledDeltaTime(), 1e-3f);
    FeedPointer(io, height);
    FeedKeys(io);

    ImGui::NewFrame();
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize({width, height});
    // This window covers the screen without a frame or background, so controls placed by screen
    // coordinates can go anywhere in it.
    ImGui::Begin("##DebugGui", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoFocusOnAppearing);
    state.inFrame = true;
    // A drawer may remove itself (or others) while drawing.
    const std::vector<IGuiDrawer*> drawers = state.drawers;
    for (IGuiDrawer* drawer : drawers) {
        // The loop walks a copy, so the live list is checked before each call: a drawer removed
        // earlier in this pass is skipped, and one added during it waits for the next frame.
        if (std::find(state.drawers.begin(), state.drawers.end(), drawer) == state.drawers.end()) continue;
        try {
            drawer->OnGUI();
        } catch (const std::exception& error) {
            // A drawer that throws is logged, and those after it still get their turn.
            Engine::Debug::LogException(error);
        }
    }
    state.inFrame = false;
    ImGui::End();
    ImGui::Render();
    Engine::ScreenOverlay::Set(ToOverlay(*ImGui::GetDrawData(), state, height));
}

void Open(State& state) {
    state.context = ImGui::CreateContext();
    ImGui::SetCurrentContext(state.context);
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // Keys are given by their ImGuiKey values.
    for (int key = 0; key < ImGuiKey_COUNT; ++key) io.KeyMap[key] = key;
    // The overload with an error code reports a failed lookup as false instead of throwing, which
    // leads to the built-in face.
    std::error_code error;
    if (std::filesystem::is_regular_file(kFontFile, error))
        io.Fonts->AddFontFromFileTTF(kFontFile, kFontSize);
    else
        io.Fonts->AddFontDefault();
    ImGui::StyleColorsDark();
    // Opaque enough to read over any frame of the app.
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 6;
    style.FrameRounding = 4;
    style.ChildRounding = 4;
    // Room for a fingertip.
    style.FramePadding = {8, 8};
    style.ItemSpacing = {8, 8};
    style.Colors[ImGuiCol_Button].w = 0.9f;
    style.Colors[ImGuiCol_ChildBg] = {0.08f, 0.08f, 0.1f, 0.85f};
    style.Colors[ImGuiCol_WindowBg].w = 0.95f;
    state.fontTexture = MakeFontTexture(io);
    state.loop = Engine::PlayerLoop::Current();
    if (state.loop) state.system = state.loop->AddSystem(Engine::LoopPhase::LateUpdate, kOrder, RunFrame);
}

// Leaves the drawers listed, so Add can close and reopen the GUI for a new loop without losing
// those already registered.
void Close(State& state) {
    // A stored loop that is no longer the current one may be gone, so its pointer is compared but
    // not followed.
    if (state.loop && state.loop == Engine::PlayerLoop::Current()) state.loop->RemoveSystem(state.system);
    state.loop = nullptr;
    ImGui::DestroyContext(state.context);
    state.context = nullptr;
    state.fontTexture.reset();
    // Without this the last triangles would stay on the overlay, as RunFrame no longer replaces
    // them.
    Engine::ScreenOverlay::Clear();
}

}  // namespace

namespace Detail {
bool InFrame() {
    return Current().inFrame;
}
}  // namespace Detail

void ImmediateGui::Add(IGuiDrawer& drawer) {
    State& state = Current();
    // Keeps each drawer on the list once, so its controls are not submitted twice in a frame.
    if (Has(drawer)) return;
    // A loop made since the GUI opened (a test's next world) gets the GUI anew.
    if (state.context && state.loop != Engine::PlayerLoop::Current()) Close(state);
    if (!state.context) Open(state);
    state.drawers.push_back(&drawer);
}

void ImmediateGui::Remove(IGuiDrawer& drawer) {
    State& state = Current();
    std::erase(state.drawers, &drawer);
    if (state.drawers.empty() && state.context) Close(state);
}

bool ImmediateGui::Has(const IGuiDrawer& drawer) {
    const State& state = Current();
    return std::find(state.drawers.begin(), state.drawers.end(), &drawer) != state.drawers.end();
}

}  // namespace DebugGui
