#pragma once
// The master audio mixer and the app's named audio sources, both by asset address.
#include <string>
#include <vector>

#include "json/value.h"

namespace Configs {

struct AudioSourceItem {
    std::string sourceId;
    std::string audioSource;  // address of the audio source asset
    bool operator==(const AudioSourceItem&) const = default;
};

struct AudioConfig {
    std::string MasterMixer;  // address of the master mixer asset
    std::vector<AudioSourceItem> AudioSources;

    // Whether no two sources share a `sourceId`; the asset is valid only then.
    bool NoDuplicates() const;
};

void from_json(const Json::Value& json, AudioSourceItem& item);
// Throws Json::TypeMismatchException for an asset whose source ids repeat.
void from_json(const Json::Value& json, AudioConfig& config);

}  // namespace Configs
