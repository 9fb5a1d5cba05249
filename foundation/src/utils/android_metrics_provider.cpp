/*
 * Reads the display metrics from a replaceable source once and serves every getter from the cached
 * result. SetSource installs the source, and the next getter call runs it; without a source the
 * metrics are default values.
 */
#include "foundation/utils/android_metrics_provider.h"

#include <exception>
#include <optional>

namespace Utils {

namespace {
struct State {
    AndroidMetricsProvider::Source source;
    std::optional<DisplayMetrics> metrics;
    std::exception_ptr failure;
};

State& Current() {
    static State state;
    return state;
}
}  // namespace

const DisplayMetrics& AndroidMetricsProvider::Metrics() {
    State& state = Current();
    // A failure is cached like a result: the source is not run again, and each later call rethrows
    // the same exception until SetSource.
    if (state.failure) std::rethrow_exception(state.failure);
    if (!state.metrics) {
        try {
            state.metrics = state.source ? state.source() : DisplayMetrics{};
        } catch (...) {
            state.failure = std::current_exception();
            throw;
        }
    }
    return *state.metrics;
}

float AndroidMetricsProvider::Density() {
    return Metrics().density;
}
int AndroidMetricsProvider::DensityDPI() {
    return Metrics().densityDpi;
}
int AndroidMetricsProvider::HeightPixels() {
    return Metrics().heightPixels;
}
int AndroidMetricsProvider::WidthPixels() {
    return Metrics().widthPixels;
}
float AndroidMetricsProvider::ScaledDensity() {
    return Metrics().scaledDensity;
}
float AndroidMetricsProvider::XDPI() {
    return Metrics().xdpi;
}
float AndroidMetricsProvider::YDPI() {
    return Metrics().ydpi;
}

void AndroidMetricsProvider::SetSource(Source source) {
    // Replaces the whole state, so old metrics and an old failure go with the old source.
    Current() = State{std::move(source), std::nullopt, nullptr};
}

}  // namespace Utils
