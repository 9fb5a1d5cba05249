/*
 * Keeps the shared list of sources and the count of walks under way, both in function-local
 * statics that are ready on first use.
 */
#include "audio/active_sources.h"

#include <algorithm>

namespace Engine::Audio {

std::vector<AudioSource*>& ActiveSources::List() {
    static std::vector<AudioSource*> list;
    return list;
}

int& ActiveSources::Walking() {
    static int walking = 0;
    return walking;
}

void ActiveSources::Add(AudioSource* source) {
    auto& list = List();
    if (std::find(list.begin(), list.end(), source) == list.end()) list.push_back(source);
}

void ActiveSources::Remove(AudioSource* source) {
    auto& list = List();
    auto it = std::find(list.begin(), list.end(), source);
    if (it == list.end()) return;
    // Erasing during a walk would shift the later entries down, and the index loop in ForEach
    // would pass over one.
    if (Walking() > 0)
        *it = nullptr;
    else
        list.erase(it);
}

void ActiveSources::Compact() {
    auto& list = List();
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

}  // namespace Engine::Audio
