#pragma once
#include <functional>

namespace Di {
class Container;
}

namespace Zorbin::Navigation {

// A callback without arguments: the completion callback of a lifecycle step, or a parameter a
// screen receives by type. May be empty.
using Action = std::function<void()>;

// Binds a new screen's parameters into the container that then creates and injects it. The only
// way parameters reach a screen; empty when the screen takes none.
using ContextDecorator = std::function<void(Di::Container&)>;

}  // namespace Zorbin::Navigation
