#pragma once
// One step that rewrites the device copy of the profile ("ProfileCache") from an older package
// layout. A migration parses the cached document itself, edits the packages it knows and writes
// the whole document back; one that stops early or fails writes nothing.
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "engine/exceptions.h"
#include "engine/log.h"
#include "json/exceptions.h"
#include "json/value.h"
#include "profile/migrations/version.h"
#include "profile/saving/save_container.h"

namespace Migrations {

enum class MigrationResult {
    Migrated,     // the document was rewritten
    NothingToDo,  // the document holds nothing this migration converts
    Failed,       // logged; nothing was stored, so the migration stays due
};

// What makes a migration fail: a package that is unreadable, or data it cannot convert.
class MigrationException : public System::Exception {
  public:
    using System::Exception::Exception;
};

class Migration {
  public:
    static constexpr const char* LocalCacheKey = "ProfileCache";

    virtual ~Migration() = default;
    Migration(const Migration&) = delete;
    Migration& operator=(const Migration&) = delete;

    virtual Version TargetVersion() const = 0;
    // Never throws for bad data: an unreadable document or package gives Failed.
    virtual MigrationResult Migrate() = 0;

    // "Migrations.ConcretteMigrations.Migration03012024"; the key of its applied flag.
    const std::string& FullTypeName() const { return _fullTypeName; }

  protected:
    explicit Migration(std::string fullTypeName) : _fullTypeName(std::move(fullTypeName)) {}

    // The cached document without its empty-named property ("{}" when nothing is cached).
    // Throws MigrationException when the text is no JSON object.
    Json::Value LoadProfile() const;
    static void StoreProfile(const Json::Value& profile);

    // The property is there and is not empty text (text to read, or a value that fails to read).
    static bool HasData(const Json::Value& profile, std::string_view key);

    // The package under `key` read as a save package of T. Throws MigrationException naming
    // the key when the property is missing, is no text, or is no package of T.
    template <class T>
    T GetData(const Json::Value& profile, const std::string& key) const {
        const std::string& text = PackageText(profile, key);
        try {
            return Services::SavingService::SaveContainer<T>::Read(text)->Item();
        } catch (const Json::JsonException& error) {
            Fail("package \"" + key + "\" cannot be read: " + error.what());
        }
    }

    // Whether the package under `key` reads as a save package of T.
    template <class T>
    bool HoldsDataOf(const Json::Value& profile, const std::string& key) const {
        try {
            (void)GetData<T>(profile, key);
            return true;
        } catch (const MigrationException&) {
            return false;
        }
    }

    // Sets `key` to the text of a new save package holding `data`.
    template <class T>
    static void SaveData(Json::Value& profile, const std::string& key, T data) {
        profile[key] = Services::SavingService::SaveContainer<T>(std::move(data)).ToPackageText();
    }

    // Runs `body` (returning a MigrationResult); an exception is logged and gives Failed.
    template <class Body>
    MigrationResult Guarded(Body&& body) const {
        try {
            return std::forward<Body>(body)();
        } catch (const std::exception& error) {
            Engine::Debug::LogException(error);
            return MigrationResult::Failed;
        }
    }

    [[noreturn]] void Fail(const std::string& problem) const;
    // "<full type name>: <message>", logged as a plain message.
    void LogNote(std::string_view message) const;

  private:
    const std::string& PackageText(const Json::Value& profile, const std::string& key) const;

    std::string _fullTypeName;
};

}  // namespace Migrations
