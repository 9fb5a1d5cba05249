/*
 * Fills the JSON type registry with the names under which the customisation records are saved.
 * Enumerators are paired with their text and record fields with member pointers or accessor pairs,
 * so a C++ rename leaves old saves readable, while a changed string here does not. It has to run
 * before a serializer meets these types.
 */
#include "customization/saved_types.h"

#include <mutex>
#include <string>

#include "json/type_registry.h"

namespace Game::Customization {

void RegisterSavedTypes() {
    static std::once_flag once;
    // A second thread arriving during the first call waits here until the registration is
    // complete. If the lambda throws, the flag stays unset and the next call starts again from the
    // top.
    std::call_once(once, [] {
        using Json::TypeRegistry;
        Json::RegisterColor<Engine::Color>(std::string(TypeNames::Color));
        // These texts also serve as map keys in a slot, such as "Lips" in Vfx and Items. A new
        // enumerator needs its row here to have a name.
        TypeRegistry::Register<CustomizationType>(std::string(TypeNames::CustomizationType))
            .Values({{"None", CustomizationType::None},
                     {"Body", CustomizationType::Body},
                     {"EyeLine", CustomizationType::EyeLine},
                     {"Brows", CustomizationType::Brows},
                     {"Nose", CustomizationType::Nose},
                     {"Hat", CustomizationType::Hat},
                     {"Teeth", CustomizationType::Teeth},
                     {"Eyes", CustomizationType::Eyes},
                     {"Lips", CustomizationType::Lips},
                     {"Accessory", CustomizationType::Accessory},
                     {"Chin", CustomizationType::Chin},
                     {"Hair", CustomizationType::Hair},
                     {"Mustache", CustomizationType::Mustache},
                     {"Beard", CustomizationType::Beard}});
        TypeRegistry::Register<CustomizationItemUnlockType>(
            std::string(TypeNames::CustomizationItemUnlockType))
            .Values({{"Permanent", CustomizationItemUnlockType::Permanent},
                     {"RemoteConfig", CustomizationItemUnlockType::RemoteConfig}});
        TypeRegistry::Register<VfxConfigIds>(std::string(TypeNames::VfxConfigIds))
            .Property("LeftEyeReference", &VfxConfigIds::LeftEyeReference, &VfxConfigIds::SetLeftEyeReference)
            .Property("RightEyeReference", &VfxConfigIds::RightEyeReference,
                      &VfxConfigIds::SetRightEyeReference)
            .Property("LipsReference", &VfxConfigIds::LipsReference, &VfxConfigIds::SetLipsReference);
        // The order of these calls matches the order of the fields in the slot text that the tests
        // compare.
        TypeRegistry::Register<ProfileData>(std::string(TypeNames::ProfileData))
            .Member("Id", &ProfileData::Id)
            .Member("Colors", &ProfileData::Colors)
            .Member("Materials", &ProfileData::Materials)
            .Member("Vfx", &ProfileData::Vfx)
            .Member("Items", &ProfileData::Items)
            .Member("used", &ProfileData::used);
    });
}

}  // namespace Game::Customization
