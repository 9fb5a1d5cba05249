/*
 * Builds four furnished 3D scenes from simple shapes in plain colours and hands them to the output
 * as .glb models. MakeRoom picks a furnishing function by name, and that function pushes its
 * shapes through one RoomBuilder, which gathers meshes, materials and nodes into a single Scene.
 * Markers for the pet's spot and the camera views are added next, and taking the scene out of the
 * builder comes last. Positions are scene coordinates with y up and the top of the ground at y =
 * 0, so a resting box has its centre one half height above whatever carries it.
 */
#include "pet_content/rooms.h"

#include <cmath>
#include <numbers>

#include "pet_content/looks.h"

namespace PetContent {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Collects one scene piece by piece. Meshes refer to materials, and nodes to meshes, by index into
// the scene's vectors, so entries may only be appended: removing or reordering them would break
// links already stored.
class RoomBuilder {
  public:
    // Adds one mesh with one node of the same name. Pieces whose red, green and blue match exactly
    // share a material, which keeps the name of the first piece that used the colour: in the
    // bedroom the white mattress reuses the material called "RugEdge". Alpha is not compared.
    // Names may repeat, as with the books and leaves, so they don't identify a single node.
    void Piece(const std::string& name, Geometry geometry, Engine::Color color) {
        int slot = -1;
        for (std::size_t m = 0; m < _scene.materials.size(); ++m) {
            const auto& c = _scene.materials[m].color;
            if (c.r == color.r && c.g == color.g && c.b == color.b) slot = static_cast<int>(m);
        }
        if (slot < 0) {
            _scene.materials.push_back(LitMaterial(name, color));
            slot = static_cast<int>(_scene.materials.size()) - 1;
        }
        _scene.meshes.push_back({name, {{std::move(geometry), slot}}});
        SceneNode node{name, -1};
        // The index is taken after the push, so it points at the mesh just added.
        node.mesh = static_cast<int>(_scene.meshes.size()) - 1;
        _scene.nodes.push_back(node);
    }
    // Adds a node that has a position but is given no mesh; the extras carry named numbers along
    // with it.
    void Marker(const std::string& name, Vector3 at, std::map<std::string, float> extras = {}) {
        SceneNode node{name, -1, at};
        node.extras = std::move(extras);
        _scene.nodes.push_back(node);
    }
    // Moves the scene out, so the builder must not be used afterwards.
    Scene Take() { return std::move(_scene); }

