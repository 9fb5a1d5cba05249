#include "pet/squish/vertices_pinner.h"

namespace Game::Squishing {

VerticesPinner::VerticesPinner(std::shared_ptr<SquishableMeshUpdater> updater)
    : _updater(std::move(updater)) {}

int VerticesPinner::PinGroup(const std::vector<int>& vertices, Engine::Vector3 offset, int groupId) {
    int id = groupId;
    if (id == -1) {
        id = _groupIdIterator % kGroupIdCount;
        _groupIdIterator = id + 1;
    }
    // A group pinned again under its id gives back the holds of its old vertices first.
    if (auto old = _pinnedGroups.find(id); old != _pinnedGroups.end()) _updater->UnpinVertices(old->second);
    _pinnedGroups[id] = vertices;
    _updater->PinVertices(vertices, offset);
    return id;
}

void VerticesPinner::UpdateGroupOffset(int groupId, Engine::Vector3 offset) {
    auto group = _pinnedGroups.find(groupId);
    if (group == _pinnedGroups.end()) return;
    // A new offset, not another hold: the group must still be freed by one release.
    _updater->SetPinnedOffset(group->second, offset);
}

void VerticesPinner::UnpinGroup(int groupId) {
    auto group = _pinnedGroups.find(groupId);
    if (group == _pinnedGroups.end()) return;
    _updater->UnpinVertices(group->second);
    _pinnedGroups.erase(group);
}

}  // namespace Game::Squishing
