#pragma once
// Identifier lists for selection boxes of the asset editor; the app has no editor, so the list is
// always empty.
#include <string>
#include <string_view>
#include <vector>

namespace Utils::Configs {

class ConfigUtils {
  public:
    template <class TConfig, class TItem>
    static std::vector<std::string> GetStringIdsFromConfig(std::string_view /*enumerableFieldName*/,
                                                           std::string_view /*idFieldName*/) {
        return {};
    }
};

}  // namespace Utils::Configs