  private:
    Scene _scene;
};

// The second vector holds half sizes: a half of 0.2 gives a side of 0.4.
Geometry Box(Vector3 centre, Vector3 half, float roundness = 0.2f) {
    return RoundedBox(centre, half, roundness, 24, 12);
}

// Floor, back wall and two side walls: the pet stands in the middle, the camera looks from +z.
void Shell(RoomBuilder& room, Engine::Color floor, Engine::Color walls, Engine::Color trim) {
    // Centre -0.1 plus half height 0.1 puts the walking surface at exactly y = 0, the level the
    // furniture stands on.
    room.Piece("Floor", Box({0, -0.1f, 0}, {6, 0.1f, 6}, 0.1f), floor);
    // The wall's front face lies at z = -3.2 + 0.1 = -3.1. Things hung on it need a z slightly in
    // front of that, or they vanish inside the wall.
    room.Piece("BackWall", Box({0, 3.5f, -3.2f}, {6, 3.6f, 0.1f}, 0.1f), walls);
    room.Piece("LeftWall", Box({-5.2f, 3.5f, 0}, {0.1f, 3.6f, 6}, 0.1f), walls);
    room.Piece("RightWall", Box({5.2f, 3.5f, 0}, {0.1f, 3.6f, 6}, 0.1f), walls);
    // Its back, at -3.05 - 0.05 = -3.1, meets the face of the back wall.
    room.Piece("Skirting", Box({0, 0.12f, -3.05f}, {6, 0.12f, 0.05f}, 0.3f), trim);
}

void Rug(RoomBuilder& room, Engine::Color color, Engine::Color edge) {
    // Spans y from 0 to 0.03, so its upper side lies clear of the floor and doesn't flicker
    // against it.
    room.Piece("Rug", RoundedBox({0, 0.015f, 0.4f}, {1.9f, 0.015f, 1.5f}, 1.0f, 40, 8), color);
    room.Piece("RugEdge", Torus({0, 0.02f, 0.4f}, 1.7f, 0.05f, 48, 8), edge);
}

// `at` is the centre of the pane and the other parts are offsets from it. The frame sits 0.04 and
// the curtains 0.12 further forward, so each layer covers the one behind it. Callers pass z =
// -3.05, which leaves the back of the pane at -3.08, just in front of the wall.
void Window(RoomBuilder& room, Vector3 at, Engine::Color frame) {
    room.Piece("WindowPane", Box(at, {0.9f, 0.7f, 0.03f}, 0.15f), {0.72f, 0.88f, 1.0f});
    room.Piece("WindowFrameTop", Box(at + Vector3{0, 0.72f, 0.04f}, {1.0f, 0.06f, 0.06f}), frame);
    room.Piece("WindowFrameBottom", Box(at + Vector3{0, -0.72f, 0.04f}, {1.0f, 0.06f, 0.08f}), frame);
    room.Piece("WindowFrameMiddle", Box(at + Vector3{0, 0, 0.04f}, {0.04f, 0.7f, 0.04f}), frame);
    room.Piece("CurtainLeft", Box(at + Vector3{-1.15f, -0.1f, 0.12f}, {0.22f, 0.95f, 0.06f}, 0.5f),
               {1.0f, 0.8f, 0.85f});
    room.Piece("CurtainRight", Box(at + Vector3{1.15f, -0.1f, 0.12f}, {0.22f, 0.95f, 0.06f}, 0.5f),
               {1.0f, 0.8f, 0.85f});
}

// `at` is the point the lamp stands on, not its centre. The stem reaches 0.75 while the shade
// starts at 0.7, so the two overlap without a gap.
void Lamp(RoomBuilder& room, Vector3 at, Engine::Color shade) {
    room.Piece("LampBase", Box(at + Vector3{0, 0.05f, 0}, {0.18f, 0.05f, 0.18f}, 0.6f), {0.95f, 0.95f, 0.9f});
    room.Piece("LampStem", Box(at + Vector3{0, 0.4f, 0}, {0.03f, 0.35f, 0.03f}, 0.6f), {0.95f, 0.95f, 0.9f});
    room.Piece("LampShade",
               Lathe(
                   at + Vector3{0, 0.7f, 0}, 0.35f, [](float t) { return 0.3f - 0.12f * t; }, 28, 8),
               shade);
}

void Plant(RoomBuilder& room, Vector3 at) {
    room.Piece("PlantPot",
               Lathe(
                   at, 0.45f, [](float t) { return 0.22f + 0.06f * t; }, 24, 8),
               {0.95f, 0.6f, 0.45f});
    // Five leaves stand 72 degrees apart on a circle of radius 0.16. The cosine of the doubled
    // angle varies their height: the first sits at 0.62 + 0.08 = 0.70, the second at about 0.555.
    for (int i = 0; i < 5; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 5;
        room.Piece(
            "PlantLeaf",
            Ellipsoid(at + Vector3{0.16f * std::sin(a), 0.62f + 0.08f * std::cos(a * 2), 0.16f * std::cos(a)},
                      {0.17f, 0.2f, 0.17f}, 16, 10),
            {0.45f, 0.78f, 0.5f});
    }
}

void Bedroom(RoomBuilder& room) {
    Shell(room, {0.93f, 0.8f, 0.66f}, {0.99f, 0.9f, 0.82f}, {1.0f, 0.97f, 0.93f});
    Rug(room, {0.75f, 0.85f, 1.0f}, {1.0f, 1.0f, 1.0f});
    Window(room, {0.6f, 3.0f, -3.05f}, {1, 1, 1});
    // The bed: frame, mattress, blanket and a fat pillow.
    room.Piece("BedFrame", Box({-3.3f, 0.3f, -1.6f}, {1.3f, 0.3f, 1.4f}), {0.85f, 0.65f, 0.5f});
    room.Piece("BedHead", Box({-3.3f, 0.9f, -3.0f}, {1.35f, 0.9f, 0.12f}, 0.3f), {0.85f, 0.65f, 0.5f});
    // The mattress spans y 0.58 to 0.86 and sinks slightly into the frame, whose top is at 0.6.
    // The blanket is 0.05 wider on each side so that it hangs over, and it starts at z = -2.15,
    // just short of the pillow's edge at -2.2.
    room.Piece("Mattress", Box({-3.3f, 0.72f, -1.6f}, {1.2f, 0.14f, 1.3f}, 0.4f), {1, 1, 1});
    room.Piece("Blanket", Box({-3.3f, 0.8f, -1.2f}, {1.25f, 0.1f, 0.95f}, 0.4f), {0.79f, 0.67f, 0.97f});
    room.Piece("Pillow", Ellipsoid({-3.3f, 1.0f, -2.5f}, {0.7f, 0.18f, 0.3f}), {1.0f, 0.92f, 0.6f});
    room.Piece("Nightstand", Box({-1.5f, 0.4f, -2.6f}, {0.4f, 0.4f, 0.35f}), {1.0f, 0.97f, 0.93f});
    // The nightstand's top is at 0.4 + 0.4 = 0.8, which is the lamp's y. Change both together.
    Lamp(room, {-1.5f, 0.8f, -2.6f}, {1.0f, 0.75f, 0.85f});
    // Toys: a ball, building blocks and a little star on the wall.
    room.Piece("Ball", Ellipsoid({2.3f, 0.35f, 0.9f}, {0.35f, 0.35f, 0.35f}), {1.0f, 0.5f, 0.5f});
    room.Piece("BlockA", Box({2.9f, 0.2f, -0.4f}, {0.2f, 0.2f, 0.2f}, 0.35f), {0.55f, 0.79f, 0.99f});
    room.Piece("BlockB", Box({3.35f, 0.2f, -0.3f}, {0.2f, 0.2f, 0.2f}, 0.35f), {0.6f, 0.93f, 0.78f});
    // Rests on the other two blocks, whose tops are at 0.4: its centre is at 0.4 + 0.2 = 0.6.
    room.Piece("BlockC", Box({3.1f, 0.6f, -0.35f}, {0.2f, 0.2f, 0.2f}, 0.35f), {1.0f, 0.92f, 0.5f});
    room.Piece("Shelf", Box({3.0f, 2.4f, -3.0f}, {1.2f, 0.06f, 0.2f}), {1, 1, 1});
    // The books stand on the shelf: its top is 2.4 + 0.06 = 2.46, and so is their lower edge, 2.72
    // - 0.26. Steps of 0.22 with a width of 0.16 leave gaps of 0.06.
    for (int i = 0; i < 4; ++i)
        room.Piece("Book",
                   Box({2.2f + 0.22f * static_cast<float>(i), 2.72f, -3.0f}, {0.08f, 0.26f, 0.16f}, 0.3f),
                   i % 2 ? Engine::Color{0.6f, 0.93f, 0.78f} : Engine::Color{1.0f, 0.62f, 0.79f});
    Plant(room, {4.2f, 0, -2.4f});
}

void MakeupRoom(RoomBuilder& room) {
    Shell(room, {0.98f, 0.86f, 0.9f}, {1.0f, 0.93f, 0.96f}, {1, 1, 1});
    Rug(room, {1.0f, 0.75f, 0.85f}, {1, 1, 1});
    room.Piece("Vanity", Box({2.8f, 0.8f, -2.5f}, {1.2f, 0.08f, 0.5f}), {1, 1, 1});
    room.Piece("VanityLegs", Box({2.8f, 0.4f, -2.5f}, {1.1f, 0.4f, 0.45f}, 0.3f), {0.95f, 0.8f, 0.9f});
    // The ring is made flat at the origin, turned upright and only then moved to the wall. The
    // mirror's half size of 0.72 falls between the ring's inner radius 0.67 and outer radius 0.83,
    // so the frame hides the edge of the glass.
    Geometry mirror = Torus({0, 0, 0}, 0.75f, 0.08f, 40, 10);
    Transform(mirror, 0, 90, {2.8f, 2.1f, -2.9f});
    room.Piece("MirrorFrame", mirror, {1.0f, 0.82f, 0.3f});
    room.Piece("Mirror", Box({2.8f, 2.1f, -2.95f}, {0.72f, 0.72f, 0.02f}, 1.0f), {0.8f, 0.92f, 1.0f});
    // The square root moves the widest point down to a quarter of the height, where sqrt(0.25) =
    // 0.5 and the radius is 0.12; it narrows to 0.02 at both ends. The y of 0.88 is the top of the
    // vanity.
    for (int i = 0; i < 3; ++i)
        room.Piece("Bottle",
                   Lathe(
                       {2.2f + 0.45f * static_cast<float>(i), 0.88f, -2.4f}, 0.35f,
                       [](float t) { return 0.1f * std::sin(kPi * std::sqrt(t)) + 0.02f; }, 16, 10),
                   i == 1 ? Engine::Color{0.79f, 0.67f, 0.97f} : Engine::Color{1.0f, 0.62f, 0.79f});
    room.Piece("Stool",
               Lathe(
                   {-2.6f, 0, -1.0f}, 0.55f, [](float t) { return 0.35f - 0.1f * std::sin(kPi * t); }, 24, 8),
               {0.79f, 0.67f, 0.97f});
    Window(room, {-1.8f, 3.0f, -3.05f}, {1, 1, 1});
    Plant(room, {-4.2f, 0, -2.4f});
}

void DressRoom(RoomBuilder& room) {
    Shell(room, {0.86f, 0.9f, 0.98f}, {0.92f, 0.96f, 1.0f}, {1, 1, 1});
    Rug(room, {0.6f, 0.93f, 0.78f}, {1, 1, 1});
    room.Piece("Wardrobe", Box({-3.3f, 1.6f, -2.6f}, {1.2f, 1.6f, 0.5f}, 0.15f), {1.0f, 0.97f, 0.93f});
    room.Piece("WardrobeDoorLine", Box({-3.3f, 1.6f, -2.08f}, {0.02f, 1.45f, 0.02f}), {0.85f, 0.8f, 0.75f});
    room.Piece("Rail",
               Tube(
                   [](float t) {
                       return Vector3{1.4f + 2.6f * t, 2.6f, -2.6f};
                   },
                   [](float) { return 0.04f; }, 10, 8),
               {0.8f, 0.8f, 0.85f});
    const Engine::Color clothes[] = {
        {1.0f, 0.62f, 0.79f}, {0.55f, 0.79f, 0.99f}, {1.0f, 0.92f, 0.5f}, {0.79f, 0.67f, 0.97f}};
    // The dresses run from y 1.4 to 2.55, just under the rail at 2.6, and narrow from 0.4 at the
    // hem to 0.08 at the top. The loop count must not exceed the number of entries in `clothes`.
    for (int i = 0; i < 4; ++i)
        room.Piece("Dress",
                   Lathe(
                       {1.8f + 0.6f * static_cast<float>(i), 1.4f, -2.6f}, 1.15f,
                       [](float t) { return 0.32f * (1 - t) + 0.08f; }, 20, 8, 0.35f),
                   clothes[i]);
    room.Piece("HatBox",
               Lathe(
                   {3.4f, 0, 0.2f}, 0.5f, [](float) { return 0.4f; }, 28, 6),
               {1.0f, 0.75f, 0.6f});
    // Starts at 0.45, below the box's top at 0.5, and is 0.03 wider, so it closes over the rim.
    room.Piece("HatBoxLid",
               Lathe(
                   {3.4f, 0.45f, 0.2f}, 0.12f, [](float) { return 0.43f; }, 28, 6),
               {1.0f, 0.62f, 0.79f});
    Plant(room, {4.2f, 0, -2.4f});
}

// The garden party at the end of an order: grass, bushes, balloons and a sunny sky.
void FinalRoom(RoomBuilder& room) {
    room.Piece("Grass", Box({0, -0.1f, 0}, {7, 0.1f, 7}, 0.1f), {0.62f, 0.86f, 0.5f});
    room.Piece("Sky", Box({0, 4.0f, -4.0f}, {8, 4.2f, 0.1f}, 0.1f), {0.68f, 0.86f, 1.0f});
    room.Piece("Sun", Ellipsoid({3.6f, 5.6f, -3.8f}, {0.7f, 0.7f, 0.1f}), {1.0f, 0.92f, 0.5f});
    for (int i = 0; i < 5; ++i) {
        const float x = -4.5f + 2.25f * static_cast<float>(i);
        room.Piece("Bush", Ellipsoid({x, 0.4f, -3.3f}, {0.9f, 0.7f, 0.6f}), {0.45f, 0.75f, 0.45f});
    }
    const Engine::Color balloons[] = {{1.0f, 0.5f, 0.6f}, {0.55f, 0.79f, 0.99f}, {1.0f, 0.92f, 0.5f}};
    for (int i = 0; i < 3; ++i) {
        const Vector3 at{-3.0f + 0.5f * static_cast<float>(i), 2.8f + 0.3f * static_cast<float>(i % 2),
                         -1.5f};
        room.Piece("Balloon", Ellipsoid(at, {0.35f, 0.42f, 0.35f}), balloons[i]);
        // The string starts 0.4 below the balloon's centre, just inside its half height of 0.42,
        // so no gap shows. It ends 2.7 below: for a balloon at 2.8 that is 0.1 above the grass.
        // `at` is captured by value, so the curve holds its own copy.
        room.Piece("BalloonString",
                   Tube(
                       [at](float t) {
                           return at + Vector3{0.1f * std::sin(t * 6), -0.4f - 2.3f * t, 0};
                       },
                       [](float) { return 0.012f; }, 6, 12),
                   {1, 1, 1});
    }
    room.Piece("Stage",
               Lathe(
                   {0, 0, 0.3f}, 0.12f, [](float) { return 1.6f; }, 40, 4),
               {1.0f, 0.97f, 0.93f});
    // The flowers form an oval around the stage's centre at z = 0.3, reaching 3.52 sideways and
    // 2.2 in depth, which keeps them outside the stage's radius of 1.6.
    for (int i = 0; i < 8; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 8;
        room.Piece(
            "Flower",
            Ellipsoid({2.2f * std::sin(a) * 1.6f, 0.1f, 0.3f + 2.2f * std::cos(a)}, {0.12f, 0.08f, 0.12f}),
            i % 2 ? Engine::Color{1.0f, 0.62f, 0.79f} : Engine::Color{1, 1, 1});
    }
}

// Adds one marker per camera view, with its field of view and duration as extras. Left and right
// are the pet's own: it faces the camera at +z, so its left eye has positive x.
void CameraKeypoints(RoomBuilder& room) {
    struct Framing {
        const char* name;
        Vector3 at;
        float fov;
    };
    const Framing framings[] = {
        {"Default", {0, 1.35f, 10.5f}, 30},     {"Face", {0, 1.05f, 4.6f}, 28},
        {"EyeLeft", {0.34f, 1.12f, 3.0f}, 24},  {"EyeRight", {-0.34f, 1.12f, 3.0f}, 24},
        {"BrowLeft", {0.34f, 1.35f, 3.0f}, 24}, {"BrowRight", {-0.34f, 1.35f, 3.0f}, 24},
        {"Mouth", {0, 0.75f, 3.0f}, 24},        {"Assistant", {0, 1.6f, 9.0f}, 32},
    };
    for (const auto& f : framings)
        room.Marker(std::string("CameraKeypoint/") + f.name, f.at, {{"fov", f.fov}, {"duration", 1}});
}

}  // namespace

// The names must match exactly. An unknown name raises no error: it gives a scene with the markers
// but no pieces.
Scene MakeRoom(const std::string& environment) {
    RoomBuilder room;
    if (environment == "Room") Bedroom(room);
    if (environment == "MakeupRoom") MakeupRoom(room);
    if (environment == "DressRoom") DressRoom(room);
    if (environment == "FinalRoom") FinalRoom(room);
    room.Marker("PetSpot", {0, 0, 0});
    CameraKeypoints(room);
    return room.Take();
}

void WriteRooms(Output& output) {
    // These names serve both as the key for MakeRoom and as part of the output path, so a new room
    // needs an entry here and a branch there.
    for (const char* environment : {"Room", "MakeupRoom", "DressRoom", "FinalRoom"})
        output.Model(std::string("Rooms/") + environment, std::string("rooms/") + environment + ".glb",
                     MakeRoom(environment));
}

}  // namespace PetContent
