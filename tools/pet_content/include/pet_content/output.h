#pragma once
// Where the generator writes: files under one folder, each listed by address in the content index
// ("pet_content.json", the asset catalogue's entry form: address, guid, kind, file). GUIDs are
// derived from addresses, so the index is the same on every run.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/rendering/pixel_buffer.h"
#include "json/value.h"
#include "pet_content/gltf_export.h"

namespace PetContent {

inline constexpr char kIndexFile[] = "pet_content.json";
// The same entries as a catalogue of this folder, which the asset catalogue loads.
inline constexpr char kCatalogFile[] = "catalog.json";

struct IndexEntry {
    std::string address;
    std::string guid;
    // "Model", "Material", "Texture", "AudioClip", "TextAsset", "AnimatorController"
    std::string kind;
    std::string file;  // relative to the output folder
};

class Output {
  public:
    explicit Output(std::filesystem::path folder);

    void Model(const std::string& address, const std::string& file, const Scene& scene);
    void Material(const std::string& address, const std::string& file, const Json::Value& document);
    void Texture(const std::string& address, const std::string& file, const Engine::PixelBuffer& pixels);
    void Sound(const std::string& address, const std::string& file, const Engine::AudioClip& clip);
    // A JSON document, catalogued as a text asset.
    void Data(const std::string& address, const std::string& file, const Json::Value& document,
              Json::Format format = Json::Format::Indented);

    void Controller(const std::string& address, const std::string& file, const Json::Value& document);

    // Writes the index and the catalogue; call last.
    void Finish();
    const std::vector<IndexEntry>& Entries() const { return _entries; }

  private:
    std::filesystem::path Prepare(const std::string& address, const std::string& kind,
                                  const std::string& file);

    std::filesystem::path _folder;
    std::vector<IndexEntry> _entries;
};

std::string GuidOf(const std::string& address);
// Text written whole or std::runtime_error naming the file.
void WriteText(const std::filesystem::path& file, const std::string& text);

}  // namespace PetContent
