#pragma once
// Monotonic clocks that drive the player loop: the steady clock for the app, a virtual clock that
// tests step by hand.
#include <chrono>

namespace Engine {

class IClock {
  public:
    virtual ~IClock() = default;
    // Seconds since an arbitrary fixed origin; never goes back.
    virtual double Now() const = 0;
    // Whether the loop should pace frames to the target frame rate against this clock.
    virtual bool IsReal() const = 0;
};

class RealClock final : public IClock {
  public:
    RealClock() : _origin(std::chrono::steady_clock::now()) {}
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - _origin).count();
    }
    bool IsReal() const override { return true; }

  private:
    std::chrono::steady_clock::time_point _origin;
};

class VirtualClock final : public IClock {
  public:
    double Now() const override { return _now; }
    bool IsReal() const override { return false; }
    void Advance(double seconds) {
        if (seconds > 0) _now += seconds;
    }

  private:
    double _now = 0;
};

}  // namespace Engine
