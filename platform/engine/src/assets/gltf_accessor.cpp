/*
 * Reads glTF accessors into plain vectors of floats or unsigned integers. Requests go through
 * Locate, which checks accessor, buffer view and buffer against one another and returns a View of
 * where the elements lie. Component then fetches single numbers from that View with no checks of
 * its own, so a View must come from Locate. ReadFloats and ReadUnsigned add the rules on component
 * type and count. No state is kept, and problems leave as exceptions from Fail.
 */
#include "assets/gltf_accessor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/exceptions.h"

namespace Engine::Gltf::Detail {

void Fail(const std::string& what) {
    throw System::FormatException(what);
}

namespace {

// 0 marks a type that is not supported, which Locate turns into a failure.
int ComponentBytes(int type) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return 4;
        default:
            return 0;
    }
}

// Two- and three-column matrices fall to 0 and are refused; glTF can pad their columns, and
// Component's offsets leave no room for padding.
int ComponentsOf(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR:
            return 1;
        case TINYGLTF_TYPE_VEC2:
            return 2;
        case TINYGLTF_TYPE_VEC3:
            return 3;
        case TINYGLTF_TYPE_VEC4:
            return 4;
        case TINYGLTF_TYPE_MAT4:
            return 16;
        default:
            return 0;
    }
}

// Where an accessor's elements are: the first byte and the step between elements; null data for
// an accessor without a buffer view (all zeros).
struct View {
    const std::uint8_t* data = nullptr;
    std::size_t count = 0;
    // Bytes from the start of one element to the start of the next; larger than the element when
    // several attributes are interleaved.
    std::size_t stride = 0;
    int componentType = 0;
    int components = 0;
    bool normalized = false;
};

// The order matters: an index is tested before it is used, and the sizes proven by one check are
// what the next one subtracts from.
View Locate(const tinygltf::Model& model, int index, const std::string& what) {
    if (index < 0 || static_cast<std::size_t>(index) >= model.accessors.size())
        Fail(what + " names accessor " + std::to_string(index) + ", which does not exist");
    const auto& accessor = model.accessors[static_cast<std::size_t>(index)];
    const std::string self = what + " (accessor " + std::to_string(index) + ")";
    View view;
    view.componentType = accessor.componentType;
    view.components = ComponentsOf(accessor.type);
    view.normalized = accessor.normalized;
    const int bytes = ComponentBytes(accessor.componentType);
    if (bytes == 0) Fail(self + " has an unknown component type " + std::to_string(accessor.componentType));
    if (view.components == 0) Fail(self + " has an element type other than a scalar or vector");
    if (accessor.sparse.isSparse) Fail(self + " is sparse, which is not supported");
    // Zero must be refused here because the span below is computed from count - 1, which would
    // wrap round.
    if (accessor.count == 0 || accessor.count > kMaxElements)
        Fail(self + " has " + std::to_string(accessor.count) + " elements");
    view.count = accessor.count;
    const std::size_t elementBytes = static_cast<std::size_t>(bytes * view.components);
    // The null data pointer stays, and Component answers 0 for it.
    if (accessor.bufferView < 0) {
        view.stride = elementBytes;
        return view;
    }
    if (static_cast<std::size_t>(accessor.bufferView) >= model.bufferViews.size())
        Fail(self + " names buffer view " + std::to_string(accessor.bufferView) + ", which does not exist");
    const auto& bufferView = model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    if (bufferView.buffer < 0 || static_cast<std::size_t>(bufferView.buffer) >= model.buffers.size())
        Fail(self + ": its buffer view names buffer " + std::to_string(bufferView.buffer) +
             ", which does not exist");
    const auto& buffer = model.buffers[static_cast<std::size_t>(bufferView.buffer)].data;
    // Written as a subtraction because a sum of two huge numbers could wrap round and look small.
    // With a buffer of 100 bytes, offset 60 and length 50, 50 is more than the remaining 40 and
    // fails.
    if (bufferView.byteOffset > buffer.size() ||
        bufferView.byteLength > buffer.size() - bufferView.byteOffset)
        Fail(self + ": its buffer view runs past the end of its buffer");
    // A stride of 0 means tightly packed: 12 bytes for three floats.
    view.stride = bufferView.byteStride == 0 ? elementBytes : bufferView.byteStride;
    // A stride below the element size would make elements overlap; 252 is the largest stride glTF
    // permits.
    if (view.stride < elementBytes || view.stride > 252 || view.stride % static_cast<std::size_t>(bytes) != 0)
        Fail(self + " has a byte stride of " + std::to_string(bufferView.byteStride) + " for elements of " +
             std::to_string(elementBytes) + " bytes");
    if (accessor.byteOffset % static_cast<std::size_t>(bytes) != 0)
        Fail(self + " starts at a byte offset that is not a multiple of its component size");
    // count <= 2^22 and stride <= 252 bytes: no overflow.
    const std::size_t span = (view.count - 1) * view.stride + elementBytes;
    // The last element needs its own bytes but no full stride. Ten elements of 12 bytes at stride
    // 16 span 9 * 16 + 12 = 156 bytes, so a view of 156 bytes is enough and one of 155 fails.
    if (accessor.byteOffset > bufferView.byteLength || span > bufferView.byteLength - accessor.byteOffset)
        Fail(self + " runs past the end of its buffer view");
    view.data = buffer.data() + bufferView.byteOffset + accessor.byteOffset;
    return view;
}

