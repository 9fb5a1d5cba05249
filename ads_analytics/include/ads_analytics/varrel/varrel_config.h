#pragma once
// The activated configuration: every parameter of the document by key, with the variant chosen
// for this install.
#include <map>
#include <string>

#include "ads_analytics/varrel/parameter.h"
#include "foundation/services/remote_config/varrel_client.h"

namespace QuilloSdk::Varrel {

class ParametersConfig final : public VarrelConfig {
  public:
    // Throws VarrelDocumentException when two parameters share a key.
    explicit ParametersConfig(Parameters parameters);

    bool HasValue(const std::string& key) const override;
    ParameterVariant GetValue(const std::string& key) const override;

  private:
    std::map<std::string, Parameter, std::less<>> _parametersMap;
};

}  // namespace QuilloSdk::Varrel
