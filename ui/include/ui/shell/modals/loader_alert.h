#pragma once
// A spinner that a waiting flow puts on a queue and takes down itself. It has no behaviour beyond
// the queue screen's lifecycle. The flow removes the instance it showed, whatever shows at the
// head by then:
//
//     auto loader = alerts->Enqueue<LoaderAlert>();
//     ...
//     alerts->Dequeue(loader);   // not Dequeue(): another alert may have come first
#include "engine/objects/ref.h"
#include "ui/components/spin_animation_ui.h"
#include "ui/navigation/queue_screen.h"

namespace UI::Shell {

class LoaderAlert final : public Zorbin::Navigation::QueueScreen {
  public:
    // Template field: turns the spinner image while the loader shows.
    Engine::Ref<UI::Components::SpinAnimationUI> spinner;
};

}  // namespace UI::Shell
