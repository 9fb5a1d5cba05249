#pragma once
#include <vector>

#include "engine/math/vector3.h"

namespace Game::Squishing {

class IVerticesPinner {
  public:
    virtual ~IVerticesPinner() = default;
    // `groupId` -1 asks for a new id; returns the group's id.
    virtual int PinGroup(const std::vector<int>& vertices, Engine::Vector3 offset, int groupId) = 0;
    virtual void UpdateGroupOffset(int groupId, Engine::Vector3 offset) = 0;
    virtual void UnpinGroup(int groupId) = 0;
};

}  // namespace Game::Squishing
