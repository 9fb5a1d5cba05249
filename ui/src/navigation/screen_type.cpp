/*
 * Derives a screen type's two names from its type info and keeps its fit and find functions.
 */
#include "ui/navigation/screen_type.h"

#include "engine/objects/object.h"

namespace Zorbin::Navigation {

ScreenType::ScreenType(const std::type_info& type, FitsFn fits, FindFn find)
    : _shortName(Engine::ShortTypeName(type)), _fullName(Di::TypeName(type)), _fits(fits), _find(find) {}

}  // namespace Zorbin::Navigation
