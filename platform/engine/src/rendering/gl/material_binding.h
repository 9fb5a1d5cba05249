#pragma once
// Binds a material's properties to the active uniforms of a program by name: floats and ints,
// colours and vectors, textures (an absent one samples white) and "<texture>_ST" for a texture's
// scale and offset. `overrides` name samplers the caller fills itself (a pass's own inputs).
#include <map>
#include <string>

#include "engine/rendering/material.h"
#include "rendering/gl/program.h"
#include "rendering/gl/texture_cache.h"

namespace Engine::Gl {

void BindMaterial(const Program& program, const Material& material, TextureCache& textures,
                  const std::map<std::string, GLuint, std::less<>>& overrides = {});

}  // namespace Engine::Gl
