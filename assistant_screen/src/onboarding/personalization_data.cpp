/*
 * Registers the saved form of PersonalizationData, once per process however often it is called.
 * The quoted member names belong to the stored data, so renaming a field must leave them
 * unchanged.
 */
#include "assistant_screen/onboarding/personalization_data.h"

#include <mutex>

#include "json/type_registry.h"

namespace Services::UserOnBoarding {

void PersonalizationData::RegisterSavedType() {
    static std::once_flag once;
    std::call_once(once, [] {
        Json::TypeRegistry::Register<PersonalizationData>(std::string(TypeName))
            .Member("childName", &PersonalizationData::childName)
            .Member("childAge", &PersonalizationData::childAge)
            .Member("parentWishes", &PersonalizationData::parentWishes)
            .Member("topics", &PersonalizationData::topics);
    });
}

}  // namespace Services::UserOnBoarding
