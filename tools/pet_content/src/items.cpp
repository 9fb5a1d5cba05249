/*
 * Shapes the parts a pet can wear or change out of simple solids and describes each as a JSON
 * item. The group functions share one ItemWriter: Model and Material turn a shape or look into an
 * address, then Item stores those addresses and gives each referenced model its anchor. A model
 * therefore has to exist before the item that names it. MakeAll runs all the groups, either with
 * an Output that also receives files or with null to fill the lists in memory.
 */
#include "pet_content/items.h"

#include <cmath>
#include <numbers>

#include "pet_content/body.h"
#include "pet_content/eye_textures.h"
#include "pet_content/looks.h"

namespace PetContent {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Geometry with its surface. Pieces of one object stay separate primitives even when their
// materials share a slot.
struct Piece {
    Geometry geometry;
    SceneMaterial material;
};

// One object: a root node holding one mesh, a primitive per piece.
Scene ItemScene(const std::string& name, std::vector<Piece> pieces) {
    Scene scene;
    SceneMesh mesh{name, {}};
    for (auto& piece : pieces) {
        // Materials are matched by name alone, and the first one under a name is kept. The crown's
        // Gold, Gold, Cherry pieces get slots 0, 0, 1. Two pieces with the same name but different
        // gloss would both show the first one's gloss.
        int slot = -1;
        for (std::size_t m = 0; m < scene.materials.size(); ++m)
            if (scene.materials[m].name == piece.material.name) slot = static_cast<int>(m);
        if (slot < 0) {
            scene.materials.push_back(piece.material);
            slot = static_cast<int>(scene.materials.size()) - 1;
        }
        // The vector was taken by value, so moving the geometry out leaves the caller's data
        // alone.
        mesh.primitives.push_back({std::move(piece.geometry), slot});
    }
    scene.meshes.push_back(std::move(mesh));
    // Parent -1 makes this node a root; mesh 0 is the one mesh pushed above.
    SceneNode node{name, -1};
    node.mesh = 0;
    scene.nodes.push_back(node);
    return scene;
}

// A linear search by exact name. An unknown name gives white instead of an error, so a misspelt
// colour shows up as a white part.
Engine::Color Named(const char* name) {
    for (const auto& c : PartColors())
        if (c.name == name) return c.color;
    return {1, 1, 1};
}

// The palette name doubles as the material name, which is what lets ItemScene share a slot between
// pieces of one colour.
SceneMaterial PartMaterial(const char* name, float gloss = 0.5f) {
    return JellyMaterial(name, Named(name), gloss);
}

// Flipping x turns the surface inside out, so the winding and the tangent's handedness in w have
// to flip as well. Works on its own copy; the argument stays as it was.
Geometry Mirrored(Geometry g) {
    for (auto& p : g.positions) p.x = -p.x;
    for (auto& n : g.normals) n.x = -n.x;
    for (auto& t : g.tangents) t.x = -t.x, t.w = -t.w;
    // Swapping the last two corners turns triangle 0, 1, 2 into 0, 2, 1, which faces outwards
    // again after the flip. The i + 2 bound ignores an incomplete triangle at the end.
    for (std::size_t i = 0; i + 2 < g.indices.size(); i += 3) std::swap(g.indices[i + 1], g.indices[i + 2]);
    return g;
}

// Pieces grown about the attachment point and moved, for parts sized to the head.
std::vector<Piece> Scaled(std::vector<Piece> pieces, float scale, Vector3 offset = {}) {
    // The offset is added after scaling, so it is in final units: with scale 1.8 and offset -0.05,
    // y = 0.5 becomes 0.85. An even scale and a move leave directions unchanged, so the normals
    // need no update.
    for (auto& piece : pieces)
        for (auto& p : piece.geometry.positions) p = p * scale + offset;
    return pieces;
}

float Taper(float t) {
    return std::sqrt(std::sin(kPi * t));
}

// Brows lie flat over an eye in its attachment frame (+z out of the body).
Geometry Brow(float arch, float thickness, float tilt, float wave) {
    // The centre line adds three terms over x from -0.11 to 0.11: a parabola that is arch high in
    // the middle and 0 at the ends, a straight slope, and one and a half sine waves. A tilt of
    // 0.12 lifts the +x end by 0.0132 and drops the other by as much.
    return Tube(
        [=](float t) {
            const float x = (t * 2 - 1) * 0.11f;
            return Vector3{
                x, arch * (1 - (x / 0.11f) * (x / 0.11f)) + tilt * x + wave * std::sin(t * 3 * kPi), 0.03f};
        },
        [=](float t) { return thickness * Taper(t); }, 10, 20);
}

Geometry Tooth(Vector3 centre, Vector3 half) {
    return RoundedBox(centre, half, 0.35f, 16, 10);
}

// A rounded cylinder: a superellipsoid round in x and z, flat-ish at top and bottom.
Geometry Cylinder(Vector3 centre, float radius, float halfHeight, float roundness) {
    // The roundness exponent shapes the profile: 1 gives an ellipsoid, and values near 0 give
    // straight walls with flat caps. At 0.12, the point 45 degrees up has 0.707^0.12 = 0.96 of
    // both radius and height, close to a sharp corner. v runs from bottom to top, and u = 0.5
    // faces +z, so the seam is at the back.
    return PoleSurface(32, 16, [=](float u, float v) {
        const float phi = 2 * kPi * (u - 0.5f), theta = v * kPi;
        const float c = -std::cos(theta), s = std::sin(theta);
        // A negative base with a fractional exponent gives NaN, so the power is taken of the
        // magnitude and the sign put back.
        const float y = std::copysign(std::pow(std::fabs(c), roundness), c);
        // At v = 1 the float value of pi lies slightly above the real one and the sine comes out
        // just below zero; the clamp keeps pow away from that.
        const float r = std::pow(std::max(s, 0.0f), roundness);
        return centre + Vector3{radius * r * std::sin(phi), halfHeight * y, radius * r * std::cos(phi)};
    });
}

Geometry Sphere(Vector3 centre, float radius) {
    return Ellipsoid(centre, {radius, radius, radius}, 20, 14);
}

// Writes the items' files (when there is an output) and keeps their objects and configurations.
struct ItemWriter {
    // Null means nothing is written; addresses, items and models come out the same either way.
    Output* output;
    Json::Value items = Json::Value::array();
    std::vector<ItemModel> models;

