/*
 * Keeps a look as one typed slot per part, plus maps of colours and materials keyed by item id.
 * The index operator and Set translate a part type into its slot, and the selection and comparison
 * methods read through that operator. Several profiles can share the same maps through their
 * pointers; Copy is the way to get colours and materials that change independently.
 */
#include "pet/appearance/customization_profile.h"

#include "pet/appearance/customization_item_configs.h"

namespace Game::Customization {

namespace {

template <class Config>
void Store(std::shared_ptr<const Config>& slot,
           const std::shared_ptr<const BaseCustomizationItemConfig>& item) {
    // The cast gives null for an item of another config class, so a mismatched item empties the
    // slot just as null does.
    slot = std::dynamic_pointer_cast<const Config>(item);
}

// The engine's colour equality: 1e-5 squared.
bool SameColor(const Engine::Color& a, const Engine::Color& b) {
    // Alpha counts like the other channels. A single channel off by 0.000005 gives 2.5e-11 and is
    // the same colour; off by 0.00002 it gives 4e-10 and differs.
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 9.9999994e-11f;
}

}  // namespace

std::shared_ptr<const BaseCustomizationItemConfig> CustomizationProfile::operator[](
    CustomizationType type) const {
    switch (type) {
        case CustomizationType::Body:
            return body;
        case CustomizationType::EyeLine:
            return eyeLine;
        case CustomizationType::Brows:
            return brows;
        case CustomizationType::Nose:
            return nose;
        case CustomizationType::Hat:
            return hat;
        case CustomizationType::Teeth:
            return teeth;
        case CustomizationType::Eyes:
            return eyes;
        case CustomizationType::Lips:
            return lips;
        case CustomizationType::Accessory:
            return accessory;
        case CustomizationType::Hair:
            return hair;
        case CustomizationType::Mustache:
            return mustache;
        case CustomizationType::Beard:
            return beard;
        default:
            // A type without a slot reads as empty, and Set ignores it in the same way.
            return nullptr;
    }
}

void CustomizationProfile::Set(CustomizationType type,
                               std::shared_ptr<const BaseCustomizationItemConfig> item) {
    switch (type) {
        case CustomizationType::Body:
            Store(body, item);
            break;
        case CustomizationType::EyeLine:
            Store(eyeLine, item);
            break;
        case CustomizationType::Brows:
            Store(brows, item);
            break;
        case CustomizationType::Nose:
            Store(nose, item);
            break;
        case CustomizationType::Hat:
            Store(hat, item);
            break;
        case CustomizationType::Teeth:
            Store(teeth, item);
            break;
        case CustomizationType::Eyes:
            Store(eyes, item);
            break;
        case CustomizationType::Lips:
            Store(lips, item);
            break;
        case CustomizationType::Accessory:
            Store(accessory, item);
            break;
        case CustomizationType::Hair:
            Store(hair, item);
            break;
        case CustomizationType::Mustache:
            Store(mustache, item);
            break;
        case CustomizationType::Beard:
            Store(beard, item);
            break;
        default:
            break;
    }
}

bool CustomizationProfile::IsSelected(const std::shared_ptr<const BaseCustomizationItemConfig>& item) const {
    // Compares the pointers and not the ids, so a second config object with the same id is not
    // selected.
    return item && (*this)[item->CustomizationType()] == item;
}

std::vector<std::shared_ptr<const BaseCustomizationItemConfig>> CustomizationProfile::CreateCurrentItemsList()
    const {
    using Item = std::shared_ptr<const BaseCustomizationItemConfig>;
    std::vector<Item> items;
    // This fixed sequence sets the order of the result; empty slots are left out, so positions do
    // not identify parts.
    for (Item item : {Item(brows), Item(eyes), Item(eyeLine), Item(lips), Item(body), Item(teeth), Item(hair),
                      Item(beard), Item(mustache), Item(accessory), Item(hat), Item(nose)})
        if (item) items.push_back(std::move(item));
    return items;
}

CustomizationProfile CustomizationProfile::Copy() const {
    // The plain copy still shares the maps. Colours and materials are then duplicated, with a
    // missing map replaced by an empty one, while Vfx stays shared.
    CustomizationProfile copy = *this;
    copy.Colors = Colors ? std::make_shared<ColorsMap>(*Colors) : std::make_shared<ColorsMap>();
    copy.Materials =
        Materials ? std::make_shared<MaterialsMap>(*Materials) : std::make_shared<MaterialsMap>();
    return copy;
}

// Compares one part, from the item itself to its colour and then its material. Both profiles need
// their Colors and Materials maps set whenever they hold the same item, as these are used without
// a null test.
bool CustomizationProfile::WasCustomizationChanged(const CustomizationProfile& otherProfile,
                                                   CustomizationType type) const {
    const auto mine = (*this)[type];
    const auto theirs = otherProfile[type];
    if (mine != theirs) return true;
    // Both slots are empty here, and without an item there is no id to look up.
    if (!mine) return false;
    const std::string& id = mine->Id();
    // Presence is compared apart from the value, because GetColor returns a default colour for a
    // missing entry and would make it equal to a stored default.
    const bool myColor = Colors->contains(id), theirColor = otherProfile.Colors->contains(id);
    if (myColor != theirColor) return true;
    if (!SameColor(GetColor(id), otherProfile.GetColor(id))) return true;
    const auto myMaterial = Materials->find(id);
    const auto theirMaterial = otherProfile.Materials->find(id);
    const bool hasMine = myMaterial != Materials->end(),
               hasTheirs = theirMaterial != otherProfile.Materials->end();
    if (hasMine != hasTheirs) return true;
    // Just the first half of the stored pair decides; a difference in the second is not a change.
    return hasMine && myMaterial->second.first != theirMaterial->second.first;
}

void CustomizationProfile::SetColor(const std::string& id, Engine::Color color) {
    (*Colors)[id] = color;
    // Runs after the write, so listeners see the new colour; setting the same colour again
    // notifies them too.
    if (!_updated.Empty()) _updated.Invoke(*this);
}

Engine::Color CustomizationProfile::GetColor(const std::string& id) const {
    const auto found = Colors->find(id);
    return found == Colors->end() ? Engine::Color{} : found->second;
}

}  // namespace Game::Customization
