#pragma once
// Owns the project context for the life of the process: composes it and, on request, tears it
// down and composes a new one in-process (a restart), then loads the first scene.
//
//     auto kernel = Di::ProjectKernel::Create([](Di::Context& project) {
//         project.AddInstaller<ServicesInstaller>();
//     }, "Boot");
//     kernel->Start();
//     ...
//     kernel->Restart();   // from any flow: runs at the start of the next frame
//
// The composed container binds the kernel itself (Di::ProjectKernel), so services reach it
// through injection. A restart is deferred to the next frame so that the flow asking for it
// unwinds first; the old context is disposed in its own order (its services' Dispose hooks run,
// their flows are cancelled) before the new one is composed, whose services read their stored
// state afresh. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "di/context.h"

namespace Di {

class ProjectKernel final : public std::enable_shared_from_this<ProjectKernel> {
    struct Passkey {};

  public:
    // Fills a new project context with its installers and bindings; called at every start.
    using Composition = std::function<void(Context& project)>;

    // `firstScene`: loaded (single mode, through the container's Di::SceneLoader when it binds
    // one) after each composition; none when empty.
    static std::shared_ptr<ProjectKernel> Create(Composition compose, std::string firstScene = {});
    ProjectKernel(Passkey, Composition compose, std::string firstScene);
    ~ProjectKernel();
    ProjectKernel(const ProjectKernel&) = delete;
    ProjectKernel& operator=(const ProjectKernel&) = delete;

    // Composes the project context. Throws System::InvalidOperationException when one is composed.
    void Start();
    // Asks for a restart at the start of the next frame; asking again before it runs changes
    // nothing. Throws System::InvalidOperationException before Start.
    void Restart();
    // Disposes the project context, if any; a pending restart is dropped.
    void Stop();

    bool IsRestartPending() const noexcept { return _restartPending; }
    // How many times a project context was composed.
    int Generation() const noexcept { return _generation; }
    // Null while stopped.
    Context* Project() const noexcept { return _project.get(); }

  private:
    void RestartNow();
    void LoadFirstScene();

    Composition _compose;
    std::string _firstScene;
    std::unique_ptr<Context> _project;
    bool _restartPending = false;
    int _generation = 0;
};

}  // namespace Di
