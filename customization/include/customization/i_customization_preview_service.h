#pragma once
// The off-screen renderer of looks (thumbnails of the saved looks, the look an order asks for).
// Nothing is asked of it before its screens open, so its operations come with the renderer.
namespace Game::Services::Customization {

class ICustomizationPreviewService {
  public:
    virtual ~ICustomizationPreviewService() = default;
};

}  // namespace Game::Services::Customization
