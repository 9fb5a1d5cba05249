#pragma once
// The protected credential store: secrets by key (the backend token), in a file of its own that
// only the user can read. Values are never logged nor put into exception messages.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

namespace Storage {
class SqliteDatabase;
}  // namespace Storage

class ICredentialStore {
  public:
    virtual ~ICredentialStore() = default;
    virtual std::optional<std::string> Get(std::string_view key) const = 0;
    virtual void Set(std::string_view key, std::string_view text) = 0;
    virtual void Delete(std::string_view key) = 0;
};

// An SQLite file created with mode 0600 from the start (never widened, never chmod-ed after
// creation). An existing file that others may read is tightened with a warning. Throws
// StorageException.
class CredentialStore final : public ICredentialStore {
  public:
    static constexpr std::string_view kFileName = "credentials.db";

    explicit CredentialStore(const std::filesystem::path& file);
    ~CredentialStore() override;
    CredentialStore(const CredentialStore&) = delete;
    CredentialStore& operator=(const CredentialStore&) = delete;

    std::optional<std::string> Get(std::string_view key) const override;
    void Set(std::string_view key, std::string_view text) override;
    void Delete(std::string_view key) override;

  private:
    struct Statements;

    std::unique_ptr<Storage::SqliteDatabase> _db;
    std::unique_ptr<Statements> _statements;
};

class MemoryCredentialStore final : public ICredentialStore {
  public:
    std::optional<std::string> Get(std::string_view key) const override;
    void Set(std::string_view key, std::string_view text) override {
        _values.insert_or_assign(std::string(key), std::string(text));
    }
    void Delete(std::string_view key) override;

  private:
    std::map<std::string, std::string, std::less<>> _values;
};

}  // namespace Engine
