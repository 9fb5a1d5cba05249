#pragma once
// Reads the pet's items document ("Pet/Items": {"items": [...]}, each item in the item classes'
// field names plus its "customizationType") into item configurations. Assets are named by
// address and become references to the catalogued asset's GUID. A faulty document throws
// System::FormatException naming the file, the item and what is wrong.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_catalog.h"
#include "json/value.h"
#include "pet/appearance/customization_item_configs.h"

namespace Game::Customization {

class ItemConfigsReader {
  public:
    // The GUID of an address, or "" when nothing is catalogued under it.
    using Resolver = std::function<std::string(const std::string& address)>;

    static std::vector<std::shared_ptr<const BaseCustomizationItemConfig>> Read(const Json::Value& document,
                                                                                const std::string& file,
                                                                                const Resolver& resolve);
    static std::vector<std::shared_ptr<const BaseCustomizationItemConfig>> Load(
        const std::filesystem::path& file, const Engine::AssetCatalog& catalog);
};

}  // namespace Game::Customization
