#pragma once
// The objects and properties an animator's curves drive, and the pose being blended for them.
#include <string>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/blend_shape_target.h"
#include "engine/math/vector4.h"
#include "engine/objects/game_object.h"
#include "engine/objects/ref.h"
#include "engine/rendering/renderer.h"

namespace Engine {

class AnimatorBindings {
  public:
    // Finds each binding's target below `root` and takes its current value as the rest value;
    // a binding whose object or component is missing is left out, with one warning.
    void Bind(const AnimatorController& controller, Engine::Transform& root);

    // A pose is built from the rest values, layer by layer.
    void BeginPose();
    void BeginLayer();
    void Sample(const AnimationClip& clip, float time, float weight, bool additive);
    void EndLayer(float weight, bool additive);
    // Writes what changed since the last write.
    void Write();
    // Puts the rest values back.
    void WriteRest();

  private:
    // Position, rotation and scale are written as vectors and colours whole.
    struct Group {
        AnimatedProperty kind;
        Ref<Engine::Transform> transform;
        Ref<Renderer> renderer;
        int materialId = -1;
        Vector4 value;
        bool dirty = false;
    };
    struct Target {
        bool bound = false;
        AnimatedProperty property = AnimatedProperty::PositionX;
        Ref<GameObject> object;
        Ref<Component> blendOwner;
        IBlendShapeTarget* blend = nullptr;
        int blendIndex = -1;
        Ref<Renderer> renderer;
        int materialId = -1;
        int group = -1;
        int component = 0;
    };

    int GroupFor(AnimatedProperty kind, Engine::Transform* transform, Renderer* renderer, int materialId);
    void Apply(std::size_t binding, float value);
    void Flush();

    std::vector<Target> _targets;
    std::vector<Group> _groups;
    std::vector<float> _rest, _pose, _layerValue, _layerWeight, _written;
    std::vector<char> _layerTouched, _hasWritten;
};

}  // namespace Engine
