/*
 * Points a target provider at the group being squished. The first group to start claims the
 * target, its moves refresh the position, and its end switches the provider off. Other groups are
 * ignored while the claim stands; one that is still held takes over with its next move.
 */
#include "pet/squish/squishing_user_target_manager.h"

namespace Game::Squishing {

SquishingUserTargetManager::SquishingUserTargetManager(
    std::shared_ptr<Di::Container> diContainer, std::shared_ptr<SquishingController> squishingController,
    std::shared_ptr<UserTargetManager> userTargetManager, std::shared_ptr<BubbleGumInstance> bubbleGum)
    : _diContainer(std::move(diContainer)),
      _squishingController(std::move(squishingController)),
      _userTargetManager(std::move(userTargetManager)),
      _bubbleGum(std::move(bubbleGum)) {}

void SquishingUserTargetManager::Initialize() {
    _updateableMesh = _bubbleGum->Mesh();
    _targetProvider = _diContainer->Instantiate<PositionTargetProvider>();
    // Inactive before it is added, since no group has supplied a position yet.
    _targetProvider->SetActive(false);
    _userTargetManager->AddProvider(_targetProvider);
    _squishingController->OnSquishingStart().AddListener(
        {this, &SquishingUserTargetManager::HandleSquishingStart});
    _squishingController->OnSquishing().AddListener({this, &SquishingUserTargetManager::HandleSquishing});
    _squishingController->OnSquishingEnd().AddListener(
        {this, &SquishingUserTargetManager::HandleSquishingEnd});
}

void SquishingUserTargetManager::Dispose() {
    // Undoes Initialize step by step; the listeners carry a raw pointer to this object and must
    // not outlive it.
    _userTargetManager->RemoveProvider(_targetProvider);
    _squishingController->OnSquishingStart().RemoveListener(
        {this, &SquishingUserTargetManager::HandleSquishingStart});
    _squishingController->OnSquishing().RemoveListener({this, &SquishingUserTargetManager::HandleSquishing});
    _squishingController->OnSquishingEnd().RemoveListener(
        {this, &SquishingUserTargetManager::HandleSquishingEnd});
}

// The group's first vertex stands for the whole group, so the group must not be empty. Its
// position is in the mesh's own space and is turned into a world position here.
Engine::Vector3 SquishingUserTargetManager::GetTargetFromVerticesGroup(int groupId) const {
    const int vertex = _squishingController->GetVerticesGroup(groupId).front();
    const auto& mesh = *_updateableMesh.Lock();
    return mesh.Transform().TransformPoint(mesh.CurrentVertices().AsSpan()[static_cast<std::size_t>(vertex)]);
}

void SquishingUserTargetManager::HandleSquishingStart(SquishingEvent e) {
    if (_isTargetGroupSet) return;
    _targetGroupId = e.verticesGroupId;
    _isTargetGroupSet = true;
    _targetProvider->SetActive(true);
    _targetProvider->SetTargetPos(GetTargetFromVerticesGroup(e.verticesGroupId), false);
}

void SquishingUserTargetManager::HandleSquishing(SquishingEvent e) {
    // Covers a group whose start was ignored: with 1 and 2 held and 1 claimed, the end of 1 frees
    // the target and the next move of 2 claims it.
    if (!_isTargetGroupSet) {
        _targetGroupId = e.verticesGroupId;
        _isTargetGroupSet = true;
        _targetProvider->SetActive(true);
    }
    if (e.verticesGroupId == _targetGroupId)
        _targetProvider->SetTargetPos(GetTargetFromVerticesGroup(e.verticesGroupId), false);
}

void SquishingUserTargetManager::HandleSquishingEnd(SquishingEvent e) {
    // The end of a group that does not own the target leaves the provider on.
    if (e.verticesGroupId != _targetGroupId) return;
    _isTargetGroupSet = false;
    _targetProvider->SetActive(false);
}

}  // namespace Game::Squishing
