/*
 * Puts navigator events, screen lifecycle steps and pool releases into one ordered log, so that a
 * test can compare a whole sequence at once. World binds a single Recorder in the project
 * container; each navigator gets a child container, through which its screens resolve that
 * Recorder when injected. The screens log a step and then run the base behaviour, or queue it
 * while `deferred` is set. Tests then finish queued steps one by one or all together, which lets
 * them overlap operations that would otherwise complete at once.
 */
#pragma once
// A world for navigation tests: a virtual loop with scenes, a project container, a root canvas
// under which navigators keep their screens, and screens that record their lifecycle.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "di/container.h"
#include "engine/objects/objects.h"
#include "engine/testing/virtual_loop.h"
#include "engine/ui/canvas.h"
#include "engine/ui/screen.h"
#include "ui/navigation/queue_navigator.h"
#include "ui/navigation/screen_template.h"
#include "ui/navigation/stack_navigator.h"

namespace NavigationTest {

using namespace Zorbin::Navigation;

// What the recording screens write to, bound by type in the project container.
struct Recorder {
    // Shared by events, steps and releases, so the order of entries is the order of calls across
    // all of them.
    std::vector<std::string> log;
    // While set, lifecycle steps that get a callback hold it until Drain.
    bool deferred = false;
    std::deque<Action> pending;

    // Completes held steps in the order they were called, including those they lead to.
    void Drain() {
        // The queue is tested again on each turn because a completed step may call the next one,
        // which lands here too while `deferred` stays set.
        while (!pending.empty()) {
            auto next = std::move(pending.front());
            // The entry leaves the queue before it runs, so a step that comes back into Drain or
            // CompleteNext cannot run itself twice.
            pending.pop_front();
            next();
        }
    }
    // Completes the oldest held step.
    void CompleteNext() {
        // Guards front() on an empty queue. A failed assertion returns from this function only;
        // the calling test goes on.
        ASSERT_FALSE(pending.empty()) << "no step is waiting";
        auto next = std::move(pending.front());
        pending.pop_front();
        next();
    }
};

// Each base and letter makes a separate RecordingScreen type, so code holding a plain screen
// pointer casts to this interface to read the label.
class IRecordingScreen {
  public:
    virtual ~IRecordingScreen() = default;
    virtual std::string Label() const = 0;
};

// Logs "<label>.<step>"; the label is the screen's letter unless a decorator bound one under
// "Recording/Label".
template <class TBase, char Letter>
class RecordingScreen : public TBase, public IRecordingScreen {
  public:
    // Has to run before any lifecycle step, as Step writes through `_recorder`. The label is
    // looked up at this moment from the container given, so a binding inherited from a screen
    // below counts as well; with none, 'A' becomes "A".
    void Inject(Di::Container& container) override {
        TBase::Inject(container);
        _recorder = container.Resolve<Recorder>();
        _label = container.ValueOr<std::string>("Recording/Label", std::string(1, Letter));
        ++injections;
    }
    std::string Label() const override { return _label; }
    // StackScreen with 'B' gives "StackB", which Template turns into the path "Screens/StackB".
    static std::string TemplateName() {
        return (std::is_same_v<TBase, QueueScreen> ? "Queue" : "Stack") + std::string(1, Letter);
    }

    void OnAppear(Action done) override {
        // The lambda names TBase::OnAppear explicitly. A virtual call would land in this override
        // again and log without end. The other three steps follow the same pattern.
        Step("OnAppear", std::move(done),
             [](RecordingScreen& s, Action d) { s.TBase::OnAppear(std::move(d)); });
    }
    void OnDisappear(Action done) override {
        Step("OnDisappear", std::move(done),
             [](RecordingScreen& s, Action d) { s.TBase::OnDisappear(std::move(d)); });
    }
    void OnBecameActive(Action done) override {
        Step("OnBecameActive", std::move(done),
             [](RecordingScreen& s, Action d) { s.TBase::OnBecameActive(std::move(d)); });
    }
    void OnBecameInactive(Action done) override {
        Step("OnBecameInactive", std::move(done),
             [](RecordingScreen& s, Action d) { s.TBase::OnBecameInactive(std::move(d)); });
    }

    // Stays at 1 when a pooled screen is reused, which tells reuse from a fresh injection.
    int injections = 0;
    std::string remembered;

  private:
    // The base step, called without virtual dispatch.
    using BaseStep = void (*)(RecordingScreen&, Action);
    // Logs at the time of the call, even if the base step is held, so the log shows when a step
    // was asked for and not when it finished. A step without a callback is not held, since no
    // later step waits for it.
    void Step(const char* name, Action done, BaseStep base) {
        _recorder->log.push_back(_label + "." + name);
        if (_recorder->deferred && done) {
            Engine::Ref<RecordingScreen> self(this);
            _recorder->pending.push_back([self, done = std::move(done), base] {
                // The queue holds a reference that does not keep the screen alive. If the screen
                // is destroyed meanwhile, the step is dropped and its callback does not run.
                if (auto alive = self.Lock()) base(*alive, done);
            });
            return;
        }
        base(*this, std::move(done));
    }

