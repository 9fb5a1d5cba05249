/*
 * Turns a JSON catalogue into asset entries that can be looked up by address or by GUID, and keeps
 * template builders by name. Load reads a file and passes its text to Parse, which checks the
 * shape of the document and hands each entry to Add, where the rules for a single entry live. One
 * map leads from both keys to the entry's index in the list. Add does not ask whether the builder
 * an entry names is registered, so entries and builders may come in either order.
 */
#include "engine/assets/asset_catalog.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/exceptions.h"

namespace Engine {

namespace {

using Json = nlohmann::json;

// Parse compares the text with this limit before the JSON parser runs, so an oversized text is
// never built into a document tree.
constexpr std::size_t kMaxCatalogueBytes = 4 * 1024 * 1024;

// A path that stays inside the catalogue's folder: relative, without "..".
bool IsInsideRoot(const std::string& file) {
    std::filesystem::path path(file);
    // The root name and root directory are tested apart from is_absolute because on Windows
    // "C:file" and "\file" are not absolute and still leave the folder.
    if (path.empty() || path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
    // Parts are compared whole: "a/../b" is refused, while "a..b/c" passes.
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

// A missing member reads as empty text, which leaves it to Add to decide whether that member may
// be empty; a member of another JSON type, null included, throws.
std::string Text(const Json& entry, const char* member, std::size_t index) {
    auto it = entry.find(member);
    if (it == entry.end()) return {};
    if (!it->is_string())
        throw System::FormatException("Asset " + std::to_string(index) + " of the catalogue has a \"" +
                                      member + "\" that is not a text.");
    return it->get<std::string>();
}

}  // namespace

std::string_view ToString(AssetKind kind) {
    switch (kind) {
        case AssetKind::Template:
            return "Template";
        case AssetKind::Sprite:
            return "Sprite";
        case AssetKind::Material:
            return "Material";
        case AssetKind::VideoClip:
            return "VideoClip";
        case AssetKind::Model:
            return "Model";
        case AssetKind::Texture:
            return "Texture";
        case AssetKind::AudioClip:
            return "AudioClip";
        case AssetKind::TextAsset:
            return "TextAsset";
        case AssetKind::AnimatorController:
            return "AnimatorController";
    }
    return "Unknown";
}

// Compares with what ToString gives, so both directions share one spelling, and "sprite" in lower
// case is not found. A new kind has to be added to this list as well as to ToString, or it can be
// printed but not parsed.
std::optional<AssetKind> ParseAssetKind(std::string_view text) {
    for (auto kind :
         {AssetKind::Template, AssetKind::Sprite, AssetKind::Material, AssetKind::VideoClip, AssetKind::Model,
          AssetKind::Texture, AssetKind::AudioClip, AssetKind::TextAsset, AssetKind::AnimatorController})
        if (ToString(kind) == text) return kind;
    return std::nullopt;
}

// Upper-case digits and dashes are refused, so one GUID cannot enter the key map under two
// spellings.
bool IsAssetGuid(std::string_view text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

AssetCatalog::AssetCatalog(std::filesystem::path root) : _root(std::move(root)) {}

// Stops at the first fault with an exception, so the caller gets a complete catalogue or none.
// Entries are numbered from 0 in the messages.
AssetCatalog AssetCatalog::Parse(std::string_view text, std::filesystem::path root) {
    if (text.size() > kMaxCatalogueBytes) throw System::FormatException("The asset catalogue is too large.");
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // test catches.
    Json document = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded() || !document.is_object())
        throw System::FormatException("The asset catalogue is not a JSON object.");
    auto version = document.find("version");
    // A version written as 1.0 is a floating-point number to the JSON library and is refused.
    if (version == document.end() || !version->is_number_integer() || version->get<int>() != 1)
        throw System::FormatException("The asset catalogue needs \"version\": 1.");
    auto assets = document.find("assets");
    if (assets == document.end() || !assets->is_array())
        throw System::FormatException("The asset catalogue needs an \"assets\" array.");

    AssetCatalog catalog(std::move(root));
    std::size_t index = 0;
    for (const auto& item : *assets) {
        if (!item.is_object())
            throw System::FormatException("Asset " + std::to_string(index) +
                                          " of the catalogue is not an object.");
        // Unknown members are errors so that a misspelt name is reported, not silently read as a
        // missing member.
        for (const auto& [key, value] : item.items())
            if (key != "address" && key != "guid" && key != "kind" && key != "file" && key != "builder")
                throw System::FormatException("Asset " + std::to_string(index) +
                                              " of the catalogue has an unknown member \"" + key + "\".");
        AssetEntry entry;
        entry.address = Text(item, "address", index);
        entry.guid = Text(item, "guid", index);
        entry.file = Text(item, "file", index);
        entry.builder = Text(item, "builder", index);
        auto kind = ParseAssetKind(Text(item, "kind", index));
        if (!kind)
            throw System::FormatException("Asset '" + entry.address +
                                          "' of the catalogue has an unknown kind.");
        entry.kind = *kind;
        // Add reports a bad entry as a wrong argument; here the text is at fault, so the same
        // message goes out as a format error.
        try {
            catalog.Add(std::move(entry));
        } catch (const System::ArgumentException& e) {
            throw System::FormatException(e.what());
        }
        ++index;
    }
    return catalog;
}

AssetCatalog AssetCatalog::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw System::InvalidOperationException("The asset catalogue '" + file.string() +
                                                "' cannot be read.");
    std::ostringstream text;
    text << in.rdbuf();
    // The catalogue's own folder becomes the root, so the files it names are found relative to it.
    return Parse(text.str(), file.parent_path());
}

// The checks all come before the first change, so an entry that fails one leaves the catalogue as
// it was.
void AssetCatalog::Add(AssetEntry entry) {
    const std::string name = "The asset '" + entry.address + "'";
    if (entry.address.empty()) throw System::ArgumentException("An asset of the catalogue has no address.");
    if (!IsAssetGuid(entry.guid))
        throw System::ArgumentException(name + " needs a GUID of 32 lower-case hexadecimal digits.");
    // Both keys share one map, so an address may not equal the GUID of an earlier entry either.
    if (_byKey.contains(entry.address) || _byKey.contains(entry.guid))
        throw System::ArgumentException(name + " repeats an address or GUID of the catalogue.");
    // The test above sees earlier entries only. Without this one, the second emplace below would
    // find its key taken and do nothing.
    if (entry.address == entry.guid) throw System::ArgumentException(name + " uses its GUID as its address.");
    // A template is built by code and the other kinds come from a file, so exactly one of builder
    // and file must be set.
    if (entry.kind == AssetKind::Template) {
        if (entry.builder.empty() || !entry.file.empty())
            throw System::ArgumentException(name + " is a template: it names a builder and no file.");
    } else if (!entry.builder.empty() || !IsInsideRoot(entry.file)) {
        // An empty file name ends here too, since IsInsideRoot refuses an empty path.
        throw System::ArgumentException(name + " needs a relative file inside the catalogue's folder.");
    }
    // The size before push_back is the index the entry is about to get: for the third entry both
    // keys map to 2.
    _byKey.emplace(entry.address, _entries.size());
    _byKey.emplace(entry.guid, _entries.size());
    _entries.push_back(std::move(entry));
}

// The address doubles as the name of the builder, which is why it is copied here and not moved.
void AssetCatalog::AddTemplate(std::string address, std::string guid, Template::Builder builder) {
    RegisterBuilder(address, std::move(builder));
    Add(AssetEntry{address, std::move(guid), AssetKind::Template, {}, address});
}

void AssetCatalog::RegisterBuilder(std::string name, Template::Builder builder) {
    if (name.empty() || !builder)
        throw System::ArgumentException("A template builder needs a name and a function.");
    if (_builders.contains(name))
        throw System::ArgumentException("A template builder named '" + name + "' is already registered.");
    _builders.emplace(std::move(name), std::move(builder));
}

// The pointer leads into the catalogue's own storage, so it must not outlive the catalogue. An
// unknown key gives null.
const AssetEntry* AssetCatalog::Find(std::string_view key) const {
    auto it = _byKey.find(std::string(key));
    return it == _byKey.end() ? nullptr : &_entries[it->second];
}

const Template::Builder* AssetCatalog::FindBuilder(std::string_view name) const {
    auto it = _builders.find(name);
    return it == _builders.end() ? nullptr : &it->second;
}

std::filesystem::path AssetCatalog::PathOf(const AssetEntry& entry) const {
    // Without this case an entry with no file, such as a template, would yield the root folder as
    // its path.
    return entry.file.empty() ? std::filesystem::path() : _root / entry.file;
}

}  // namespace Engine
