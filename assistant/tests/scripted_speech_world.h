#pragma once
// What the bridge tests share: a virtual loop with scenes, a cache folder and a scripted speech
// plugin installed over it, and the log.
#include <memory>

#include "engine/log.h"
#include "engine/objects/scene_registry.h"
#include "engine/testing/temp_dir.h"
#include "engine/testing/virtual_loop.h"
#include "speech/testing/scripted_speech_plugin.h"

namespace Services::TextSpeech {

struct ScriptedSpeechWorld {
    Engine::Testing::VirtualLoop loop;
    Engine::SceneRegistry registry{&loop.Loop()};
    StorageTesting::TempDir cache;
    std::shared_ptr<Speech::Testing::ScriptedSpeechPlugin> plugin =
        std::make_shared<Speech::Testing::ScriptedSpeechPlugin>();
    Speech::SpeechPluginBridge::Scope installed{plugin, cache.Path()};
    Engine::LogCapture log;
};

}  // namespace Services::TextSpeech
