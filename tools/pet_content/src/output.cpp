/*
 * Writes content files below one folder and keeps a record of each. Every typed method goes
 * through Prepare, which notes the address, guid, kind and relative path and returns the full path
 * to write to. Finish then lists the collected records, so it belongs after the last asset;
 * anything added later would be missing from the index.
 */
#include "pet_content/output.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "engine/audio/wav.h"
#include "engine/rendering/png.h"

namespace PetContent {

// Depends on nothing but the address, so a rebuild gives the same guid and a changed address a new
// one. The multiplications wrap at 64 bits, which is well defined for unsigned numbers.
std::string GuidOf(const std::string& address) {
    // Two FNV-1a hashes with different seeds: 128 bits, stable everywhere.
    std::uint64_t a = 14695981039346656037ull, b = 1099511628211ull * 31;
    // Unsigned, so bytes above 127 hash alike whether or not the platform's char is signed.
    for (unsigned char c : address) {
        a = (a ^ c) * 1099511628211ull;
        b = (b ^ c) * 1099511628211ull + 0x9e3779b97f4a7c15ull;
    }
    static const char kDigits[] = "0123456789abcdef";
    std::string guid;
    // Takes the highest four bits first, sixteen digits per hash and 32 in all, with leading zeros
    // kept.
    for (std::uint64_t part : {a, b})
        for (int shift = 60; shift >= 0; shift -= 4) guid.push_back(kDigits[(part >> shift) & 0xf]);
    return guid;
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
    // Binary mode stops Windows from changing line ends, and lets Sound pass raw bytes through
    // here.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing first brings out errors still held back by the buffer. A file that failed to open
    // ends up here too.
    if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

Output::Output(std::filesystem::path folder) : _folder(std::move(folder)) {}

// Records the entry before the file exists. A repeated address is not merged: it gets a second
// entry.
std::filesystem::path Output::Prepare(const std::string& address, const std::string& kind,
                                      const std::string& file) {
    _entries.push_back({address, GuidOf(address), kind, file});
    const auto path = _folder / file;
    std::filesystem::create_directories(path.parent_path());
    return path;
}

void Output::Model(const std::string& address, const std::string& file, const Scene& scene) {
    WriteGlb(scene, Prepare(address, "Model", file));
}

void Output::Material(const std::string& address, const std::string& file, const Json::Value& document) {
    WriteText(Prepare(address, "Material", file), Json::Dump(document, Json::Format::Indented) + "\n");
}

void Output::Texture(const std::string& address, const std::string& file, const Engine::PixelBuffer& pixels) {
    Engine::Png::Write(Prepare(address, "Texture", file), pixels);
}

void Output::Sound(const std::string& address, const std::string& file, const Engine::AudioClip& clip) {
    const auto bytes = Engine::Audio::Wav::Encode(clip);
    // The string carries its length, so zero bytes in the audio survive.
    WriteText(Prepare(address, "AudioClip", file), std::string(bytes.begin(), bytes.end()));
}

void Output::Data(const std::string& address, const std::string& file, const Json::Value& document,
                  Json::Format format) {
    WriteText(Prepare(address, "TextAsset", file), Json::Dump(document, format) + "\n");
}

void Output::Controller(const std::string& address, const std::string& file, const Json::Value& document) {
    WriteText(Prepare(address, "AnimatorController", file),
              Json::Dump(document, Json::Format::Indented) + "\n");
}

void Output::Finish() {
    Json::Value assets = Json::Value::array();
    for (const auto& entry : _entries)
        assets.push_back(
            {{"address", entry.address}, {"guid", entry.guid}, {"kind", entry.kind}, {"file", entry.file}});
    const std::string document =
        Json::Dump({{"version", 1}, {"assets", assets}}, Json::Format::Indented) + "\n";
    // Both files get the same text.
    WriteText(_folder / kIndexFile, document);
    WriteText(_folder / kCatalogFile, document);
}

}  // namespace PetContent
