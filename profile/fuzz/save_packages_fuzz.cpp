// Reads outside text as a save package of one of the app's saved types (the first byte picks
// which): the customisation records, the legacy forms the migrations read, and the scalar
// packages. Reading may only fail with Json::JsonException; a package that was read writes a
// text that reads back and writes the same text again, and the material choices it holds come
// back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

#include "customization/saved_types.h"
#include "engine/datetime.h"
#include "json/array.h"
#include "json/exceptions.h"
#include "json/guid.h"
#include "json/ordered_dictionary.h"
#include "profile/backend/backend_service.h"
#include "profile/saving/save_container.h"

namespace {

namespace Customization = Game::Customization;

void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckMaterials(const Customization::MaterialsByItem& read, const Customization::MaterialsByItem& again) {
    Check(read.size() == again.size());
    for (const auto& [itemId, choice] : read) Check(again.at(itemId).Raw() == choice.Raw());
}

template <class T>
void CheckCarried(const T& read, const T& again) {
    if constexpr (std::is_same_v<T, Customization::MaterialsByItem>) {
        CheckMaterials(read, again);
    } else if constexpr (std::is_same_v<T, Customization::SavedSlots>) {
        Check(read.size() == again.size());
        for (std::size_t i = 0; i < read.size(); ++i) CheckMaterials(read[i].Materials, again[i].Materials);
    }
}

template <class T>
void RoundTrip(std::string_view text) {
    using Container = Services::SavingService::SaveContainer<T>;
    std::shared_ptr<Container> read;
    try {
        read = Container::Read(text);
    } catch (const Json::JsonException&) {
        return;
    }
    std::string written;
    try {
        written = read->ToPackageText();
    } catch (const Json::SerializationException&) {
        return;  // read within the depth limit, too deep to write with the container around it
    }
    const auto again = Container::Read(written);
    Check(again->ToPackageText() == written);
    CheckCarried(read->Item(), again->Item());
}

using LegacyColors = Json::OrderedDictionary<std::string, Json::Array<float>>;
using LegacyLook = Json::OrderedDictionary<std::string, std::string>;

const std::function<void(std::string_view)> kPackages[] = {
    RoundTrip<Customization::SavedSlots>,
    RoundTrip<Customization::ColorsByItem>,
    RoundTrip<Customization::MaterialsByItem>,
    RoundTrip<Customization::OwnedItems>,
    RoundTrip<Customization::OwnedItemsUnlockTypes>,
    RoundTrip<LegacyColors>,
    RoundTrip<LegacyLook>,
    RoundTrip<System::Guid>,
    RoundTrip<System::DateTime>,
    RoundTrip<int>,
    RoundTrip<std::string>,
    RoundTrip<bool>,
    RoundTrip<Services::Backend::BackendService::AuthScreenState>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered =
        (Customization::RegisterSavedTypes(), Services::Backend::BackendService::RegisterSavedTypes(), true);
    (void)registered;
    if (size == 0) return 0;
    const std::size_t package = data[0] % std::size(kPackages);
    kPackages[package](std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    return 0;
}
