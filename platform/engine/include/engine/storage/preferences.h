#pragma once
// The key-value preferences store: strings, 32-bit integers and floats by any key.
//
// A value has the type it was last written with; reading it as another type gives the
// caller's default, as does reading an absent key.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

namespace Storage {
class SqliteDatabase;
}  // namespace Storage

class IPreferences {
  public:
    virtual ~IPreferences() = default;

    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Writes are durable when they return; kept for callers that flush by habit.
    virtual void Save() = 0;
};

// The store on disk: one SQLite file, every write its own transaction, so a process killed at
// any moment leaves each key at its old or its new value. Main thread only.
class Preferences final : public IPreferences {
  public:
    static constexpr std::string_view kFileName = "preferences.db";

    // Opens or creates the file, readable by the user only (0600, an existing file tightened);
    // its folder must exist. Throws StorageException.
    explicit Preferences(const std::filesystem::path& file);
    ~Preferences() override;
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0) const override;
    void SetString(std::string_view key, std::string_view value) override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Save() override {}

    // The store app code reaches without injection; set by the composition root.
    // Instance() throws InvalidOperationException while none is set.
    static std::shared_ptr<IPreferences> Instance();
    static void SetInstance(std::shared_ptr<IPreferences> preferences);

  private:
    struct Statements;

    std::unique_ptr<Storage::SqliteDatabase> _db;
    std::unique_ptr<Statements> _statements;
};

}  // namespace Engine
