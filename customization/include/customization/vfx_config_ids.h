#pragma once
// The saved form of a part's effect materials: the asset GUID (text) of each reference.
#include <string>
#include <utility>

namespace Game::Customization {

class VfxConfigIds {
  public:
    const std::string& LeftEyeReference() const { return leftEyeReference; }
    void SetLeftEyeReference(std::string value) { leftEyeReference = std::move(value); }
    const std::string& RightEyeReference() const { return rightEyeReference; }
    void SetRightEyeReference(std::string value) { rightEyeReference = std::move(value); }
    const std::string& LipsReference() const { return lipsReference; }
    void SetLipsReference(std::string value) { lipsReference = std::move(value); }

    bool operator==(const VfxConfigIds&) const = default;

  private:
    std::string leftEyeReference;
    std::string rightEyeReference;
    std::string lipsReference;
};

}  // namespace Game::Customization
