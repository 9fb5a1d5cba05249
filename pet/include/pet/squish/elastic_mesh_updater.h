#pragma once
// The spring model of a soft body: each step one ElasticMeshJob over every vertex, in parallel
// batches of 64.
//
// The explicit spring step is stable up to a stiffness per step (spring force × step²) of the
// tuned settings, 3000 at 0.02 s; past it the body would gain energy every step and blow up. A
// physics step longer than that runs as several equal sub-steps, all but the last completed at
// once, so that the body moves the same in real time.
#include <cmath>
#include <memory>
#include <utility>

#include "engine/jobs/parallel_for.h"

#include "pet/squish/elastic_mesh_job.h"
#include "pet/squish/i_mesh_updater.h"

namespace Game::Squishing {

class ElasticMeshUpdater : public IMeshUpdater {
  public:
    static constexpr int kBatchSize = 64;

    float springForce;
    float dampingRate;  // velocity factor per step
    float elasticity;   // pull towards the rest position

    ElasticMeshUpdater(float springForce, float dampingRate, float elasticity)
        : springForce(springForce), dampingRate(dampingRate), elasticity(elasticity) {}

    Engine::Jobs::JobHandle GetUpdateJobHandle(std::shared_ptr<UpdatableMeshData> meshData) override;
    // The step's length is the physics step, read now.
    ElasticMeshJob CreateElasticMeshJob(const UpdatableMeshData& meshData) const;

    // How a step of `deltaTime` is cut to stay within the stable stiffness: the number of
    // sub-steps and the length of each (shorter than the step's share only past 64 sub-steps).
    std::pair<int, float> SubSteps(float deltaTime) const;

  protected:
    // Runs `job` as its sub-steps (`stepLength(job)` is its step length): the earlier ones
    // complete here, each result becoming the next one's input; the last is returned running.
    template <class Job, class StepLength>
    Engine::Jobs::JobHandle ScheduleSteps(Job job, StepLength stepLength,
                                          const UpdatableMeshData& meshData) const {
        float& length = stepLength(job);
        const auto [steps, subStep] = SubSteps(length);
        length = subStep;
        const int vertices = meshData.originalVertices.Length();
        for (int k = 1; k < steps; ++k) {
            Engine::Jobs::Schedule(job, vertices, kBatchSize).Complete();
            meshData.displacedVerticesCache.CopyFrom(meshData.displacedVertices);
        }
        return Engine::Jobs::Schedule(std::move(job), vertices, kBatchSize);
    }
};

}  // namespace Game::Squishing
