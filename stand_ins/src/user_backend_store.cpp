/*
 * Keeps accounts, their profiles, links to platform accounts and one-use sign-in codes in an
 * SQLite file. The methods share one set of prepared statements, so each takes the mutex before it
 * binds values and steps. A token from registration leads to an account, and a code issued for a
 * platform account is redeemed once to give that name back, which can then be bound to an account.
 * Tokens, codes and secrets are turned into digests before they reach a statement.
 */
#include "stand_ins/user_backend_store.h"

#include <openssl/sha.h>

#include <cstring>

#include "engine/exceptions.h"
#include "engine/secure_random.h"
#include "engine/storage/owner_only.h"
#include "engine/storage/sqlite_database.h"

namespace StandIns {
namespace {

using Engine::Storage::SqliteDatabase;
using Engine::Storage::SqliteStatement;

std::string Hex(const unsigned char* bytes, std::size_t count) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // The high half of the byte goes first: 0x3c gives "3c", so a 32-byte digest becomes 64
        // characters.
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 0xF]);
    }
    return out;
}

// Secrets are looked up by their digest, so the file never holds a usable token or code.
std::string Digest(std::string_view secret) {
    unsigned char sum[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), sum);
    return Hex(sum, sizeof sum);
}

}  // namespace

std::string RandomHexToken() {
    return Engine::SecureRandom::HexToken();
}

// Opens the database, creates the tables and prepares the statements, in that order. Preparing a
// statement fails when its table does not exist, so the order of the members below must stay as it
// is.
struct UserBackendStore::Statements {
    explicit Statements(const std::filesystem::path& file)
        : db(file, {.prepareFile = &Engine::Storage::PrepareOwnerOnlyDatabase}),
          schema((db.Exec("CREATE TABLE IF NOT EXISTS accounts ("
                          " id INTEGER PRIMARY KEY, token_sha256 TEXT NOT NULL UNIQUE,"
                          " profile TEXT);"
                          "CREATE TABLE IF NOT EXISTS bindings ("
                          " platform_account TEXT PRIMARY KEY,"
                          " account INTEGER NOT NULL UNIQUE REFERENCES accounts(id));"
                          // Codes of earlier runs never expired: they go.
                          "DROP TABLE IF EXISTS signin_codes;"
                          "CREATE TABLE IF NOT EXISTS sign_in_codes ("
                          " code_sha256 TEXT PRIMARY KEY, platform_account TEXT NOT NULL,"
                          " expires_at INTEGER NOT NULL);"
                          "CREATE TABLE IF NOT EXISTS sign_in_secrets ("
                          " platform_account TEXT PRIMARY KEY, secret_sha256 TEXT NOT NULL);"),
                  true)),
          insertAccount(db, "INSERT INTO accounts (token_sha256) VALUES (?1)"),
          findAccount(db, "SELECT id FROM accounts WHERE token_sha256 = ?1"),
          saveProfile(db, "UPDATE accounts SET profile = ?2 WHERE id = ?1"),
          profile(db, "SELECT profile FROM accounts WHERE id = ?1 AND profile IS NOT NULL"),
          insertCode(
              db,
              "INSERT INTO sign_in_codes (code_sha256, platform_account, expires_at) VALUES (?1, ?2, ?3)"),
          takeCode(db,
                   "DELETE FROM sign_in_codes WHERE code_sha256 = ?1 RETURNING platform_account, expires_at"),
          dropExpiredCodes(db, "DELETE FROM sign_in_codes WHERE expires_at <= ?1"),
          trustSecret(db,
                      "INSERT INTO sign_in_secrets (platform_account, secret_sha256) VALUES (?1, ?2) "
                      "ON CONFLICT (platform_account) DO NOTHING"),
          secretOf(db, "SELECT secret_sha256 FROM sign_in_secrets WHERE platform_account = ?1"),
          unbind(db, "DELETE FROM bindings WHERE platform_account = ?1 OR account = ?2"),
          bind(db, "INSERT INTO bindings (platform_account, account) VALUES (?1, ?2)"),
          bound(db, "SELECT account FROM bindings WHERE platform_account = ?1") {}

    SqliteDatabase db;
    // Carries no information: its initialiser is the place where the tables are created, after db
    // is open and before the first statement is prepared.
    bool schema;
    // Declared after db, so they are destroyed before the connection they belong to.
    SqliteStatement insertAccount, findAccount, saveProfile, profile, insertCode, takeCode, dropExpiredCodes,
        trustSecret, secretOf, unbind, bind, bound;
};

namespace {
// Runs a statement whose values are already bound until it has no more rows, and drops any row it
// returns.
void RunOnce(SqliteStatement& statement) {
    SqliteStatement::Use use(statement);
    while (statement.Step()) {
    }
}
}  // namespace

UserBackendStore::UserBackendStore(const std::filesystem::path& file)
    : _s(std::make_unique<Statements>(file)) {}

UserBackendStore::~UserBackendStore() = default;

