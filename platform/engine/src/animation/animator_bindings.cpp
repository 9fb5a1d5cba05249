/*
 * Connects a controller's animated properties to the scene's objects and turns sampled curves into
 * changes on them. Bind resolves each binding and records its rest value. A frame then goes
 * through BeginPose, for each layer BeginLayer, Sample for its playing states and EndLayer, and
 * finally Write. The arrays run parallel to controller.bindings, so one index means the same
 * property in all of them. Channels of a position, rotation, scale or colour share a group, which
 * Flush sets in one call.
 */
#include "animator_bindings.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/rendering/shader.h"

namespace Engine {

namespace {

int ChannelOf(AnimatedProperty p) {
    switch (p) {
        case AnimatedProperty::PositionY:
        case AnimatedProperty::RotationY:
        case AnimatedProperty::ScaleY:
        case AnimatedProperty::MaterialColorG:
            return 1;
        case AnimatedProperty::PositionZ:
        case AnimatedProperty::RotationZ:
        case AnimatedProperty::ScaleZ:
        case AnimatedProperty::MaterialColorB:
            return 2;
        case AnimatedProperty::MaterialColorA:
            return 3;
        default:
            // Covers the X and R channels. Properties without a group also land here, but their
            // component is not used.
            return 0;
    }
}

// The first of position, rotation, scale and colour the property belongs to; itself otherwise.
AnimatedProperty GroupKind(AnimatedProperty p) {
    // These comparisons depend on the order of AnimatedProperty: position, rotation and scale come
    // first, and the colour channels are adjacent. Reordering the enum would put properties in the
    // wrong group.
    if (p <= AnimatedProperty::PositionZ) return AnimatedProperty::PositionX;
    if (p <= AnimatedProperty::RotationZ) return AnimatedProperty::RotationX;
    if (p <= AnimatedProperty::ScaleZ) return AnimatedProperty::ScaleX;
    if (p >= AnimatedProperty::MaterialColorR && p <= AnimatedProperty::MaterialColorA)
        return AnimatedProperty::MaterialColorR;
    return p;
}

// Reads all channels of a group at once. transform is used for the first three kinds and renderer
// for colour only, so the caller passes null for the other. A renderer without a material reads as
// zeros.
Vector4 Read(AnimatedProperty kind, Transform* transform, Renderer* renderer, int materialId) {
    auto three = [](Vector3 v) { return Vector4(v.x, v.y, v.z, 0); };
    switch (kind) {
        case AnimatedProperty::PositionX:
            return three(transform->LocalPosition());
        case AnimatedProperty::RotationX:
            return three(transform->LocalEulerAngles());
        case AnimatedProperty::ScaleX:
            return three(transform->LocalScale());
        default: {
            auto material = renderer->SharedMaterial();
            if (!material) return {};
            const Color c = material->GetColor(materialId);
            return {c.r, c.g, c.b, c.a};
        }
    }
}

}  // namespace

int AnimatorBindings::GroupFor(AnimatedProperty kind, Transform* transform, Renderer* renderer,
                               int materialId) {
    // Finds the group made by an earlier binding of the same object and kind, so that curves for
    // X, Y and Z fill one value.
    for (std::size_t g = 0; g < _groups.size(); ++g) {
        const auto& group = _groups[g];
        if (group.kind == kind && group.transform.Get() == transform &&
            (renderer ? group.renderer.IsAssigned() && group.renderer.Get() == renderer
                      : !group.renderer.IsAssigned()) &&
            group.materialId == materialId)
            return static_cast<int>(g);
    }
    // A new group starts from the object's present value, so channels without a curve keep it:
    // animating only PositionY writes back the X and Z read here.
    _groups.push_back({kind, Ref<Transform>(transform), Ref<Renderer>(renderer), materialId,
                       Read(kind, transform, renderer, materialId), false});
    return static_cast<int>(_groups.size() - 1);
}

void AnimatorBindings::Bind(const AnimatorController& controller, Transform& root) {
    const std::size_t n = controller.bindings.size();
    // Everything is rebuilt, so it can be called again. With _hasWritten cleared, the next Apply
    // of each bound target writes even if the value is the same as before.
    _targets.assign(n, {});
    _groups.clear();
    _rest.assign(n, 0);
    _pose.assign(n, 0);
    _layerValue.assign(n, 0);
    _layerWeight.assign(n, 0);
    _written.assign(n, 0);
    _layerTouched.assign(n, 0);
    _hasWritten.assign(n, 0);
    auto warn = [&](const AnimationBinding& b, const std::string& what) {
        Debug::LogWarning("Animator on '" + root.Name() + "' (controller '" + controller.name +
                          "'): " + what + " at \"" + b.path + "\"; its curves are ignored.");
    };
    for (std::size_t i = 0; i < n; ++i) {
        const auto& b = controller.bindings[i];
        auto& t = _targets[i];
        t.property = b.property;
        Ref<Transform> transform = b.path.empty() ? Ref<Transform>(root) : root.Find(b.path);
        if (!transform) {
            warn(b, "no object");
            // Skipping ahead leaves bound false, which makes Apply ignore this entry. The entry
            // itself stays, so that the indices still match the curves' binding numbers.
            continue;
        }
        t.object = Ref<GameObject>(transform->GameObject());
        const AnimatedProperty kind = GroupKind(b.property);
        switch (kind) {
            case AnimatedProperty::PositionX:
            case AnimatedProperty::RotationX:
            case AnimatedProperty::ScaleX:
                t.group = GroupFor(kind, transform.Get(), nullptr, -1);
                break;
            case AnimatedProperty::BlendShape: {
                for (auto& c : t.object->GetComponents<Engine::Component>())
                    if (auto* target = dynamic_cast<IBlendShapeTarget*>(c.Get())) {
                        // The component's Ref is kept beside the raw pointer because only the Ref
                        // can tell Apply whether the component still exists.
                        t.blendOwner = c;
                        t.blend = target;
                        break;
                    }
                if (!t.blend) {
                    warn(b, "no blend-shape renderer");
                    continue;
                }
                // An index given by the binding wins; the name is looked up only when the index is
                // negative.
                t.blendIndex = b.index >= 0 ? b.index : t.blend->GetBlendShapeIndex(b.name);
                if (t.blendIndex < 0) {
                    warn(b, "no blend shape '" + b.name + "'");
                    continue;
                }
                _rest[i] = t.blend->GetBlendShapeWeight(t.blendIndex);
                break;
            }
            case AnimatedProperty::MaterialFloat:
            case AnimatedProperty::MaterialColorR: {
                t.renderer = t.object->GetComponent<Renderer>();
                if (!t.renderer) {
                    warn(b, "no renderer");
                    continue;
                }
                t.materialId = Shader::PropertyToID(b.name);
                if (kind == AnimatedProperty::MaterialColorR) {
                    t.group = GroupFor(kind, nullptr, t.renderer.Get(), t.materialId);
                } else if (auto material = t.renderer->SharedMaterial()) {
                    // Without a material the rest value stays 0.
                    _rest[i] = material->GetFloat(t.materialId);
                }
                break;
            }
            default:  // Active
                _rest[i] = t.object->ActiveSelf() ? 1.f : 0.f;
                break;
        }
        t.component = ChannelOf(b.property);
        if (t.group >= 0) {
            // Grouped properties take their rest value from the group, which was read when its
            // first channel was bound.
            const Vector4 v = _groups[static_cast<std::size_t>(t.group)].value;
            _rest[i] = t.component == 0 ? v.x : t.component == 1 ? v.y : t.component == 2 ? v.z : v.w;
        }
        t.bound = true;
    }
}

void AnimatorBindings::BeginPose() {
    // Each pose starts from rest, so a property that no layer animates any more goes back to its
    // rest value.
    std::copy(_rest.begin(), _rest.end(), _pose.begin());
}

void AnimatorBindings::BeginLayer() {
    std::fill(_layerValue.begin(), _layerValue.end(), 0.f);
    std::fill(_layerWeight.begin(), _layerWeight.end(), 0.f);
    std::fill(_layerTouched.begin(), _layerTouched.end(), 0);
}

void AnimatorBindings::Sample(const AnimationClip& clip, float time, float weight, bool additive) {
    for (const auto& c : clip.curves) {
        const auto b = static_cast<std::size_t>(c.binding);
        float v = c.curve.Evaluate(time);
        // An additive clip contributes its change since time 0: a curve going from 2 to 5 adds 3
        // at its end, not 5.
        if (additive) v -= c.curve.Evaluate(0);
        _layerValue[b] += v * weight;
        // The summed weight tells EndLayer how much of the layer really animated this property.
        _layerWeight[b] += weight;
        _layerTouched[b] = 1;
    }
}

void AnimatorBindings::EndLayer(float weight, bool additive) {
    for (std::size_t b = 0; b < _pose.size(); ++b) {
        // Leaves the result of the lower layers in place for a property this layer did not sample.
        if (!_layerTouched[b]) continue;
        if (additive) {
            // No rest value is filled in here: a state that does not animate the property just
            // adds no change.
            _pose[b] += _layerValue[b] * weight;
        } else {
            // A state of a cross-fade that does not animate the property holds it at rest.
            const float layer = _layerValue[b] + (1 - _layerWeight[b]) * _rest[b];
            // Moves from the lower layers' result towards this layer: from 2 towards 6 with weight
            // 0.25 gives 3.
            _pose[b] += (layer - _pose[b]) * weight;
        }
    }
}

void AnimatorBindings::Apply(std::size_t b, float value) {
    auto& t = _targets[b];
    if (!t.bound) return;
    // Compares with the last value written here, not with the object. A value set by other code
    // therefore stays until the animated value changes.
    if (_hasWritten[b] && _written[b] == value) return;
    _hasWritten[b] = 1;
    _written[b] = value;
    if (t.group >= 0) {
        auto& g = _groups[static_cast<std::size_t>(t.group)];
        (t.component == 0   ? g.value.x
         : t.component == 1 ? g.value.y
         : t.component == 2 ? g.value.z
                            : g.value.w) = value;
        // Only stored for now; the object gets it in Flush, once all channels of the group are in.
        g.dirty = true;
        return;
    }
    switch (t.property) {
        case AnimatedProperty::BlendShape:
            if (t.blendOwner) t.blend->SetBlendShapeWeight(t.blendIndex, value);
            break;
        case AnimatedProperty::MaterialFloat:
            if (t.renderer)
                if (auto material = t.renderer->Material()) material->SetFloat(t.materialId, value);
            break;
        default:  // Active
            // A blended on/off value switches at one half, and SetActive is called only when the
            // state really changes.
            if (t.object && t.object->ActiveSelf() != (value >= 0.5f)) t.object->SetActive(value >= 0.5f);
            break;
    }
}

void AnimatorBindings::Flush() {
    for (auto& g : _groups) {
        // Only groups with a changed channel are written. A transform or renderer that is gone is
        // skipped by the Ref checks below.
        if (!g.dirty) continue;
        g.dirty = false;
        const Vector3 v(g.value.x, g.value.y, g.value.z);
        switch (g.kind) {
            case AnimatedProperty::PositionX:
                if (g.transform) g.transform->SetLocalPosition(v);
                break;
            case AnimatedProperty::RotationX:
                if (g.transform) g.transform->SetLocalEulerAngles(v);
                break;
            case AnimatedProperty::ScaleX:
                if (g.transform) g.transform->SetLocalScale(v);
                break;
            default:
                if (g.renderer)
                    if (auto material = g.renderer->Material())
                        material->SetColor(g.materialId, Color(g.value.x, g.value.y, g.value.z, g.value.w));
                break;
        }
    }
}

void AnimatorBindings::Write() {
    // Flush must follow the whole loop, or a group could be written with some channels from the
    // frame before.
    for (std::size_t b = 0; b < _pose.size(); ++b) Apply(b, _pose[b]);
    Flush();
}

void AnimatorBindings::WriteRest() {
    // Goes through Apply so that the rest values are recorded as last written; the next Write then
    // sends every value that differs from them.
    for (std::size_t b = 0; b < _rest.size(); ++b) Apply(b, _rest[b]);
    Flush();
}

}  // namespace Engine
