#pragma once
#include "app/options.h"

namespace App {

// Composes the project context and runs the player loop on the real clock for the configured
// time; returns the process exit code.
int RunHeadless(const Options& options);

}  // namespace App
