#pragma once
// The ears of the scene. Its static volume scales everything the engine mixes and its static pause
// holds every source where it is. There is one listener: while more than one is enabled, a warning
// says so. Sounds here are not placed in space, so a scene without a listener still sounds.
#include "engine/objects/component.h"

namespace Engine {

class AudioListener final : public Cloneable<AudioListener> {
  public:
    // 0..1, clamped.
    static float Volume() noexcept;
    static void SetVolume(float volume);
    static bool Pause() noexcept;
    static void SetPause(bool pause) noexcept;
    static int EnabledCount() noexcept;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
