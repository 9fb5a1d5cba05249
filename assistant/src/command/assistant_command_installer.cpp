/*
 * Binds the scene objects DanceCommand asks for, each under one of its ids, and the command
 * factory as a single instance.
 */
#include "assistant/command/assistant_command_installer.h"

#include "assistant/command/assistant_command_factory.h"
#include "assistant/command/dance_command.h"
#include "di/container.h"

namespace Services::Assistant::Command {

void AssistantCommandInstaller::InstallBindings(Di::Container& container) {
    container.Bind<Engine::Template>().WithId(DanceCommand::DiscoBallId).FromValue(discoBall);
    // Shares its id with the template above; the bound type tells the two apart. The lights below
    // have one type and need different ids.
    container.Bind<Engine::Transform>()
        .WithId(DanceCommand::DiscoBallId)
        .FromInstance(discoBallAnchor.Lock());
    container.Bind<Engine::Light>()
        .WithId(DanceCommand::MainSceneLightId)
        .FromInstance(mainSceneLight.Lock());
    container.Bind<Engine::Light>()
        .WithId(DanceCommand::MainSceneAdditionalLightId)
        .FromInstance(mainSceneAdditionalLight.Lock());
    container.Bind<AssistantCommandFactory>().AsSingle().NonLazy();
}

}  // namespace Services::Assistant::Command
