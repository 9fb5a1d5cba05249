/*
 * Gives a bubble gum its own dependency context beneath the container that injected it. Inject has
 * to run before Awake, which builds and composes the context, and OnDestroy disposes of it.
 */
#include "pet/squish/bubble_gum_context.h"

namespace Game::Squishing {

void BubbleGumContext::Inject(Di::Container& container) {
    _parent = container.shared_from_this();
}

void BubbleGumContext::Awake() {
    auto parent = _parent.lock();
    // Without a parent or a gum no context is made, hence the test in OnDestroy.
    if (!parent || !_bubbleGum) return;
    _context.emplace(GameObject().Name(), parent);
    _context->AddBindings([gum = _bubbleGum](Di::Container& container) {
        container.Bind<BubbleGumInstance>().FromInstance(gum.Lock());
    });
    for (const auto& installer : _installers) _context->AddInstaller(installer);
    _context->Compose();
}

void BubbleGumContext::OnDestroy() {
    if (_context) _context->Dispose();
    _context.reset();
    _installers.clear();
}

}  // namespace Game::Squishing
