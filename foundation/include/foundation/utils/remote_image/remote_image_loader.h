#pragma once
// Images addressed by a web address, downloaded once and then served from the device: a PNG file
// per address in the cache folder, named by the hex SHA-256 of the address, and an integer
// preference of the same name set to 1 once the file is written.
//
// Downloads are bounded (bytes and sides) and must decode as PNG before anything is written; the
// folder is kept under a byte budget by dropping the least recently used images (file and flag).
// A cached file that is missing or unreadable fails that request and clears its flag, so the
// next request downloads again.
//
// Main thread. Make it with std::make_shared: a request in flight keeps the loader alive.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "async/task.h"
#include "engine/rendering/texture_2d.h"
#include "engine/storage/preferences.h"

namespace Utils {

class RemoteImageLoader final : public std::enable_shared_from_this<RemoteImageLoader> {
  public:
    static constexpr std::size_t kMaxImageBytes = 8u << 20;
    static constexpr int kMaxImageSide = 4096;
    static constexpr std::uintmax_t kMaxCacheBytes = 64u << 20;

    // `savePath`: the folder the cache files live in (created, owner-only, when missing).
    RemoteImageLoader(std::filesystem::path savePath, std::shared_ptr<Engine::IPreferences> preferences,
                      std::uintmax_t maxCacheBytes = kMaxCacheBytes);

    // From the device when ImageCached, else from the web. Fails with the request's error, with
    // System::FormatException for a reply that is no acceptable image, or with the file's error.
    Async::Task<std::shared_ptr<Engine::Texture2D>> GetTexture(std::string imageUrl);
    bool ImageCached(std::string_view imageUrl) const;

    // 64 lower-case hex digits.
    static std::string GetHash(std::string_view url);
    // Checks the PNG head before decoding, so that a huge declared size is refused unread.
    static std::shared_ptr<Engine::Texture2D> DecodeImage(std::span<const std::uint8_t> bytes);

  private:
    Async::Task<std::shared_ptr<Engine::Texture2D>> LoadFromWeb(std::string imageUrl);
    std::shared_ptr<Engine::Texture2D> LoadFromDisk(const std::string& key);
    void SaveTextureToDisk(const Engine::Texture2D& texture, const std::string& key);
    void Forget(const std::string& key);
    void TrimTo(std::uintmax_t budget, const std::string& keep);

    const std::filesystem::path _savePath;
    std::shared_ptr<Engine::IPreferences> _preferences;
    std::uintmax_t _maxCacheBytes;
    std::string _imageUrl;
};

}  // namespace Utils
