#pragma once
// Pins and releases vertex groups for touch handling and tells listeners when a group starts,
// moves and ends.
#include <map>
#include <memory>
#include <vector>

#include "di/injection.h"
#include "foundation/utils/events.h"
#include "pet/squish/i_vertices_pinner.h"
#include "pet/squish/squishing_event.h"

namespace Game::Squishing {

class SquishingController final {
  public:
    using Inject = Di::Args<IVerticesPinner>;
    explicit SquishingController(std::shared_ptr<IVerticesPinner> verticesPinner);

    Utils::Events::Event<SquishingEvent>& OnSquishingStart() { return _onSquishingStart; }
    Utils::Events::Event<SquishingEvent>& OnSquishing() { return _onSquishing; }
    Utils::Events::Event<SquishingEvent>& OnSquishingEnd() { return _onSquishingEnd; }

    int PinGroup(const std::vector<int>& vertices, Engine::Vector3 offset);
    // The three below throw System::KeyNotFoundException for a group never pinned.
    void UpdateGroupOffset(int groupId, Engine::Vector3 offset);
    // Ends with the offset the group was last given.
    void UnpinGroup(int groupId);
    const std::vector<int>& GetVerticesGroup(int groupId) const;

  private:
    std::shared_ptr<IVerticesPinner> _verticesPinner;
    Utils::Events::InvokableEvent<SquishingEvent> _onSquishingStart, _onSquishing, _onSquishingEnd;
    std::map<int, Engine::Vector3> _offsetsMap;
    std::map<int, std::vector<int>> _verticesGroups;
};

}  // namespace Game::Squishing
