/*
 * Loads PNG images by URL, from a disk cache when possible and from the web otherwise. The hash of
 * the URL is both the cache file's name and the preference key that flags it as cached. Bytes from
 * either source pass through DecodeImage, and a downloaded image is encoded again, written to the
 * cache and then flagged. Files used least recently are dropped to keep the cache within its byte
 * limit.
 */
#include "foundation/utils/remote_image/remote_image_loader.h"

#include <openssl/evp.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/exceptions.h"
#include "engine/log.h"
#include "engine/net/web_request.h"
#include "engine/rendering/png.h"
#include "engine/storage/owner_only.h"

namespace Utils {
namespace {

namespace fs = std::filesystem;

// Matches the exact shape GetHash produces, 64 lowercase hex digits, so that TrimTo counts and
// deletes cache files only. A ".partial" file fails on its length.
bool IsCacheFileName(const std::string& name) {
    return name.size() == 64 && std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Each byte is widened before the shift, since a promoted int could overflow at 24 bits. The bytes
// 00 00 02 80 give 640. The caller must make sure that four bytes exist from the given position.
std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

std::vector<std::uint8_t> ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw System::Exception("Could not read the cached image " + file.filename().string());
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw System::Exception("Could not read the cached image " + file.filename().string());
    return bytes;
}

}  // namespace

RemoteImageLoader::RemoteImageLoader(fs::path savePath, std::shared_ptr<Engine::IPreferences> preferences,
                                     std::uintmax_t maxCacheBytes)
    : _savePath(std::move(savePath)), _preferences(std::move(preferences)), _maxCacheBytes(maxCacheBytes) {
    Engine::Storage::PrepareOwnerOnlyFolder(_savePath);
}

// The 32 digest bytes become 64 hex digits, so a URL of any length yields a fixed-length name
// without path separators.
std::string RemoteImageLoader::GetHash(std::string_view url) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(url.data(), url.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw System::InvalidOperationException("SHA-256 is not available");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0xf]);
    }
    return hex;
}

bool RemoteImageLoader::ImageCached(std::string_view imageUrl) const {
    // Looks at the flag, not at the file. If the file has gone, LoadFromDisk fails and clears the
    // flag.
    return _preferences->GetInt(GetHash(imageUrl), 0) != 0;
}

Async::Task<std::shared_ptr<Engine::Texture2D>> RemoteImageLoader::GetTexture(std::string imageUrl) {
    // Keeps the loader alive while the coroutine is suspended, which requires that a shared_ptr
    // owns it.
    auto self = shared_from_this();
    if (ImageCached(imageUrl)) co_return LoadFromDisk(GetHash(imageUrl));
    co_return co_await LoadFromWeb(std::move(imageUrl));
}

std::shared_ptr<Engine::Texture2D> RemoteImageLoader::DecodeImage(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static constexpr std::uint8_t kHeader[] = {'I', 'H', 'D', 'R'};
    // The signature takes 8 bytes and the first chunk's length 4, so the chunk type starts at 12,
    // the width at 16 and the height at 20. The minimum of 24 bytes covers all the reads below.
    if (bytes.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()) ||
        !std::equal(std::begin(kHeader), std::end(kHeader), bytes.begin() + 12))
        throw System::FormatException("The image is not a PNG");
    // The size is taken from the header, so an oversized image is refused before memory is spent
    // on decoding its pixels.
    std::uint32_t width = BigEndian32(bytes, 16);
    std::uint32_t height = BigEndian32(bytes, 20);
    if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide)
        throw System::FormatException("The image is " + std::to_string(width) + " x " +
                                      std::to_string(height) + " pixels, more than " +
                                      std::to_string(kMaxImageSide) + " a side");
    Engine::PixelBuffer pixels = Engine::Png::Decode(bytes);
    auto texture = std::make_shared<Engine::Texture2D>(pixels.Width(), pixels.Height(),
                                                       Engine::TextureFormat::RGBA32, false);
    texture->Pixels() = std::move(pixels);
    texture->Apply(false);
    return texture;
}