// The returned token is the only copy. The table holds its digest, so a lost token cannot be
// recovered. SQLite assigns the account's id.
std::string UserBackendStore::Register() {
    std::lock_guard lock(_mutex);
    std::string token = RandomHexToken();
    const std::string digest = Digest(token);
    _s->insertAccount.BindText(1, digest);
    RunOnce(_s->insertAccount);
    return token;
}

std::optional<std::int64_t> UserBackendStore::FindAccount(std::string_view token) {
    std::lock_guard lock(_mutex);
    const std::string digest = Digest(token);
    SqliteStatement::Use use(_s->findAccount);
    _s->findAccount.BindText(1, digest);
    if (!_s->findAccount.Step()) return std::nullopt;
    return _s->findAccount.ColumnInt(0);
}

// Replaces the earlier profile. An id without an account changes no row and raises no error.
void UserBackendStore::SaveProfile(std::int64_t account, std::string_view profile) {
    std::lock_guard lock(_mutex);
    _s->saveProfile.BindInt(1, account);
    _s->saveProfile.BindText(2, profile);
    RunOnce(_s->saveProfile);
}

// The query skips NULL, so an unknown account and an account without a profile both give nothing.
std::optional<std::string> UserBackendStore::Profile(std::int64_t account) {
    std::lock_guard lock(_mutex);
    SqliteStatement::Use use(_s->profile);
    _s->profile.BindInt(1, account);
    if (!_s->profile.Step()) return std::nullopt;
    return _s->profile.ColumnBytes(0);
}

// The first secret given for a platform account is kept, and later calls must bring the same one.
// If "a" came first with "s1", a call with "s2" leaves the row alone, finds the digest of "s1" and
// returns nothing.
std::optional<std::string> UserBackendStore::IssueSignInCode(std::string_view platformAccount,
                                                             std::string_view secret, std::int64_t now,
                                                             std::int64_t expiresAt) {
    std::lock_guard lock(_mutex);
    const std::string secretDigest = Digest(secret);
    _s->trustSecret.BindText(1, platformAccount);
    _s->trustSecret.BindText(2, secretDigest);
    RunOnce(_s->trustSecret);
    {
        // The block ends this read before the statements below write.
        SqliteStatement::Use use(_s->secretOf);
        _s->secretOf.BindText(1, platformAccount);
        if (!_s->secretOf.Step() || _s->secretOf.ColumnBytes(0) != secretDigest) return std::nullopt;
    }
    // Codes that were never redeemed are cleared here, so they do not pile up.
    _s->dropExpiredCodes.BindInt(1, now);
    RunOnce(_s->dropExpiredCodes);
    std::string code = RandomHexToken();
    const std::string digest = Digest(code);
    _s->insertCode.BindText(1, digest);
    _s->insertCode.BindText(2, platformAccount);
    _s->insertCode.BindInt(3, expiresAt);
    RunOnce(_s->insertCode);
    return code;
}

// Deleting and reading happen in one statement, so a second call with the same code finds nothing.
// An expired code is removed too, though it is not accepted.
std::optional<std::string> UserBackendStore::RedeemSignInCode(std::string_view code, std::int64_t now) {
    std::lock_guard lock(_mutex);
    const std::string digest = Digest(code);
    SqliteStatement::Use use(_s->takeCode);
    _s->takeCode.BindText(1, digest);
    if (!_s->takeCode.Step()) return std::nullopt;
    std::string account = _s->takeCode.ColumnBytes(0);
    // The expiry second itself is too late: a code that expires at 1000 is good at 999 and refused
    // at 1000.
    const bool expired = _s->takeCode.ColumnInt(1) <= now;
    // Steps on to the end so that the delete is complete before the statement is released.
    while (_s->takeCode.Step()) {
    }
    if (expired) return std::nullopt;
    return account;
}

// Keeps the links one to one by first removing whatever either side was bound to. With g1 bound to
// 1 and g2 to 2, binding g1 to 2 removes both rows and leaves only g1 with 2.
void UserBackendStore::Bind(std::string_view platformAccount, std::int64_t account) {
    std::lock_guard lock(_mutex);
    // Takes the write lock at the start and joins the delete and the insert, so that a failed
    // insert does not lose the old links.
    _s->db.Exec("BEGIN IMMEDIATE");
    try {
        _s->unbind.BindText(1, platformAccount);
        _s->unbind.BindInt(2, account);
        RunOnce(_s->unbind);
        _s->bind.BindText(1, platformAccount);
        _s->bind.BindInt(2, account);
        RunOnce(_s->bind);
        _s->db.Exec("COMMIT");
    } catch (...) {
        // Brings the old links back, then passes the error on to the caller.
        _s->db.Exec("ROLLBACK");
        throw;
    }
}

std::optional<std::int64_t> UserBackendStore::BoundAccount(std::string_view platformAccount) {
    std::lock_guard lock(_mutex);
    SqliteStatement::Use use(_s->bound);
    _s->bound.BindText(1, platformAccount);
    if (!_s->bound.Step()) return std::nullopt;
    return _s->bound.ColumnInt(0);
}

}  // namespace StandIns
