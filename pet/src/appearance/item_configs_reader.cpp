/*
 * Turns a JSON list of customisation items into typed config objects. Load reads and parses the
 * file and passes Read a resolver that looks addresses up in the asset catalogue. Read picks the
 * config class from each item's type, fills the fields of that class and then those common to them
 * all, going through ItemFields for checked access. Reading is all or nothing: the first bad entry
 * throws a FormatException that says where it is, and no partial list comes back.
 */
#include "pet/appearance/item_configs_reader.h"

#include <fstream>
#include <iterator>
#include <set>

#include "engine/exceptions.h"
#include "json/value.h"

namespace Game::Customization {

namespace {

// Checked access to one item's fields. It keeps references to the JSON item and the resolver, so
// it must not outlive the loop step that creates it.
class ItemFields {
  public:
    ItemFields(const Json::Value& item, std::string where, const ItemConfigsReader::Resolver& resolve)
        : _item(item), _where(std::move(where)), _resolve(resolve) {}

    // Marked noreturn because callers go on as if the check had held, for instance using config
    // after the unknown-type branch.
    [[noreturn]] void Fail(const std::string& what) const {
        throw System::FormatException(_where + ": " + what);
    }

    std::string Text(const char* key, bool required = false) const {
        if (!_item.contains(key)) {
            if (required) Fail(std::string("\"") + key + "\" is missing");
            return {};
        }
        // A key that is present must hold a string even when it is optional; a JSON null fails
        // here and is not taken as absent.
        if (!_item[key].is_string()) Fail(std::string("\"") + key + "\" is not a text");
        return _item[key].get<std::string>();
    }
    bool Flag(const char* key) const {
        if (!_item.contains(key)) return false;
        if (!_item[key].is_boolean()) Fail(std::string("\"") + key + "\" is not true or false");
        return _item[key].get<bool>();
    }
    std::int32_t Integer(const char* key) const {
        if (!_item.contains(key)) return 0;
        const auto& value = _item[key];
        // The kind is tested first, since reading a text as a number would throw an error without
        // the item's position. The value is read as 64 bits so that 3000000000 can be seen to be
        // too large and is refused, not cut to 32 bits.
        if (!value.is_number_integer() || value.get<std::int64_t>() < INT32_MIN ||
            value.get<std::int64_t>() > INT32_MAX)
            Fail(std::string("\"") + key + "\" is not a 32-bit integer");
        return static_cast<std::int32_t>(value.get<std::int64_t>());
    }
    // An absent key is no reference; a named address must be catalogued.
    template <class Ref>
    std::shared_ptr<Ref> Reference(const char* key, bool required = true) const {
        // Required demands the key, not a value: an empty address passes this check and gives no
        // reference.
        const std::string address = Text(key, required);
        if (address.empty()) return nullptr;
        // The resolver reports an unknown address with an empty guid. The reference is built from
        // the guid, so the address serves for lookup and messages.
        const std::string guid = _resolve(address);
        if (guid.empty())
            Fail(std::string("\"") + key + "\" names \"" + address + "\", which is not catalogued");
        return std::make_shared<Ref>(guid);
    }

