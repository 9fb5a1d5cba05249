#pragma once
// One simulation step of a soft body as one scheduled job over its buffers.
#include <memory>

#include "engine/jobs/job_handle.h"
#include "pet/squish/updatable_mesh_data.h"

namespace Game::Squishing {

class IMeshUpdater {
  public:
    virtual ~IMeshUpdater() = default;
    // Called on the main thread once the previous step's job has completed.
    virtual Engine::Jobs::JobHandle GetUpdateJobHandle(std::shared_ptr<UpdatableMeshData> meshData) = 0;
};

}  // namespace Game::Squishing