Async::Task<std::shared_ptr<Engine::Texture2D>> RemoteImageLoader::LoadFromWeb(std::string imageUrl) {
    auto self = shared_from_this();
    _imageUrl = imageUrl;
    auto request = Engine::Net::WebRequest::Get(imageUrl);
    // Must be set before Send to bound the download.
    request.SetMaxResponseBytes(kMaxImageBytes);
    Engine::Net::WebRequestResult result = co_await request.Send();
    if (!result.IsSuccess())
        throw System::Exception(std::string(Engine::Net::ToString(result.result)) + ": " + result.error);
    const auto* data = reinterpret_cast<const std::uint8_t*>(result.text.data());
    auto texture = DecodeImage({data, result.text.size()});
    SaveTextureToDisk(*texture, GetHash(imageUrl));
    co_return texture;
}

std::shared_ptr<Engine::Texture2D> RemoteImageLoader::LoadFromDisk(const std::string& key) {
    fs::path file = _savePath / key;
    try {
        auto texture = DecodeImage(ReadAll(file));
        std::error_code ignored;
        // Refreshing the time turns TrimTo's order from oldest written into least recently used. A
        // failure here does not spoil the load.
        fs::last_write_time(file, fs::file_time_type::clock::now(), ignored);  // recently used
        return texture;
    } catch (...) {
        // Removes the file and its flag, so the next request for this URL goes to the web. The
        // current caller still gets the exception.
        Forget(key);
        throw;
    }
}

// A failure while writing the file is logged and not thrown, so LoadFromWeb can still return its
// texture.
void RemoteImageLoader::SaveTextureToDisk(const Engine::Texture2D& texture, const std::string& key) {
    std::vector<std::uint8_t> png = Engine::Png::Encode(texture.Pixels());
    // An image larger than the whole limit is not cached. The check also keeps the unsigned
    // subtraction below from wrapping round.
    if (png.size() > _maxCacheBytes) return;
    TrimTo(_maxCacheBytes - png.size(), key);
    fs::path file = _savePath / key;
    // The data is written under a second name and renamed when complete, so a failed write leaves
    // no half image under the final name.
    fs::path partial = _savePath / (key + ".partial");
    try {
        Engine::Storage::PrepareOwnerOnlyFile(partial);
        {
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
            // Closing flushes the buffer, so an error in the last bytes shows in the check that
            // follows.
            out.close();
            if (!out) throw System::Exception("Could not write the cached image " + file.filename().string());
        }
        fs::rename(partial, file);
    } catch (const std::exception& error) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        Engine::Debug::LogError(std::string("Image cache: ") + error.what());
        return;
    }
    // Set last, so that a failed write never marks the image as cached.
    _preferences->SetInt(key, 1);
}

void RemoteImageLoader::Forget(const std::string& key) {
    std::error_code ignored;
    fs::remove(_savePath / key, ignored);
    _preferences->DeleteKey(key);
}

// The budget is the room left for older files. With a limit of 100 and a new image of 30 it is 70;
// files of 40, 30 and 20, oldest first, total 90, so the first goes and 50 remain. The kept key is
// not counted, because its file is about to be replaced.
void RemoteImageLoader::TrimTo(std::uintmax_t budget, const std::string& keep) {
    struct Entry {
        fs::file_time_type used;
        std::uintmax_t size;
        std::string key;
    };
    std::vector<Entry> entries;
    std::uintmax_t total = 0;
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(_savePath, ec)) {
        std::string name = item.path().filename().string();
        if (!IsCacheFileName(name) || name == keep || !item.is_regular_file(ec)) continue;
        Entry entry{item.last_write_time(ec), item.file_size(ec), name};
        if (ec) continue;
        total += entry.size;
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
    for (const Entry& entry : entries) {
        if (total <= budget) break;
        Forget(entry.key);
        total -= entry.size;
    }
}

}  // namespace Utils
