#pragma once
// A remote configuration with set values, for the time-service tests.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "async/task.h"
#include "foundation/services/remote_config/i_remote_config_service.h"
#include "foundation/testing/scripted_remote_config.h"

namespace Services::Ntp::Testing {

using FakeRemoteConfig = RemoteConfig::Testing::ScriptedRemoteConfig;

}  // namespace Services::Ntp::Testing
