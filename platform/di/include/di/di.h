#pragma once
// The whole injection layer: container, bindings, installers, contexts, tick manager, signals.
#include "di/container.h"
#include "di/context.h"
#include "di/exceptions.h"
#include "di/injection.h"
#include "di/installer.h"
#include "di/lifecycle.h"
#include "di/signal_bus.h"
#include "di/tick_manager.h"
