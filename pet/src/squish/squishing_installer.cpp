/*
 * Creates the updater that squishes the body, adds it to the body's mesh, binds the pinner and
 * controller that drive it, and takes it off again on destroy.
 */
#include "pet/squish/squishing_installer.h"

#include "di/container.h"
#include "pet/squish/squishing_controller.h"
#include "pet/squish/vertices_pinner.h"

namespace Game::Squishing {

void SquishingInstaller::InstallBindings(Di::Container& container) {
    _body = _bubbleGum.Lock()->updateableMesh;
    auto& body = *_body.Lock();
    // The updater sizes its lock buffer from VerticesCount, which is known only after the mesh is
    // set up.
    if (!body.Mesh()) body.PreInitialize();
    updater = std::make_shared<SquishableMeshUpdater>(
        body.VerticesCount(), maxBackwardOffset, lockingElasticity, springForce, dampingRate, elasticity);
    body.AddMeshUpdater(updater);
    // The updater reaches the pinner alone.
    container.BindInterfacesAndSelfTo<VerticesPinner>()
        .FromMethod([updater = updater] { return std::make_shared<VerticesPinner>(updater); })
        .AsSingle()
        .NonLazy();
    container.Bind<SquishingController>().AsSingle().NonLazy();
}

void SquishingInstaller::OnDestroy() {
    if (!updater) return;
    updater->Dispose();
    // The body may have been destroyed first, hence the check.
    if (auto body = _body.Lock()) body->RemoveMeshUpdater(updater);
}

}  // namespace Game::Squishing
