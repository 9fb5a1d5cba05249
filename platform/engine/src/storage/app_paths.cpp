/*
 * Works out the application's data and config folders and builds file paths inside them. A folder
 * comes from the first source that gives one: a command-line option, then an absolute XDG
 * variable, then a fallback under the home folder. The constructor trims both results and insists
 * on absolute paths. Resolving only computes paths; the data folder is prepared on disk when
 * CreateDataFolder is called.
 */
#include "engine/storage/app_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <optional>

#include "engine/exceptions.h"
#include "engine/storage/file_name.h"
#include "engine/storage/owner_only.h"

namespace Engine {

namespace {
// Accepts both "--data-dir /x" and "--data-dir=/x", and the last occurrence wins. An option
// without a value throws instead of falling back to the environment.
std::optional<std::string> OptionValue(const std::vector<std::string>& args, std::string_view option) {
    std::optional<std::string> value;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == option) {
            if (i + 1 >= args.size() || args[i + 1].empty())
                throw System::ArgumentException(std::string(option) + " needs a folder");
            // The increment steps over the value, so it is not read as an option itself.
            value = args[++i];
        } else if (arg.size() > option.size() && arg.starts_with(option) && arg[option.size()] == '=') {
            value = arg.substr(option.size() + 1);
            if (value->empty()) throw System::ArgumentException(std::string(option) + " needs a folder");
        }
    }
    return value;
}

// A relative value counts as unset, so the next source is tried.
std::optional<std::filesystem::path> AbsoluteVariable(const EnvironmentReader& environment,
                                                      std::string_view name) {
    auto value = environment(name);
    if (!value || value->empty()) return std::nullopt;
    std::filesystem::path path(*value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

// "/a/b/" and "/a/b" name the same folder; keeping the second form makes parent_path() the parent.
std::filesystem::path WithoutTrailingSeparator(std::filesystem::path path) {
    while (!path.has_filename() && path != path.root_path()) path = path.parent_path();
    return path;
}

std::filesystem::path Home(const EnvironmentReader& environment) {
    if (auto home = AbsoluteVariable(environment, "HOME")) return *home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && entry->pw_dir[0] == '/')
        return entry->pw_dir;
    throw System::InvalidOperationException(
        "no home folder is known: set HOME or pass --data-dir and --config-dir");
}

std::filesystem::path Folder(const std::vector<std::string>& args, std::string_view option,
                             const EnvironmentReader& environment, std::string_view xdgVariable,
                             std::string_view homeFallback) {
    // The option names the folder itself, so kAppFolder is not appended as it is below. A relative
    // value starts at the working directory: in /w, "../d" becomes "/d".
    if (auto value = OptionValue(args, option)) return std::filesystem::absolute(*value).lexically_normal();
    if (auto base = AbsoluteVariable(environment, xdgVariable)) return *base / AppPaths::kAppFolder;
    return Home(environment) / homeFallback / AppPaths::kAppFolder;
}
}  // namespace

AppPaths::AppPaths(std::filesystem::path dataFolder, std::filesystem::path configFolder)
    : _dataFolder(WithoutTrailingSeparator(std::move(dataFolder))),
      _configFolder(WithoutTrailingSeparator(std::move(configFolder))) {
    // Checks the members because the parameters have been moved from.
    if (!_dataFolder.is_absolute() || !_configFolder.is_absolute())
        throw System::ArgumentException("app folders must be absolute paths");
}

AppPaths AppPaths::Resolve(const std::vector<std::string>& args, const EnvironmentReader& environment) {
    return AppPaths(Folder(args, "--data-dir", environment, "XDG_DATA_HOME", ".local/share"),
                    Folder(args, "--config-dir", environment, "XDG_CONFIG_HOME", ".config"));
}

AppPaths AppPaths::Resolve(int argc, const char* const* argv, const EnvironmentReader& environment) {
    std::vector<std::string> args;
    // Starts at 1 to skip the program name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Resolve(args, environment);
}

std::filesystem::path AppPaths::DataFile(std::string_view fileName) const {
    // Without this check "../x" would lead out of the folder, and an absolute name would replace
    // it altogether in operator/.
    Storage::RequireSafeFileName(fileName);
    return _dataFolder / fileName;
}

std::filesystem::path AppPaths::ConfigFile(std::string_view fileName) const {
    Storage::RequireSafeFileName(fileName);
    return _configFolder / fileName;
}

void AppPaths::CreateDataFolder() const {
    Storage::PrepareOwnerOnlyFolder(_dataFolder);
}

}  // namespace Engine
