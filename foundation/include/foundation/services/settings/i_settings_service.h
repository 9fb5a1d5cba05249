#pragma once
// The user's on/off settings: vibration, music and sound effects, all on until switched off.
namespace Services::Settings {

class ISettingsService {
  public:
    virtual ~ISettingsService() = default;

    // Applies the stored settings (and stores them, all on, on a fresh install).
    virtual void Bootstrap() = 0;
    virtual bool GetVibrationStatus() = 0;
    virtual void SetVibrationStatus(bool isEnabled) = 0;
    virtual bool GetMusicStatus() = 0;
    virtual void SetMusicStatus(bool isEnabled) = 0;
    virtual bool GetSFXStatus() = 0;
    virtual void SetSFXStatus(bool isEnabled) = 0;
};

}  // namespace Services::Settings