    std::shared_ptr<Recorder> _recorder;
    std::string _label;
};

using StackA = RecordingScreen<StackScreen, 'A'>;
using StackB = RecordingScreen<StackScreen, 'B'>;
using StackC = RecordingScreen<StackScreen, 'C'>;
using QueueA = RecordingScreen<QueueScreen, 'A'>;
using QueueB = RecordingScreen<QueueScreen, 'B'>;
using QueueC = RecordingScreen<QueueScreen, 'C'>;

// Logs "<label>.released" when a pooled screen is given back.
template <class TManager>
class RecordingInstancesManager final : public TManager {
  public:
    RecordingInstancesManager(std::shared_ptr<Recorder> recorder, std::shared_ptr<Di::Container> container,
                              std::vector<ScreenTemplate> templates, Engine::Ref<Engine::RectTransform> root)
        : TManager(std::move(container), std::move(templates), std::move(root)),
          _recorder(std::move(recorder)) {}

  protected:
    // The label is read before the base class handles the item. A missing or non-recording screen
    // gives a null cast and no entry, but is still released.
    void SetPullItemAsUnused(typename TManager::PoolItem& item) override {
        auto screen = item.Instance.Lock();
        if (auto* recording = dynamic_cast<IRecordingScreen*>(screen.get()))
            _recorder->log.push_back(recording->Label() + ".released");
        TManager::SetPullItemAsUnused(item);
    }

  private:
    std::shared_ptr<Recorder> _recorder;
};

class World : public ::testing::Test {
  public:
    World() {
        Engine::Screen::SetSize(1000, 1000);
        loop.RunFrame();
        auto canvasObject = Engine::GameObject::Create("Canvas");
        // The navigators' screens outlive single-mode scene loads, as the app's root canvas does.
        scenes.DontDestroyOnLoad(*canvasObject);
        canvasObject->AddComponent<Engine::RectTransform>();
        canvas = canvasObject->AddComponent<Engine::UI::Canvas>();
        // Bound before any navigator exists, so every screen injected through a child container
        // finds this same recorder.
        project->Bind<Recorder>().FromInstance(recorder);
    }
    ~World() override {
        // Runs while the loop and scenes still exist, as members are destroyed after this body.
        // The screen size is global and is reset so that the next test does not inherit it.
        project->Dispose();
        Engine::Screen::Reset();
    }

    // Tests find the root by this name under the canvas, so several navigators in one world need
    // different names.
    Engine::Ref<Engine::RectTransform> MakeRoot(const std::string& name) {
        auto object = Engine::GameObject::CreateRect(name, canvas->Transform());
        return object->GetComponent<Engine::RectTransform>();
    }

    // A navigator with its own container (a child of the project's) and its own root.
    std::shared_ptr<StackNavigator> MakeStack(std::vector<ScreenTemplate> templates,
                                              const std::string& name = "Stack") {
        // Manager and navigator share this container. Bindings made in it stay invisible to the
        // project's other navigators.
        auto own = project->CreateSubContainer();
        auto manager = std::make_shared<RecordingInstancesManager<StackScreensInstancesManager>>(
            recorder, own, std::move(templates), MakeRoot(name));
        return std::make_shared<StackNavigator>(own, manager);
    }
    std::shared_ptr<QueueNavigator> MakeQueue(std::vector<ScreenTemplate> templates,
                                              const std::string& name = "Queue") {
        auto own = project->CreateSubContainer();
        auto manager = std::make_shared<RecordingInstancesManager<QueueScreensInstancesManager>>(
            recorder, own, std::move(templates), MakeRoot(name));
        return std::make_shared<QueueNavigator>(own, manager);
    }

    // Logs "event:<label>" or "event:none" for each active-screen event.
    template <class TNavigator>
    void RecordEvents(TNavigator& navigator) {
        using T = typename TNavigator::ScreenBase;
        // The listener holds its own shared pointer to the recorder and does not depend on the
        // fixture. An event without a screen, as when the last one is popped, gives "event:none".
        navigator.EventsProvider().AddOnActiveScreenChangeListener(
            [recorder = recorder](NavigationEvent<T> event) {
                auto screen = event.screen.Lock();
                auto* recording = dynamic_cast<IRecordingScreen*>(screen.get());
                recorder->log.push_back("event:" + (recording ? recording->Label() : std::string("none")));
            });
    }

    // The id must match the one RecordingScreen::Inject asks for; otherwise the screen falls back
    // to its letter. The label is copied on each run, so one decorator can serve several pushes.
    static ContextDecorator BindLabel(std::string label) {
        return [label = std::move(label)](Di::Container& container) {
            container.Bind<std::string>().WithId("Recording/Label").FromValue(label);
        };
    }

    Engine::Testing::VirtualLoop loop;
    // Declared after `loop`, whose address it takes, so it is built later and destroyed earlier.
    Engine::SceneRegistry scenes{&loop.Loop()};
    std::shared_ptr<Di::Container> project = Di::Container::Create();
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    Engine::Ref<Engine::UI::Canvas> canvas;
};

// Uses the type's own TemplateName where it has one and the short type name otherwise.
// Template<StackB>(true) gives a poolable template at "Screens/StackB".
template <class TScreen>
ScreenTemplate Template(bool isPoolable = false) {
    std::string name;
    if constexpr (requires { TScreen::TemplateName(); })
        name = TScreen::TemplateName();
    else
        name = Engine::ShortTypeName(typeid(TScreen));
    return MakeScreenTemplate<TScreen>("Screens/" + name, {}, isPoolable);
}

}  // namespace NavigationTest