    // Returns the address, which is the link between the object and the item that uses it. The
    // object is stored before it is written, so the models list fills even without an output.
    std::string Model(const std::string& kind, const std::string& look, std::vector<Piece> pieces) {
        const std::string address = "Pet/" + kind + "/" + look;
        // The anchor starts empty and is filled in when an Item call refers to this address.
        models.push_back({address, "", ItemScene(look, std::move(pieces))});
        if (output) output->Model(address, "pet/items/" + kind + "_" + look + ".glb", models.back().scene);
        return address;
    }
    std::string Material(const std::string& kind, const std::string& look, const SceneMaterial& material) {
        const std::string address = "Pet/" + kind + "/" + look;
        if (output)
            output->Material(address, "pet/materials/" + kind + "_" + look + ".json",
                             MaterialDocument(material));
        return address;
    }
    // The fields are copied over the common ones, so a field with the same key replaces the
    // default. Model references are recognised by value, not by key, which is why _assetReference,
    // _prefabReference and _leftBrowReference all work.
    void Item(const std::string& type, const std::string& look, Json::Value fields, bool colorable = false,
              bool drawable = false) {
        Json::Value item = {{"customizationType", type},
                            {"_id", type + "_" + look},
                            {"_fullNameLocalizationKey", "item/" + type + "/" + look},
                            {"_shortNameLocalizationKey", "item/" + type + "/" + look + "/short"},
                            {"_drawable", drawable},
                            {"_colorable", colorable}};
        // Counts the model references met so far, in the order the fields are walked. An anchor
        // array has to list its names in that same order and needs an entry for each reference.
        std::size_t reference = 0;
        for (auto& [key, value] : fields.items()) {
            item[key] = value;
            // Flags, indices and anchor arrays cannot be addresses. Material addresses are strings
            // too, but match no model and so use up no anchor.
            if (!value.is_string()) continue;
            // Each object reference takes the next anchor when the item names one per object.
            for (auto& model : models)
                if (model.address == value.get<std::string>() && fields.contains("anchor")) {
                    // A single string serves whichever model matches; an array is indexed, so the
                    // first object of a Brows item gets entry 0 and the second entry 1.
                    const auto& anchor = fields["anchor"];
                    model.anchor =
                        anchor.is_array() ? anchor[reference].get<std::string>() : anchor.get<std::string>();
                    ++reference;
                }
        }
        items.push_back(item);
    }
};

void Bodies(ItemWriter& w) {
    // Makes three materials per colour, such as Mint, MintBrows and MintNose, and one item naming
    // all three. There is no geometry here, so no anchor is needed.
    for (const auto& [name, color] : BodyColors()) {
        const auto body = w.Material("Body", name, JellyMaterial(name, color, 0.6f));
        // Brows and nose that match the body: a deeper tone of its colour.
        const auto brows =
            w.Material("Body", name + "Brows", JellyMaterial(name + "Brows", Darker(color, 0.62f), 0.3f));
        // The nose keeps 85 percent of the colour against 62 for the brows: a red of 1.0 gives
        // 0.85 and 0.62.
        const auto nose =
            w.Material("Body", name + "Nose", JellyMaterial(name + "Nose", Darker(color, 0.85f), 0.8f));
        w.Item("Body", name, {{"_assetReference", body}, {"_browsMaterial", brows}, {"_noseMaterial", nose}},
               true);
    }
}

void Eyes(ItemWriter& w) {
    for (const auto& look : EyeLooks()) {
        const std::string texture = "Pet/Eyes/" + look.name + "Texture";
        // The picture is drawn just when it can be written, so the in-memory run skips that work.
        if (w.output) w.output->Texture(texture, "pet/textures/eyes_" + look.name + ".png", DrawEye(look));
        auto document = MaterialDocument(JellyMaterial(look.name, {1, 1, 1}, 0.9f));
        // Replaces the lilac shade that JellyMaterial sets with a much lighter one, 0.9 red
        // instead of 0.72, so the eye stays bright in shadow.
        document["colors"]["_ShadeColor"] = Json::Value::array({0.9f, 0.88f, 0.95f, 1.0f});
        // MaterialDocument writes no textures, so the link is added here, by address.
        document["textures"] = {{"_MainTex", texture}};
        const std::string address = "Pet/Eyes/" + look.name;
        // Goes straight to the output because Material would build the document again from the
        // SceneMaterial and lose the shade and texture set above.
        if (w.output) w.output->Material(address, "pet/materials/Eyes_" + look.name + ".json", document);
        w.Item("Eyes", look.name, {{"_assetReference", address}});
    }
}

void FaceMaterials(ItemWriter& w) {
    // These names are looked up in PartColors, so each has to exist there. Eye lines and lips are
    // the items marked drawable as well as colorable.
    for (const char* name : {"Midnight", "Cocoa", "Grape"})
        w.Item("EyeLine", name, {{"_assetReference", w.Material("EyeLine", name, PartMaterial(name, 0.1f))}},
               true, true);
    // Lips bring their own colours instead of using the palette. The name Cherry is in both, but
    // here its red is 0.62 and in PartColors 0.86.
    const std::pair<const char*, Engine::Color> lips[] = {{"Cherry", {0.62f, 0.14f, 0.24f}},
                                                          {"Bubble", {0.95f, 0.42f, 0.62f}},
                                                          {"Coral", {0.98f, 0.45f, 0.38f}},
                                                          {"Berry", {0.5f, 0.16f, 0.42f}}};
    for (const auto& [name, color] : lips) {
        auto material = JellyMaterial(name, color, 0.7f);
        w.Item("Lips", name, {{"_assetReference", w.Material("Lips", name, material)}}, true, true);
    }
}

void Brows(ItemWriter& w) {
    struct Look {
        const char* name;
        float arch, thickness, tilt, wave;
    };
    for (const auto& look : {Look{"Arch", 0.035f, 0.02f, 0, 0}, Look{"Straight", 0.005f, 0.024f, 0.12f, 0},
                             Look{"Bushy", 0.025f, 0.034f, 0.05f, 0.006f}}) {
        // Just the left brow is shaped; the right one is its mirror image, so a tilt that lifts
        // the +x end on one side lifts the -x end on the other.
        const Geometry left = Brow(look.arch, look.thickness, look.tilt, look.wave);
        const auto l =
            w.Model("Brows", std::string(look.name) + "Left", {{left, PartMaterial("Cocoa", 0.3f)}});
        const auto r = w.Model("Brows", std::string(look.name) + "Right",
                               {{Mirrored(left), PartMaterial("Cocoa", 0.3f)}});
        // The anchors stand in the same order as the two references, left then right, as Item
        // pairs them by position.
        w.Item("Brows", look.name,
               {{"_leftBrowReference", l},
                {"_rightBrowReference", r},
                {"anchor", Json::Value::array({"BrowLeft", "BrowRight"})}},
               true);
    }
}

void Teeth(ItemWriter& w) {
    const auto white = JellyMaterial("Tooth", {1, 0.99f, 0.95f}, 0.9f);
    const float z = 0.012f;
    // Two big friendly front teeth, or a neat little row.
    Geometry buckTop = Tooth({-0.026f, -0.028f, z}, {0.024f, 0.03f, 0.01f});
    // Appending makes both teeth a single geometry, and so one primitive. Their centres are 0.052
    // apart.
    buckTop.Append(Tooth({0.026f, -0.028f, z}, {0.024f, 0.03f, 0.01f}));
    Geometry rowTop, rowBottom;
    for (int i = 0; i < 4; ++i) {
        // Centres the four teeth on zero: x is -0.051, -0.017, 0.017 and 0.051.
        const float x = (static_cast<float>(i) - 1.5f) * 0.034f;
        // The drop grows with the distance from the middle, to about -0.0167 for the inner teeth
        // and -0.0180 for the outer, which gives the row a slight curve.
        rowTop.Append(Tooth({x, -0.016f - 0.004f * std::fabs(x) * 10, z}, {0.015f, 0.017f, 0.008f}));
        // The lower row is a tenth narrower, and its centres lie above its anchor where the upper
        // ones lie below theirs.
        rowBottom.Append(Tooth({x * 0.9f, 0.012f, z}, {0.013f, 0.014f, 0.008f}));
    }
    Geometry buckBottom = Tooth({0, 0.014f, z}, {0.02f, 0.018f, 0.009f});
    // Pointers to the locals above, which outlive the loop; the geometry is copied when each piece
    // is built.
    const std::tuple<const char*, Geometry*, Geometry*> looks[] = {{"Buck", &buckTop, &buckBottom},
                                                                   {"Pearly", &rowTop, &rowBottom}};
    for (const auto& [name, top, bottom] : looks) {
        const auto t = w.Model("Teeth", std::string(name) + "Top", {{*top, white}});
        const auto b = w.Model("Teeth", std::string(name) + "Bottom", {{*bottom, white}});
        w.Item("Teeth", name,
               {{"_topJawReference", t},
                {"_bottomJawReference", b},
                {"anchor", Json::Value::array({"TopJaw", "BottomJaw"})}});
    }
}

void Noses(ItemWriter& w) {
    const auto button = w.Model(
        "Nose", "Button", {{Ellipsoid({0, 0, 0.03f}, {0.06f, 0.045f, 0.045f}), PartMaterial("Candy", 0.9f)}});
    const auto round =
        w.Model("Nose", "Round", {{Sphere({0, 0, 0.04f}, 0.075f), PartMaterial("Cherry", 0.9f)}});
    // The radius runs from 0.074 at the base to 0.004 at the tip, so the end is blunt and not a
    // single point.
    Geometry carrot = Lathe(
        {0, 0, 0}, 0.2f, [](float t) { return 0.07f * (1 - t) + 0.004f; }, 20, 12);
    // The lathe stands upright, as the party hat does, so it takes a quarter turn to stick out of
    // the face.
    Transform(carrot, 0, 90, {0, 0, 0.01f});
    const auto carrotAddress =
        w.Model("Nose", "Carrot", {{carrot, JellyMaterial("Carrot", {1.0f, 0.55f, 0.2f}, 0.6f)}});
    // Index 0 is valid for all three noses because each is built from one piece and so has one
    // material slot. Of the three, Button alone sets adjustBodyMaterial.
    w.Item("Nose", "Button",
           {{"_prefabReference", button},
            {"adjustBodyMaterial", true},
            {"adjustableMaterialIndex", 0},
            {"anchor", "Nose"}});
    w.Item("Nose", "Round",
           {{"_prefabReference", round},
            {"adjustBodyMaterial", false},
            {"adjustableMaterialIndex", 0},
            {"anchor", "Nose"}});
    w.Item("Nose", "Carrot",
           {{"_prefabReference", carrotAddress},
            {"adjustBodyMaterial", false},
            {"adjustableMaterialIndex", 0},
            {"anchor", "Nose"}});
}

void Hats(ItemWriter& w) {
    // Hats stand on the top of the head (y up, front +z), sinking a little into it.
    Geometry party = Lathe(
        {0, -0.06f, 0}, 0.55f, [](float t) { return 0.24f * std::pow(1 - t, 1.1f) + 0.002f; }, 28, 16);
    // Model runs while the arguments are built, so the object is already in the list when Item
    // looks for its address. The same nesting is used for the other hats, accessories and hair.
    // After scaling, the ball's centre is at 0.5 * 1.8 - 0.05 = 0.85.
    w.Item("Hat", "Party",
           {{"_assetReference", w.Model("Hat", "Party",
                                        Scaled({{party, PartMaterial("Candy", 0.6f)},
                                                {Sphere({0, 0.5f, 0}, 0.07f), PartMaterial("Sunny", 0.4f)}},
                                               1.8f, {0, -0.05f, 0}))},
            {"anchor", "TopHead"}},
           true);
    // The band spans y from -0.02 to 0.12.
    Geometry crownBand = Cylinder({0, 0.05f, 0}, 0.26f, 0.07f, 0.15f);
    Geometry crownSpikes, jewels;
    for (int i = 0; i < 5; ++i) {
        // Five spikes, 72 degrees apart, with the first at the front (+z).
        const float a = 2 * kPi * static_cast<float>(i) / 5;
        // The spikes start at y 0.1 and radius 0.24, just inside the band's 0.12 top and 0.26
        // radius, so no gap shows where they meet.
        const Vector3 at{0.24f * std::sin(a), 0.1f, 0.24f * std::cos(a)};
        crownSpikes.Append(Lathe(
            at, 0.14f, [](float t) { return 0.06f * (1 - t) + 0.003f; }, 12, 8));
        // The spike is 0.14 long and the jewel sits 0.15 above its base with a radius of 0.025, so
        // the ball covers the tip.
        jewels.Append(Sphere(at + Vector3{0, 0.15f, 0}, 0.025f));
    }
    // Shared by band and spikes, so the crown has three primitives but two material slots. Gold is
    // not a palette colour and is made directly.
    const auto gold = JellyMaterial("Gold", {1.0f, 0.82f, 0.3f}, 0.95f);
    w.Item("Hat", "Crown",
           {{"_assetReference",
             w.Model("Hat", "Crown",
                     Scaled({{crownBand, gold}, {crownSpikes, gold}, {jewels, PartMaterial("Cherry", 1)}},
                            1.6f, {0, -0.12f, 0}))},
            {"anchor", "TopHead"}});
    // The dome tops out at y 0.24, inside the ball centred at 0.25, so the two join without a gap.
    Geometry beanie = Ellipsoid({0, 0.02f, 0}, {0.36f, 0.22f, 0.33f}, 28, 16);
    w.Item("Hat", "Beanie",
           {{"_assetReference",
             w.Model("Hat", "Beanie",
                     Scaled({{beanie, PartMaterial("Ocean", 0.3f)},
                             {Torus({0, -0.06f, 0}, 0.34f, 0.045f), PartMaterial("Snow", 0.3f)},
                             {Sphere({0, 0.25f, 0}, 0.08f), PartMaterial("Snow", 0.3f)}},
                            1.8f, {0, -0.12f, 0}))},
            {"anchor", "TopHead"}},
           true);
    // The ribbon's radius of 0.205 is 0.005 more than the tube's, which keeps it visible instead
    // of fighting with the wall for the same depth. Brim and tube both reach down to y -0.02.
    w.Item("Hat", "TopHat",
           {{"_assetReference",
             w.Model("Hat", "TopHat",
                     Scaled({{Cylinder({0, 0.2f, 0}, 0.2f, 0.22f, 0.12f), PartMaterial("Midnight", 0.5f)},
                             {Cylinder({0, 0.0f, 0}, 0.34f, 0.02f, 0.3f), PartMaterial("Midnight", 0.5f)},
                             {Cylinder({0, 0.06f, 0}, 0.205f, 0.04f, 0.1f), PartMaterial("Cherry", 0.6f)}},
                            1.7f, {0, -0.08f, 0}))},
            {"anchor", "TopHead"}});
}

void Accessories(ItemWriter& w) {
    // Each lobe reaches 0.01 past the middle, so the two overlap beneath the knot.
    Geometry bow = Ellipsoid({-0.09f, 0, 0}, {0.1f, 0.065f, 0.04f});
    bow.Append(Ellipsoid({0.09f, 0, 0}, {0.1f, 0.065f, 0.04f}));
    bow.Append(Sphere({0, 0, 0.01f}, 0.04f));
    Transform(bow, 0, 0, {0.32f, -0.12f, 0.12f});  // on the side of the top of the head
    // Scaled also multiplies the move just made, so the bow ends up at x = 0.32 * 1.5 = 0.48.
    // Changing the scale shifts it sideways too.
    w.Item(
        "Accessory", "Bow",
        {{"_assetReference", w.Model("Accessory", "Bow", Scaled({{bow, PartMaterial("Candy", 0.7f)}}, 1.5f))},
         {"anchor", "TopHead"}},
        true);
    Geometry glasses;
    for (float side : {-1.0f, 1.0f}) {
        Geometry ring = Torus({0, 0, 0}, 0.14f, 0.018f, 32, 10);
        // The ring is turned to face forwards and centred with kEyeSpacing, the constant
        // MakePetScene uses to place the eyes, so the glasses follow when the eyes move.
        Transform(ring, 0, 90, {side * kEyeSpacing, 0, 0.09f});
        glasses.Append(ring);
    }
    // The bridge arches up by 0.02 in the middle and runs at z 0.1, slightly in front of the ring
    // centres at 0.09.
    glasses.Append(Tube(
        [](float t) {
            return Vector3{(t * 2 - 1) * 0.07f, 0.02f * std::sin(kPi * t), 0.1f};
        },
        [](float t) { return 0.016f * Taper(t) + 0.004f; }));
    // Not scaled, unlike the bow: a scale would move the rings off the eye spacing.
    w.Item("Accessory", "Glasses",
           {{"_assetReference", w.Model("Accessory", "Glasses", {{glasses, PartMaterial("Grape", 0.8f)}})},
            {"anchor", "Accessory"}},
           true);
    Geometry petals;
    for (int i = 0; i < 5; ++i) {
        // The first petal points straight up. Neighbouring centres are about 0.082 apart and each
        // petal is 0.1 wide, so they overlap into a closed flower.
        const float a = 2 * kPi * static_cast<float>(i) / 5;
        petals.Append(Ellipsoid({0.07f * std::sin(a), 0.07f * std::cos(a), 0}, {0.05f, 0.05f, 0.02f}));
    }
    Transform(petals, 0, 0, {-0.3f, -0.1f, 0.14f});
    // Placed directly at the spot the petals were moved to, but 0.02 further forward; move both
    // together.
    Geometry heart = Sphere({-0.3f, -0.1f, 0.16f}, 0.035f);
    w.Item("Accessory", "Flower",
           {{"_assetReference",
             w.Model("Accessory", "Flower",
                     {{petals, PartMaterial("Snow", 0.5f)}, {heart, PartMaterial("Sunny", 0.5f)}})},
            {"anchor", "TopHead"}});
}

void Hair(ItemWriter& w) {
    Geometry tuft;
    // Left, middle and right strand; side is 0 for the middle one, which keeps it upright.
    for (int i = -1; i <= 1; ++i) {
        const float side = static_cast<float>(i);
        tuft.Append(Tube(
            [=](float t) {
                // The outer strands bend over and end at y 0.13, x 0.16 to either side. The factor
                // -0.5 turns the bend round for the middle one, which rises to 0.22.
                return Vector3{side * 0.06f + side * 0.1f * t,
                               -0.03f + 0.22f * t - 0.06f * t * t * (i == 0 ? -0.5f : 1), 0.03f * t};
            },
            [](float t) {
                // The square root opens the root of the strand from almost nothing over the first
                // twelfth of its length, and the power narrows it to the tip. The added 0.002
                // keeps the radius above zero.
                return 0.05f * std::pow(1 - t, 0.8f) * std::sqrt(std::min(1.0f, t * 12)) + 0.002f;
            },
            12, 16));
    }
    w.Item("Hair", "Tuft",
           {{"_assetReference",
             w.Model("Hair", "Tuft", Scaled({{tuft, PartMaterial("Cocoa", 0.4f)}}, 1.7f, {0, -0.06f, 0}))},
            {"anchor", "TopHead"}},
           true);
    Geometry curl = Tube(
        [](float t) {
            // 1.7 turns, with the radius shrinking from 0.09 to 0.036, so the later loop lies
            // inside the first.
            const float a = t * 1.7f * 2 * kPi, r = 0.09f * (1 - 0.6f * t);
            return Vector3{r * std::sin(a) * 0.9f, 0.02f + 0.1f * t + r * (1 - std::cos(a)) * 0.8f, 0.02f};
        },
        [](float t) {
            // Thins to 30 percent along the curl; the two square roots round off the first and
            // last tenth.
            return 0.035f * (1 - 0.7f * t) * std::sqrt(std::min(1.0f, t * 10)) *
                   std::sqrt(std::min(1.0f, (1 - t) * 10));
        },
        12, 40);
    w.Item("Hair", "Curl",
           {{"_assetReference",
             w.Model("Hair", "Curl", Scaled({{curl, PartMaterial("Sunny", 0.5f)}}, 1.7f, {0, -0.06f, 0}))},
            {"anchor", "TopHead"}},
           true);
    Geometry spikes;
    for (int i = 0; i < 5; ++i) {
        // Fans the spikes from -0.9 to 0.9 radians, about 52 degrees to either side.
        const float a = (static_cast<float>(i) - 2) * 0.45f;
        Geometry spike = Lathe(
            {0, 0, 0}, 0.24f, [](float t) { return 0.07f * (1 - t) + 0.003f; }, 16, 10);
        // Lowered before the turn, so the spikes pivot at a point 0.05 above their base and cross
        // there like a bundle.
        Transform(spike, 0, 0, {0, -0.05f, 0});
        // Normals take the same turn as the positions, or the light would fall as if the spike
        // still stood upright. Both right-hand components are computed before p is assigned, so y
        // uses the old x.
        for (auto* list : {&spike.positions, &spike.normals}) {
            for (auto& p : *list)
                p = {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a), p.z};
        }
        spikes.Append(spike);
    }
    w.Item("Hair", "Spikes",
           {{"_assetReference",
             w.Model("Hair", "Spikes", Scaled({{spikes, PartMaterial("Leaf", 0.5f)}}, 1.7f, {0, -0.06f, 0}))},
            {"anchor", "TopHead"}},
           true);
}

