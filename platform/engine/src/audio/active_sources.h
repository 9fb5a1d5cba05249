#pragma once
// The enabled audio sources, in the order they were enabled, for the engine to mix. A source that
// leaves while the engine walks the list (a clip reader may destroy objects) leaves a hole that is
// closed after the walk.
#include <vector>

namespace Engine {
class AudioSource;
}

namespace Engine::Audio {

class ActiveSources {
  public:
    static void Add(AudioSource* source);
    static void Remove(AudioSource* source);
    // Calls `visit` for each source still enabled when its turn comes.
    template <class F>
    static void ForEach(F&& visit) {
        auto& list = List();
        ++Walking();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i]) visit(*list[i]);
        if (--Walking() == 0) Compact();
    }

  private:
    static std::vector<AudioSource*>& List();
    static int& Walking();
    static void Compact();
};

}  // namespace Engine::Audio
