#pragma once
// Reading glTF accessors with every range checked first, so that no file can make a read leave
// its buffer. Problems are reported as System::FormatException with `what` in front.
#include <cstdint>
#include <string>
#include <vector>

#include <tiny_gltf.h>

namespace Engine::Gltf::Detail {

// Above this many elements an accessor is refused (the pet's meshes are a few thousand).
inline constexpr std::size_t kMaxElements = 1u << 22;

[[noreturn]] void Fail(const std::string& what);

// The elements of accessor `index` as floats, `components` per element (the accessor's own
// count of components must be one of `allowed`, a smaller one padded with `pad`); integer
// components are read as normalised when the accessor says so or `normalise` is set.
std::vector<float> ReadFloats(const tinygltf::Model& model, int index, std::initializer_list<int> allowed,
                              int components, const std::string& what, float pad = 1.0f);
// Unsigned integer elements (u8, u16 or u32), `components` per element.
std::vector<std::uint32_t> ReadUnsigned(const tinygltf::Model& model, int index, int components,
                                        const std::string& what);
// The element count of accessor `index`, checked to exist.
std::size_t Count(const tinygltf::Model& model, int index, const std::string& what);

}  // namespace Engine::Gltf::Detail