  private:
    const Json::Value& _item;
    std::string _where;
    const ItemConfigsReader::Resolver& _resolve;
};

}  // namespace

std::vector<std::shared_ptr<const BaseCustomizationItemConfig>> ItemConfigsReader::Read(
    const Json::Value& document, const std::string& file, const Resolver& resolve) {
    // The order matters, as the key can be looked up only once the document is known to be an
    // object.
    if (!document.is_object() || !document.contains("items") || !document["items"].is_array())
        throw System::FormatException(file + ": no \"items\" list");
    std::vector<std::shared_ptr<const BaseCustomizationItemConfig>> configs;
    std::set<std::string> ids;
    std::size_t index = 0;
    for (const auto& item : document["items"]) {
        // Positions count from 0, so the third entry is reported as "item 2".
        const std::string where = file + ": item " + std::to_string(index++);
        if (!item.is_object()) throw System::FormatException(where + ": not an object");
        const ItemFields fields(item, where, resolve);
        const std::string type = fields.Text("customizationType", true);
        using Material = Engine::AssetReferenceMaterial;
        using Object = Engine::AssetReferenceGameObject;
        std::shared_ptr<BaseCustomizationItemConfig> config;
        // Returns the pointer with its concrete class, so that the Body branch can go on to set
        // fields that the base class lacks; the object helper does the same for Beard.
        auto material = [&]<class C>(std::shared_ptr<C> c) {
            c->_assetReference = fields.Reference<Material>("_assetReference");
            return c;
        };
        auto object = [&]<class C>(std::shared_ptr<C> c) {
            c->_assetReference = fields.Reference<Object>("_assetReference");
            return c;
        };
        if (type == "Body") {
            auto body = material(std::make_shared<BodyConfig>());
            body->_browsMaterial = fields.Reference<Material>("_browsMaterial");
            body->_noseMaterial = fields.Reference<Material>("_noseMaterial");
            config = body;
        } else if (type == "EyeLine") {
            config = material(std::make_shared<EyeLineConfig>());
        } else if (type == "Eyes") {
            config = material(std::make_shared<EyesConfig>());
        } else if (type == "Lips") {
            config = material(std::make_shared<LipsConfig>());
        } else if (type == "Accessory") {
            config = object(std::make_shared<AccessoryConfig>());
        } else if (type == "Hair") {
            config = object(std::make_shared<HairConfig>());
        } else if (type == "Hat") {
            config = object(std::make_shared<HatConfig>());
        } else if (type == "Mustache") {
            config = object(std::make_shared<MustacheConfig>());
        } else if (type == "Beard") {
            auto beard = object(std::make_shared<BeardConfig>());
            // Stays 0 when the key is absent; whether the model has a material at that index is
            // not checked here.
            beard->ColorableMaterialIndex = fields.Integer("ColorableMaterialIndex");
            config = beard;
        } else if (type == "Brows") {
            auto brows = std::make_shared<BrowsConfig>();
            brows->_leftBrowReference = fields.Reference<Object>("_leftBrowReference");
            brows->_rightBrowReference = fields.Reference<Object>("_rightBrowReference");
            config = brows;
        } else if (type == "Teeth") {
            auto teeth = std::make_shared<TeethConfig>();
            teeth->_topJawReference = fields.Reference<Object>("_topJawReference");
            teeth->_bottomJawReference = fields.Reference<Object>("_bottomJawReference");
            config = teeth;
        } else if (type == "Nose") {
            auto nose = std::make_shared<NoseConfig>();
            nose->adjustBodyMaterial = fields.Flag("adjustBodyMaterial");
            nose->_prefabReference = fields.Reference<Object>("_prefabReference");
            nose->adjustableMaterialIndex = fields.Integer("adjustableMaterialIndex");
            config = nose;
        } else if (type == "Chin") {
            auto chin = std::make_shared<ChinConfig>();
            chin->_prefabReference = fields.Reference<Object>("_prefabReference");
            config = chin;
        } else {
            // Fail throws, so past this chain config is set.
            fields.Fail("unknown \"customizationType\" \"" + type + "\"");
        }
        config->_id = fields.Text("_id", true);
        // Text refuses a missing id but lets an empty one through, hence the separate test.
        if (config->_id.empty()) fields.Fail("\"_id\" is empty");
        // Ids must be unique across the whole list and not just within a type, since profiles key
        // colours and materials by id alone.
        if (!ids.insert(config->_id).second) fields.Fail("\"_id\" \"" + config->_id + "\" is used twice");
        config->_fullName = fields.Text("_fullName");
        config->_shortName = fields.Text("_shortName");
        config->_fullNameLocalizationKey = fields.Text("_fullNameLocalizationKey");
        config->_shortNameLocalizationKey = fields.Text("_shortNameLocalizationKey");
        config->_prefix = fields.Text("_prefix");
        // The preview may be left out, unlike the model and material references above, but an
        // address that is given must still be catalogued.
        config->_previewSpriteReference =
            fields.Reference<Engine::AssetReferenceSprite>("_previewSpriteReference", false);
        config->_drawable = fields.Flag("_drawable");
        config->_colorable = fields.Flag("_colorable");
        config->_useScreenSpace = fields.Flag("_useScreenSpace");
        configs.push_back(std::move(config));
    }
    return configs;
}

std::vector<std::shared_ptr<const BaseCustomizationItemConfig>> ItemConfigsReader::Load(
    const std::filesystem::path& file, const Engine::AssetCatalog& catalog) {
    // Binary mode hands the parser the bytes as stored, without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw System::FormatException(file.string() + ": cannot be read");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Json::Value document;
    try {
        document = Json::Parse(text);
    } catch (const std::exception& e) {
        // Wrapped so that a syntax error carries the file name and has the same exception type as
        // a bad item.
        throw System::FormatException(file.string() + ": " + e.what());
    }
    // The lambda borrows the catalogue, which is enough because Read calls it before returning. A
    // miss becomes an empty guid, which Reference turns into an error naming the address.
    return Read(document, file.string(), [&](const std::string& address) {
        const auto* entry = catalog.Find(address);
        return entry ? entry->guid : std::string();
    });
}

}  // namespace Game::Customization
