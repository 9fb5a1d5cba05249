/*
 * Loads a video clip by asset reference and gives it to the player, showing the loader meanwhile
 * and the failure view on error. Loads may overlap: _currentRef names the latest request, and an
 * older one that finishes late leaves the player and views alone. Inject has to come before Awake,
 * which creates the provider that Load needs.
 */
#include "ui/components/asset_video_player.h"

#include <utility>

#include "engine/exceptions.h"
#include "engine/log.h"

namespace UI::Components {

AssetVideoPlayer::AssetVideoPlayer(Engine::Ref<Media::VideoPlayer> player,
                                   Engine::Ref<Engine::GameObject> loader,
                                   std::shared_ptr<Engine::AssetReferenceVideoClip> initialAssetRef,
                                   Engine::Ref<Engine::GameObject> failureView)
    : _player(std::move(player)),
      _loader(std::move(loader)),
      _initialAssetRef(std::move(initialAssetRef)),
      _failureView(std::move(failureView)) {}

void AssetVideoPlayer::Inject(Di::Container& container) {
    _diContainer = &container;
}

void AssetVideoPlayer::Awake() {
    if (!_diContainer) {
        Engine::Debug::LogError("AssetVideoPlayer " + Name() + " was not injected; it cannot load clips");
        return;
    }
    _videoContainersProvider = _diContainer->Instantiate<VideoContainersProvider>();
    if (_initialAssetRef) Load(_initialAssetRef).Forget();
}

void AssetVideoPlayer::OnDestroy() {
    if (_videoContainersProvider) _videoContainersProvider->ReleaseContainers();
}

void AssetVideoPlayer::SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    // An empty or already destroyed view is skipped, so loader and failure view are optional.
    if (auto target = object.Lock()) target->SetActive(shown);
}

Async::Task<> AssetVideoPlayer::Load(std::shared_ptr<Engine::AssetReferenceVideoClip> videoRef) {
    // Keeps the component alive across the co_await, since the code after it touches members.
    auto self = Engine::StrongRef(this);
    // Compares pointers, so two separate reference objects for one asset count as different clips.
    // A repeated request returns at once, even while the first is still loading.
    if (videoRef == _currentRef) co_return;
    if (!_videoContainersProvider)
        throw System::InvalidOperationException("AssetVideoPlayer was not injected");
    _currentRef = videoRef;
    SetShown(_failureView, false);
    SetShown(_loader, true);
    std::shared_ptr<VideoContainersProvider::Container> container;
    try {
        container = co_await _videoContainersProvider->GetContainer(videoRef);
    } catch (...) {
        // If B is requested while A loads and A then fails, B's loader stays up; A's caller still
        // gets the exception.
        if (_currentRef == videoRef) {
            // Forgotten, so that asking for the same clip again tries again.
            _currentRef = nullptr;
            SetShown(_loader, false);
            SetShown(_failureView, true);
        }
        throw;
    }
    if (_currentRef != videoRef) co_return;  // a later load took over
    if (container) _player->SetClip(container->Asset());
    SetShown(_loader, false);
}

}  // namespace UI::Components
