/*
 * Gives a type-erased asset a short readable type name, or "none" while it holds no type.
 */
#include "engine/assets/any_asset.h"

#include "engine/objects/object.h"

namespace Engine {

std::string AnyAsset::TypeName() const {
    return _type ? ShortTypeName(*_type) : "none";
}

}  // namespace Engine
