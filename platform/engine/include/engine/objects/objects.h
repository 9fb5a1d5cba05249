#pragma once
// Game objects, components, transforms, scenes and templates.
#include "engine/objects/component.h"
#include "engine/objects/destroy.h"
#include "engine/objects/game_object.h"
#include "engine/objects/instantiate.h"
#include "engine/objects/object.h"
#include "engine/objects/rect_transform.h"
#include "engine/objects/rect_transform_utility.h"
#include "engine/objects/ref.h"
#include "engine/objects/scene.h"
#include "engine/objects/scene_registry.h"
#include "engine/objects/transform.h"
