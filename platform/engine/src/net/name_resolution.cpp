/*
 * Keeps one process-wide resolver in a function-local static; it starts empty and is handed out by
 * reference.
 */
#include "engine/net/name_resolution.h"

#include <utility>

namespace Engine::Net {

namespace {
NameResolver& Installed() {
    static NameResolver resolver;
    return resolver;
}
}  // namespace

void SetNameResolverForTests(NameResolver resolver) {
    Installed() = std::move(resolver);
}

const NameResolver& NameResolverForTests() {
    return Installed();
}

}  // namespace Engine::Net