void FacialHair(ItemWriter& w) {
    Geometry curly;
    for (float side : {-1.0f, 1.0f})
        curly.Append(Tube(
            [=](float t) {
                // The strand swings out to x 0.13 about halfway, then comes back to about 0.018
                // while it keeps rising, which makes the curl.
                const float a = t * 1.4f * kPi;
                return Vector3{side * (0.01f + 0.12f * std::sin(a * 0.7f)),
                               -0.01f + 0.03f * (1 - std::cos(a)) * t, 0.03f};
            },
            [](float t) { return 0.028f * std::sqrt(std::sin(kPi * t)) * (1.1f - t * 0.6f); }, 10, 24));
    w.Item("Mustache", "Curly",
           {{"_assetReference",
             w.Model("Mustache", "Curly", Scaled({{curly, PartMaterial("Cocoa", 0.4f)}}, 1.4f))},
            {"anchor", "Mustache"}},
           true);
    Geometry walrus = Ellipsoid({-0.07f, -0.02f, 0.03f}, {0.08f, 0.045f, 0.035f});
    // The halves overlap by 0.02 in the middle, so no gap shows under the nose.
    walrus.Append(Ellipsoid({0.07f, -0.02f, 0.03f}, {0.08f, 0.045f, 0.035f}));
    w.Item("Mustache", "Walrus",
           {{"_assetReference",
             w.Model("Mustache", "Walrus", Scaled({{walrus, PartMaterial("Snow", 0.3f)}}, 1.3f))},
            {"anchor", "Mustache"}},
           true);
    // The clamp guards the square root should t round to slightly more than 1.
    Geometry goatee = Lathe(
        {0, 0, 0}, 0.16f, [](float t) { return 0.06f * std::sqrt(std::max(0.0f, 1 - t)) + 0.002f; }, 16, 10);
    // Turned upside down, so the wide end is at the chin and the tip hangs down.
    Transform(goatee, 0, 180, {0, 0.04f, 0.04f});
    w.Item("Beard", "Goatee",
           {{"_assetReference", w.Model("Beard", "Goatee", {{goatee, PartMaterial("Cocoa", 0.3f)}})},
            {"ColorableMaterialIndex", 0},
            {"anchor", "Beard"}},
           true);
    Geometry fluffy;
    for (int i = 0; i < 7; ++i) {
        // Seven balls on an arc from -1.2 to 1.2 radians. The middle one hangs lowest, at y -0.06
        // and z 0.05; the outer two sit at x 0.186 either side and y 0.017.
        const float a = (static_cast<float>(i) / 6 - 0.5f) * 2.4f;
        fluffy.Append(
            Sphere({0.2f * std::sin(a), 0.06f - 0.12f * std::cos(a), 0.03f + 0.02f * std::cos(a)}, 0.06f));
    }
    w.Item("Beard", "Fluffy",
           {{"_assetReference", w.Model("Beard", "Fluffy", {{fluffy, PartMaterial("Snow", 0.2f)}})},
            {"ColorableMaterialIndex", 0},
            {"anchor", "Beard"}},
           true);
}

