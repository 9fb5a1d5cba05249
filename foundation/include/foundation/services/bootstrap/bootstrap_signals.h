#pragma once
// The app start-up's signals, declared by its installer with optional subscribers.
namespace Services::Bootstrap {

// The share of the start-up done, 0 to 1.
struct AppLoadingProgressSignal {
    float progress = 0;
};

// Every start-up step has finished; fired once, after the last progress report.
struct AppBootstrappedSignal {};

}  // namespace Services::Bootstrap
