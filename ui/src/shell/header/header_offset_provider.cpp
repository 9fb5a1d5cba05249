/*
 * Sets this object's top offset to the height of the header's container. It does so once on waking
 * and again whenever the header reports an update, which happens after the header's fades end.
 */
#include "ui/shell/header/header_offset_provider.h"

#include "di/container.h"
#include "engine/objects/rect_transform.h"
#include "ui/utils/rect_transform_extensions.h"

namespace UI::Shell {

void HeaderOffsetProvider::Inject(Di::Container& container) {
    _header = container.Resolve<Header>();
}

void HeaderOffsetProvider::Awake() {
    _header->HeaderUpdated().AddListener({this, &HeaderOffsetProvider::ApplyOffset});
    _subscribed = true;
    ApplyOffset();
}

void HeaderOffsetProvider::OnDestroy() {
    // The header may be destroyed first, and its event must not be touched then.
    if (_subscribed && !_header->IsDestroyed())
        _header->HeaderUpdated().RemoveListener({this, &HeaderOffsetProvider::ApplyOffset});
    _subscribed = false;
}

void HeaderOffsetProvider::ApplyOffset() {
    auto rect = GetComponent<Engine::RectTransform>();
    Utils::RectTransformExtensions::SetTopOffset(*rect, _header->Container()->Rect().height);
}

}  // namespace UI::Shell