void Chins(ItemWriter& w) {
    // Flat ellipsoids that reach slightly behind the anchor, to z -0.007 here, so the edge sinks
    // into the body.
    const auto dimple =
        w.Model("Chin", "Dimple",
                {{Ellipsoid({0, 0, 0.005f}, {0.035f, 0.02f, 0.012f}), PartMaterial("Candy", 0.5f)}});
    Geometry round = Ellipsoid({0, 0, 0.01f}, {0.1f, 0.05f, 0.03f});
    const auto roundAddress = w.Model("Chin", "Round", {{round, PartMaterial("Candy", 0.5f)}});
    w.Item("Chin", "Dimple", {{"_prefabReference", dimple}, {"anchor", "Chin"}});
    w.Item("Chin", "Round", {{"_prefabReference", roundAddress}, {"anchor", "Chin"}});
}

// Takes a reference because it does nothing but write; the in-memory run has no use for it.
// Colours are stored as red, green, blue, alpha.
void Palettes(Output& output) {
    auto list = [](const std::vector<NamedColor>& colors) {
        Json::Value entries = Json::Value::array();
        for (const auto& [name, c] : colors)
            entries.push_back({{"name", name}, {"color", Json::Value::array({c.r, c.g, c.b, c.a})}});
        return entries;
    };
    output.Data("Pet/Palettes", "pet/palettes.json",
                {{"BodyColors", list(BodyColors())}, {"PartColors", list(PartColors())}});
}

// The order of the calls sets the order of the items, the models and the output's entries.
ItemWriter MakeAll(Output* output) {
    ItemWriter w{output};
    Bodies(w);
    Eyes(w);
    FaceMaterials(w);
    Brows(w);
    Teeth(w);
    Noses(w);
    Hats(w);
    Accessories(w);
    Hair(w);
    FacialHair(w);
    Chins(w);
    return w;
}

}  // namespace

// The item list is written last, after the models, materials and textures its addresses refer to.
void WriteItems(Output& output) {
    const ItemWriter w = MakeAll(&output);
    Palettes(output);
    output.Data("Pet/Items", "pet/items.json", {{"items", w.items}});
}

// Runs the whole build without an output, so no file is touched; the models come back with their
// anchors set.
std::vector<ItemModel> MakeItemModels() {
    return MakeAll(nullptr).models;
}

}  // namespace PetContent