// Copies bytes instead of casting the pointer, since the address need not be aligned for T: the
// buffer view's own offset is not checked for alignment.
template <class T>
T Load(const std::uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// The caller keeps element below the count and component below the component count. A double holds
// every 32-bit integer and float exactly, so ReadUnsigned can convert back without loss.
double Component(const View& view, std::size_t element, int component) {
    if (!view.data) return 0;
    const std::uint8_t* at = view.data + element * view.stride +
                             static_cast<std::size_t>(component * ComponentBytes(view.componentType));
    switch (view.componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
            return Load<std::int8_t>(at);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return Load<std::uint8_t>(at);
        case TINYGLTF_COMPONENT_TYPE_SHORT:
            return Load<std::int16_t>(at);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return Load<std::uint16_t>(at);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            return Load<std::uint32_t>(at);
        // Locate has refused unknown types, so what remains here is float.
        default:
            return Load<float>(at);
    }
}

// Maps the highest code of a type to 1: 255 for an unsigned byte, 127 for a signed one. The lowest
// signed byte, -128, gives about -1.008, which ReadFloats then raises to -1.
double NormalisedScale(int componentType) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
            return 1.0 / 127;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return 1.0 / 255;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
            return 1.0 / 32767;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return 1.0 / 65535;
        default:
            return 1;
    }
}

}  // namespace

// Runs all of Locate's checks, so a damaged accessor throws here too.
std::size_t Count(const tinygltf::Model& model, int index, const std::string& what) {
    return Locate(model, index, what).count;
}

// Returns count * components floats in element order. A three-part colour read with four
// components and a pad of 1 turns (r, g, b) into (r, g, b, 1).
std::vector<float> ReadFloats(const tinygltf::Model& model, int index, std::initializer_list<int> allowed,
                              int components, const std::string& what, float pad) {
    const View view = Locate(model, index, what);
    if (std::find(allowed.begin(), allowed.end(), view.components) == allowed.end())
        Fail(what + " (accessor " + std::to_string(index) + ") has " + std::to_string(view.components) +
             " components an element");
    const bool isFloat = view.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT;
    // An accessor without data passes whatever its type, since zeros stay zero under any scale.
    if (!isFloat && !view.normalized && view.data)
        Fail(what + " (accessor " + std::to_string(index) + ") holds integers that are not normalised");
    const double scale = isFloat ? 1 : NormalisedScale(view.componentType);
    // Prefilled with the pad, because the loop writes just the components the accessor really has.
    std::vector<float> values(view.count * static_cast<std::size_t>(components), pad);
    for (std::size_t e = 0; e < view.count; ++e)
        for (int c = 0; c < std::min(components, view.components); ++c) {
            double v = Component(view, e, c) * scale;
            // Signed normalised values reach -1 at both of their lowest codes.
            if (!isFloat) v = std::max(v, -1.0);
            values[e * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] =
                static_cast<float>(v);
        }
    // A scaled integer is always finite, so only float data needs this test.
    if (isFloat)
        for (float v : values)
            if (!std::isfinite(v))
                Fail(what + " (accessor " + std::to_string(index) + ") holds a value that is not finite");
    return values;
}

// Nothing is padded or scaled here: the component count must match exactly and the values come
// through unchanged.
std::vector<std::uint32_t> ReadUnsigned(const tinygltf::Model& model, int index, int components,
                                        const std::string& what) {
    const View view = Locate(model, index, what);
    if (view.components != components)
        Fail(what + " (accessor " + std::to_string(index) + ") has " + std::to_string(view.components) +
             " components an element, not " + std::to_string(components));
    // Signed and float types are kept out because converting a negative double to an unsigned
    // integer is undefined.
    if (view.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
        view.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        view.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
        Fail(what + " (accessor " + std::to_string(index) + ") is not of unsigned integers");
    std::vector<std::uint32_t> values(view.count * static_cast<std::size_t>(components));
    for (std::size_t e = 0; e < view.count; ++e)
        for (int c = 0; c < components; ++c)
            values[e * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] =
                static_cast<std::uint32_t>(Component(view, e, c));
    return values;
}

}  // namespace Engine::Gltf::Detail
