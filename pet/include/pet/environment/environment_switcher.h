#pragma once
// Shows one of the pet's rooms at a time, starting with the default room.
#include <memory>
#include <stack>
#include <unordered_map>
#include <vector>

#include "di/injection.h"
#include "pet/environment/i_environment_switcher.h"

namespace Game::Environment {

class EnvironmentSwitcher final : public IEnvironmentSwitcher {
  public:
    using Interfaces = Di::Interfaces<IEnvironmentSwitcher>;
    using Inject = Di::Args<std::vector<EnvironmentEntry>, Environment>;

    // For an id listed twice the first entry counts.
    EnvironmentSwitcher(std::shared_ptr<std::vector<EnvironmentEntry>> environments,
                        std::shared_ptr<Environment> defaultEnvironment);

    void ActivateEnvironment(Environment env) override;
    void DeactivateEnvironment() override;

    // Entry indices, oldest first.
    std::vector<std::size_t> Stack() const;

  private:
    std::vector<EnvironmentEntry> _environments;
    Environment _defaultEnvironment;
    std::unordered_map<Environment, std::size_t> _environmentsIdxMapping;
    std::stack<std::size_t> _environmentsStack;
};

}  // namespace Game::Environment
