#pragma once
// Accounts of the user backend stand-in in one SQLite file: a token per account (kept as its
// SHA-256 only), the last uploaded profile, the platform account it is bound to, one-time sign-in
// codes with their expiry, and the secret each platform account proves itself with (a digest).
// Times are seconds since the epoch on the caller's clock. Safe to call from several server
// threads.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace StandIns {

class UserBackendStore {
  public:
    explicit UserBackendStore(const std::filesystem::path& file);
    ~UserBackendStore();
    UserBackendStore(const UserBackendStore&) = delete;
    UserBackendStore& operator=(const UserBackendStore&) = delete;

    // A new account; the result is its token (32 hex digits from the system's CSPRNG).
    std::string Register();
    // The account id the token belongs to, or none.
    std::optional<std::int64_t> FindAccount(std::string_view token);
    void SaveProfile(std::int64_t account, std::string_view profile);
    std::optional<std::string> Profile(std::int64_t account);

    // A one-time code that proves the platform account `platformAccount`, valid before
    // `expiresAt`. The account is bound to the first secret presented for it (trust on first
    // use); any other secret gets none. Codes that expired by `now` are dropped.
    std::optional<std::string> IssueSignInCode(std::string_view platformAccount, std::string_view secret,
                                               std::int64_t now, std::int64_t expiresAt);
    // The platform account a code proves, spending the code; none for an unknown, spent or
    // expired one.
    std::optional<std::string> RedeemSignInCode(std::string_view code, std::int64_t now);

    // Binds the platform account to the account, replacing an earlier binding of either.
    void Bind(std::string_view platformAccount, std::int64_t account);
    std::optional<std::int64_t> BoundAccount(std::string_view platformAccount);

  private:
    struct Statements;
    std::mutex _mutex;
    std::unique_ptr<Statements> _s;
};

// 16 bytes from getrandom as 32 lowercase hex digits.
std::string RandomHexToken();

}  // namespace StandIns
