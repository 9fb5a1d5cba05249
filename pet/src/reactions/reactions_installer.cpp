/*
 * Binds the reactions view and its settings. The view is built in a child container, where the
 * face and body animators are told apart by id, and the outer container receives just the finished
 * view.
 */
#include "pet/reactions/reactions_installer.h"

#include "di/container.h"
#include "engine/exceptions.h"
#include "pet/reactions/reaction_type.h"
#include "pet/reactions/reactions_settings.h"
#include "pet/reactions/reactions_view.h"

namespace Game::Mooble::View::Reactions {

namespace {

// Reports a missing animator during installation, naming which one, instead of letting the view
// fail on it later.
std::shared_ptr<Engine::Animator> Required(const Engine::Ref<Engine::Animator>& animator,
                                           std::string_view which) {
    auto locked = animator.Lock();
    if (!locked)
        throw System::ArgumentException("The reactions installer has no " + std::string(which) + " animator");
    return locked;
}

}  // namespace

void ReactionsInstaller::InstallBindings(Di::Container& container) {
    auto child = container.CreateSubContainer();
    child->Bind<Engine::Animator>()
        .WithId(std::string(AnimatorType::Face))
        .FromInstance(Required(_face, "face"));
    child->Bind<Engine::Animator>()
        .WithId(std::string(AnimatorType::Body))
        .FromInstance(Required(_body, "body"));
    child->BindInterfacesAndSelfTo<ReactionsView>().AsSingle();
    // The lambda holds the child container and so keeps it alive with the binding. NonLazy creates
    // the view without waiting for a first request.
    container.Bind<ReactionsView, IReactionsView>()
        .FromMethod([child] { return child->Resolve<ReactionsView>(); })
        .AsSingle()
        .NonLazy();
}

void ReactionsSettingsInstaller::InstallBindings(Di::Container& container) {
    // The settings are loaded while the bindings are installed, so a bad file fails at this point.
    container.Bind<ReactionsSettings>().FromInstance(
        std::make_shared<ReactionsSettings>(ReactionsSettings::Load(_folder)));
}

}  // namespace Game::Mooble::View::Reactions
