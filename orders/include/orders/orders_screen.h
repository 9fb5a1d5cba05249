#pragma once
// The orders (the child's tasks) on the root stack, pushed without parameters. Its list is not
// built yet: the screen is its frame.
#include "ui/navigation/stack_screen.h"

namespace Game::Orders {

class OrdersScreen final : public Zorbin::Navigation::StackScreen {};

}  // namespace Game::Orders
