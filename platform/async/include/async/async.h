#pragma once
// The whole async layer.
#include "async/cancellation.h"
#include "async/completion_source.h"
#include "async/exceptions.h"
#include "async/main_thread.h"
#include "async/player_loop_timing.h"
#include "async/scheduler.h"
#include "async/suppress.h"
#include "async/task.h"
#include "async/unobserved.h"
#include "async/waits.h"
#include "async/when_all.h"
#include "async/when_any.h"
