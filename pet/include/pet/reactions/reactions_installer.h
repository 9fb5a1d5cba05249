#pragma once
// Puts one reactions view on a pet: a child container holds the pet's face animator under
// "Face" and its body animator under "Body" and builds the view as soon as the installing
// container is initialised; the installing container resolves the view as itself and as
// IReactionsView. ReactionsSettings comes from the installing container or above.
#include <filesystem>
#include <memory>

#include "di/installer.h"
#include "engine/animation/animator.h"
#include "engine/objects/ref.h"

namespace Game::Mooble::View::Reactions {

class ReactionsInstaller final : public Di::Installer {
  public:
    ReactionsInstaller(Engine::Ref<Engine::Animator> face, Engine::Ref<Engine::Animator> body)
        : _face(std::move(face)), _body(std::move(body)) {}

    void InstallBindings(Di::Container& container) override;

  private:
    Engine::Ref<Engine::Animator> _face, _body;
};

// Binds the reactions settings read from `configsFolder` (the app's assets/configs) for every
// reactions view; a missing or faulty document stops the composition with a
// Configs::ConfigDocumentException naming the file.
class ReactionsSettingsInstaller final : public Di::Installer {
  public:
    explicit ReactionsSettingsInstaller(std::filesystem::path configsFolder)
        : _folder(std::move(configsFolder)) {}

    void InstallBindings(Di::Container& container) override;

  private:
    std::filesystem::path _folder;
};

}  // namespace Game::Mooble::View::Reactions
