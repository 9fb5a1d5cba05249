/*
 * Gives each squish a group id from the pinner, remembers its vertices and last offset, and raises
 * events when it starts, moves and ends.
 */
#include "pet/squish/squishing_controller.h"

#include <string>

#include "engine/exceptions.h"

namespace Game::Squishing {

namespace {
// A template so that const and non-const maps share the lookup; an unknown id throws instead of
// adding an entry.
template <class Map>
auto& At(Map& map, int groupId) {
    auto found = map.find(groupId);
    if (found == map.end())
        throw System::KeyNotFoundException("No squishing group " + std::to_string(groupId));
    return found->second;
}
}  // namespace

SquishingController::SquishingController(std::shared_ptr<IVerticesPinner> verticesPinner)
    : _verticesPinner(std::move(verticesPinner)) {}

int SquishingController::PinGroup(const std::vector<int>& vertices, Engine::Vector3 offset) {
    const int id = _verticesPinner->PinGroup(vertices, offset, -1);
    // Both maps are filled before the event, because a start listener may ask for GetVerticesGroup
    // at once.
    _offsetsMap[id] = offset;
    _verticesGroups[id] = vertices;
    _onSquishingStart.Invoke({id, offset, Engine::Vector3::Zero()});
    return id;
}

void SquishingController::UpdateGroupOffset(int groupId, Engine::Vector3 offset) {
    auto& last = At(_offsetsMap, groupId);
    _verticesPinner->UpdateGroupOffset(groupId, offset);
    // Listeners get the change as well as the new offset: going from (0, 0, 1) to (0, 0, 3)
    // reports a delta of (0, 0, 2).
    const Engine::Vector3 previous = last;
    last = offset;
    _onSquishing.Invoke({groupId, offset, offset - previous});
}

void SquishingController::UnpinGroup(int groupId) {
    const Engine::Vector3 offset = At(_offsetsMap, groupId);
    _verticesPinner->UnpinGroup(groupId);
    // The maps keep the group: a later group under the same id overwrites it.
    _onSquishingEnd.Invoke({groupId, offset, Engine::Vector3::Zero()});
}

const std::vector<int>& SquishingController::GetVerticesGroup(int groupId) const {
    return At(_verticesGroups, groupId);
}

}  // namespace Game::Squishing
