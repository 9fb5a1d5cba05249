#pragma once
// A context is a container with its installers and its tick manager: the project context (no
// parent, lives for the process) or a scene context (a sub-container of the container that loads
// the scene, lives as long as the scene).
//
//     Di::Context project("Project");
//     project.AddInstaller<ServicesInstaller>().AddInstaller(configsInstaller);
//     project.Compose();        // bindings, then Initialize() within this frame
//     ...
//     project.Dispose();        // teardown; a new Context can then be composed (a restart)
//
// A scene is a named builder that fills a context for its scene:
//
//     Di::Context scene("Main", parentContainer);
//     scene.AddBindings(extraBindings)            // run before the installers
//          .AddInstaller<PetViewInstaller>(view)
//          .AddLateBindings(lateExtraBindings);   // run after them
//     scene.Compose();
//
// Compose binds the context's own Di::TickManager (on Engine::PlayerLoop::Current()), gives a
// scene a signal bus chained to its parent's, runs the extra bindings, the installers in the
// order they were added and the late bindings, and then initialises the container.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "di/container.h"
#include "di/installer.h"
#include "di/tick_manager.h"

namespace Di {

class Context final {
  public:
    explicit Context(std::string name, std::shared_ptr<Di::Container> parent = nullptr);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    template <class TInstaller, class... A>
    Context& AddInstaller(A&&... args) {
        static_assert(std::is_base_of_v<Installer, TInstaller>,
                      "AddInstaller<T>: T must derive from Di::Installer");
        return AddInstaller(std::make_shared<TInstaller>(std::forward<A>(args)...));
    }
    Context& AddInstaller(std::shared_ptr<Installer> installer);
    Context& AddBindings(std::function<void(Di::Container&)> bindings);
    Context& AddLateBindings(std::function<void(Di::Container&)> bindings);

    // Install() then Initialize().
    void Compose();
    // The halves of Compose, for a scene whose objects are injected between them: Install binds
    // (tick manager, signal bus, extra bindings, installers, late bindings), Initialize initialises
    // the container.
    void Install();
    void Initialize();
    // Disposes the container (sub-containers first) and leaves the loop. Also done by the
    // destructor.
    void Dispose();

    const std::string& Name() const noexcept { return _name; }
    bool IsComposed() const noexcept { return _composed; }
    Di::Container& Container() const { return *_container; }
    const std::shared_ptr<Di::Container>& ContainerPtr() const noexcept { return _container; }
    // Null before Compose.
    const std::shared_ptr<Di::TickManager>& TickManager() const noexcept { return _tickManager; }

  private:
    std::string _name;
    std::shared_ptr<Di::Container> _container;
    std::shared_ptr<Di::TickManager> _tickManager;
    std::vector<std::function<void(Di::Container&)>> _bindings;
    std::vector<std::shared_ptr<Installer>> _installers;
    std::vector<std::function<void(Di::Container&)>> _lateBindings;
    bool _composed = false;
};

}  // namespace Di
