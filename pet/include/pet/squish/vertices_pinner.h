#pragma once
// Pinned vertex groups of one body's updater. New ids run 0 to 1023 and then start over; ids the
// pinner does not hold are ignored.
#include <map>
#include <memory>
#include <vector>

#include "di/injection.h"
#include "pet/squish/i_vertices_pinner.h"
#include "pet/squish/squishable_mesh_updater.h"

namespace Game::Squishing {

class VerticesPinner final : public IVerticesPinner {
  public:
    static constexpr int kGroupIdCount = 1024;

    using Interfaces = Di::Interfaces<IVerticesPinner>;
    explicit VerticesPinner(std::shared_ptr<SquishableMeshUpdater> updater);

    int PinGroup(const std::vector<int>& vertices, Engine::Vector3 offset, int groupId) override;
    void UpdateGroupOffset(int groupId, Engine::Vector3 offset) override;
    void UnpinGroup(int groupId) override;

  private:
    std::shared_ptr<SquishableMeshUpdater> _updater;
    std::map<int, std::vector<int>> _pinnedGroups;
    int _groupIdIterator = 0;
};

}  // namespace Game::Squishing
