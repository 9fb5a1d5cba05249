/*
 * Loads scenes so that a loaded scene gets its own container under a parent chosen by the caller.
 * LoadSceneAsync hands the engine four steps: prepare finds or creates the SceneContext, built
 * installs the bindings into a new Context, inject offers the container to components, and loaded
 * initializes the context. The steps share one SceneLoad record, and each relies on what the
 * earlier ones stored there. A loader refers to its own container weakly and throws once that
 * container is gone or disposed.
 */
#include "di/scene_loader.h"

#include "engine/objects/game_object.h"
#include "engine/scenes/scene_manager.h"

namespace Di {

namespace {
constexpr const char* kContextObjectName = "SceneContext";
}

Engine::ComponentHook InjectFrom(std::shared_ptr<Container> container) {
    if (!container) throw System::ArgumentNullException("InjectFrom: the container is null");
    // The hook shares ownership of the container, which therefore lives at least as long as the
    // hook; components that are not IInjectable are passed over.
    return [container = std::move(container)](Engine::Component& component) {
        if (auto* injectable = dynamic_cast<IInjectable*>(&component)) injectable->Inject(*container);
    };
}

SceneContext& SceneContext::Of(Engine::Scene& scene) {
    if (SceneContext* found = Find(scene)) return *found;
    auto object = Engine::GameObject::Create(kContextObjectName);
    // A new object may start out in a different scene, so it is moved before the component is
    // added.
    if (&object->Scene() != &scene) scene.Registry().MoveGameObjectToScene(*object, scene);
    return *object->AddComponent<SceneContext>();
}

SceneContext* SceneContext::Find(const Engine::Scene& scene) {
    // Only root objects are searched, so a SceneContext on a child object is not found.
    for (auto& root : scene.GetRootGameObjects())
        if (auto context = root->GetComponent<SceneContext>()) return context.Get();
    return nullptr;
}

SceneContext& SceneContext::AddInstaller(std::shared_ptr<Installer> installer) {
    if (!installer) throw System::ArgumentNullException("SceneContext: null installer");
    _installers.push_back(std::move(installer));
    return *this;
}

std::shared_ptr<Container> SceneContext::ContainerPtr() const {
    // Null both before the context is built and after it is disposed, so callers do not receive a
    // dead container.
    return _context && !_context->Container().IsDisposed() ? _context->ContainerPtr() : nullptr;
}

void SceneContext::OnDestroy() {
    if (_context) _context->Dispose();
}

SceneLoader::SceneLoader(std::shared_ptr<Container> container) : _container(container) {
    if (!container) throw System::ArgumentNullException("SceneLoader: the container is null");
}

std::shared_ptr<Container> SceneLoader::Own() const {
    auto container = _container.lock();
    if (!container || container->IsDisposed())
        throw DiException("The scene loader's container has been disposed");
    return container;
}

std::shared_ptr<Container> SceneLoader::ParentFor(LoadSceneRelationship containerMode) const {
    auto own = Own();
    // With containers project > A > B and a loader that belongs to B, Child gives B, Sibling gives
    // A and None gives project.
    switch (containerMode) {
        case LoadSceneRelationship::Child:
            return own;
        case LoadSceneRelationship::Sibling:
            if (!own->Parent())
                throw DiException("A scene cannot be loaded as a sibling of the project container");
            return own->Parent()->shared_from_this();
        case LoadSceneRelationship::None:
            break;
    }
    Container* root = own.get();
    while (root->Parent()) root = root->Parent();
    return root->shared_from_this();
}

namespace {

// What the steps of one load share; they run within one call of the engine's load.
struct SceneLoad {
    std::string name;
    std::shared_ptr<Container> parent;
    SceneBindings extraBindings;
    SceneBindings extraBindingsLate;
    Engine::Ref<SceneContext> holder;
};

}  // namespace

Async::Task<> SceneLoader::LoadSceneAsync(std::string sceneName, Engine::LoadSceneMode loadMode,
                                          SceneBindings extraBindings, LoadSceneRelationship containerMode,
                                          SceneBindings extraBindingsLate) {
    // The parent is chosen before the engine is asked to load, so a disposed container or an
    // impossible sibling fails without touching any scene.
    auto load = std::make_shared<SceneLoad>(SceneLoad{
        sceneName, ParentFor(containerMode), std::move(extraBindings), std::move(extraBindingsLate), {}});

    Engine::SceneLoadSteps steps;
    // First, so that its container goes before any other object of the scene.
    steps.prepare = [load](Engine::Scene& scene) { load->holder = &SceneContext::Of(scene); };
    steps.built = [load](Engine::Scene&) {
        SceneContext& holder = *load->holder;
        holder._context = std::make_unique<Context>(load->name, load->parent);
        Context& context = *holder._context;
        context.AddBindings([](Container& container) { container.Bind<SceneLoader>().AsSingle(); });
        context.AddBindings(load->extraBindings);
        // Installers are read at this point; one added to the SceneContext later does not reach
        // this container.
        for (auto& installer : holder._installers) context.AddInstaller(installer);
        context.AddLateBindings(load->extraBindingsLate);
        try {
            context.Install();
        } catch (...) {
            // Disposing here makes ContainerPtr return null for a scene whose bindings failed
            // halfway.
            context.Dispose();
            throw;
        }
    };
    steps.inject = [load](Engine::Component& component) {
        if (auto* injectable = dynamic_cast<IInjectable*>(&component))
            injectable->Inject(load->holder->_context->Container());
    };
    steps.loaded = [load](Engine::Scene&) { load->holder->_context->Initialize(); };
    co_await Engine::SceneManager::LoadSceneAsync(std::move(sceneName), loadMode, std::move(steps));
}

}  // namespace Di
