#pragma once

#include <string>
#include <vector>

#include "config/app_config.h"
#include "lib/result.h"
#include "platform/application.h"

namespace scoreharbour {

// Assembles the host on `application` and runs it; returns the exit code.
int run(platform::Application& application, const std::vector<std::string>& arguments);

// Builds the configuration on a thread of its own with an 8 MiB stack.
Result<AppConfig> build_config_on_own_thread();

}  // namespace scoreharbour
