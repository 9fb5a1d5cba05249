#pragma once
// A player loop on a virtual clock with a scene registry, and a behaviour that writes its hooks
// into a journal.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/objects/objects.h"
#include "engine/player_loop.h"

namespace ObjectsTest {

using Journal = std::vector<std::string>;

class Recorder : public Engine::Cloneable<Recorder> {
  public:
    Recorder(Journal& journal, std::string label) : _journal(&journal), _label(std::move(label)) {}

    // Optional extra work after a hook is written down.
    std::function<void(Recorder&)> onAwake, onEnable, onUpdate, onLateUpdate, onDisable, onDestroy;

    const std::string& Label() const { return _label; }

  protected:
    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", nullptr); }
    void FixedUpdate() override { Note("FixedUpdate", nullptr); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }
    void OnTransformParentChanged() override { Note("ParentChanged", nullptr); }
    void OnTransformChildrenChanged() override { Note("ChildrenChanged", nullptr); }
    void OnRectTransformDimensionsChange() override { Note("RectChanged", nullptr); }

  private:
    void Note(const char* hook, const std::function<void(Recorder&)>& extra) {
        _journal->push_back(_label + "." + hook);
        if (extra) extra(*this);
    }

    Journal* _journal;
    std::string _label;
};

class LoopTest : public ::testing::Test {
  protected:
    // A frame of 1/50 s runs exactly one physics step at the default fixed step.
    static constexpr double kFrame = 0.02;

    void Frame(double seconds = kFrame) { loop.Step(seconds); }

    Engine::Ref<Engine::GameObject> Make(const std::string& name, Engine::Transform* parent = nullptr) {
        return parent ? Engine::GameObject::Create(name, *parent) : Engine::GameObject::Create(name);
    }

    Engine::Ref<Recorder> Record(Engine::Ref<Engine::GameObject> object, const std::string& label) {
        return object->AddComponent<Recorder>(journal, label);
    }

    // The entries written since the last call.
    Journal Take() {
        Journal taken = std::move(journal);
        journal.clear();
        return taken;
    }

    // The journal outlives the registry, whose teardown still calls hooks.
    Journal journal;
    std::shared_ptr<Engine::VirtualClock> clock = std::make_shared<Engine::VirtualClock>();
    Engine::PlayerLoop loop{clock};
    Engine::SceneRegistry registry{&loop};
};

}  // namespace ObjectsTest
