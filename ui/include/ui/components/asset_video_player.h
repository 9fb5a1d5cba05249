#pragma once
// Puts a video clip loaded by asset reference into a video player: the clip comes through this
// component's own cache of asset containers, a loading indicator shows meanwhile, and every clip
// it loaded goes back to the assets service when it is destroyed. Playback itself is the player's
// (play on enable, loop).
//
// A load that fails hides the indicator, shows the failure view and forgets the reference, so the
// same reference can be loaded again. A load overtaken by a later one sets nothing.
#include <memory>

#include "async/task.h"
#include "di/scene_loader.h"
#include "engine/assets/asset_reference.h"
#include "engine/assets/video_clip.h"
#include "engine/objects/component.h"
#include "engine/objects/game_object.h"
#include "engine/objects/ref.h"
#include "foundation/services/assets/containers/persistent_asset_containers_provider.h"
#include "media/video_player.h"

namespace UI::Components {

class AssetVideoPlayer final : public Engine::Behaviour, public Di::IInjectable {
  public:
    using VideoContainersProvider =
        Services::Assets::Containers::PersistentAssetContainersProvider<Engine::AssetReferenceVideoClip,
                                                                        Engine::VideoClip>;

    explicit AssetVideoPlayer(Engine::Ref<Media::VideoPlayer> player,
                              Engine::Ref<Engine::GameObject> loader = {},
                              std::shared_ptr<Engine::AssetReferenceVideoClip> initialAssetRef = nullptr,
                              Engine::Ref<Engine::GameObject> failureView = {});

    void Inject(Di::Container& container) override;

    // Completes at once for the reference of the last load; fails with the load's failure.
    Async::Task<> Load(std::shared_ptr<Engine::AssetReferenceVideoClip> videoRef);
    const Engine::Ref<Media::VideoPlayer>& Player() const { return _player; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    static void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown);

    Engine::Ref<Media::VideoPlayer> _player;
    Engine::Ref<Engine::GameObject> _loader;
    std::shared_ptr<Engine::AssetReferenceVideoClip> _initialAssetRef;
    Engine::Ref<Engine::GameObject> _failureView;
    Di::Container* _diContainer = nullptr;
    std::shared_ptr<VideoContainersProvider> _videoContainersProvider;
    std::shared_ptr<Engine::AssetReferenceVideoClip> _currentRef;
};

}  // namespace UI::Components
