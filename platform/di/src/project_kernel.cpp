/*
 * Keeps one project-wide context and rebuilds it on request. Start composes a new context and
 * begins loading the first scene, Stop tears it down, and Restart posts a teardown followed by a
 * Start to the main thread. A set _project means a context exists, and _restartPending decides
 * whether a posted restart still applies when it arrives.
 */
#include "di/project_kernel.h"

#include <utility>

#include "async/main_thread.h"
#include "di/scene_loader.h"
#include "engine/exceptions.h"

namespace Di {

std::shared_ptr<ProjectKernel> ProjectKernel::Create(Composition compose, std::string firstScene) {
    if (!compose) throw System::ArgumentNullException("ProjectKernel needs a composition");
    return std::make_shared<ProjectKernel>(Passkey{}, std::move(compose), std::move(firstScene));
}

ProjectKernel::ProjectKernel(Passkey, Composition compose, std::string firstScene)
    : _compose(std::move(compose)), _firstScene(std::move(firstScene)) {}

ProjectKernel::~ProjectKernel() {
    Stop();
}

void ProjectKernel::Start() {
    if (_project) throw System::InvalidOperationException("The project context is already composed");
    auto project = std::make_unique<Context>("Project");
    // Not owning: the kernel outlives every context it composes.
    std::shared_ptr<ProjectKernel> self(std::shared_ptr<ProjectKernel>(), this);
    project->AddBindings([self](Container& container) { container.BindInstance(self); });
    // A throw here leaves _project empty, so Start can be called again.
    _compose(*project);
    // Stored before Compose, so a failure in there still counts as started until Stop or a restart
    // clears it.
    _project = std::move(project);
    ++_generation;
    _project->Compose();
    LoadFirstScene();
}

namespace {
// A failed load is reported, unless the project it was for was torn down meanwhile.
Async::Task<> LoadScene(std::shared_ptr<SceneLoader> loader, std::string scene,
                        std::weak_ptr<Container> project) {
    auto load = loader->LoadSceneAsync(std::move(scene));
    co_await load.Settled();
    // Locked only after the wait, so a running load does not keep the project's container alive.
    auto alive = project.lock();
    try {
        load.GetResult();
    } catch (...) {
        if (alive && !alive->IsDisposed()) throw;
    }
}
}  // namespace

void ProjectKernel::LoadFirstScene() {
    if (_firstScene.empty()) return;
    auto container = _project->ContainerPtr();
    auto loader = container->TryResolve<SceneLoader>();
    if (!loader) loader = std::make_shared<SceneLoader>(container);
    LoadScene(std::move(loader), _firstScene, container).Forget();
}

void ProjectKernel::Restart() {
    if (!_project) throw System::InvalidOperationException("Restart: the project context is not composed");
    // Several requests made before the posted call runs collapse into one restart.
    if (_restartPending) return;
    _restartPending = true;
    Async::MainThread::Post([weak = weak_from_this()] {
        if (auto kernel = weak.lock()) kernel->RestartNow();
    });
}

void ProjectKernel::RestartNow() {
    // Stop clears the flag, which turns a restart that is already posted into a no-op.
    if (!_restartPending) return;
    _restartPending = false;
    if (_project) {
        _project->Dispose();
        _project.reset();
    }
    Start();
}

void ProjectKernel::Stop() {
    _restartPending = false;
    if (!_project) return;
    // Moved out first, so a Stop called again from within Dispose finds no project and returns.
    auto project = std::move(_project);
    project->Dispose();
}

}  // namespace Di
