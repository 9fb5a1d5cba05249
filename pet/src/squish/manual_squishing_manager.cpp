/*
 * Lets pointers grab and release parts of the soft body. A press that hits the body records the
 * hit point in the mesh's local space, starts the mesh update and pins a group of vertices; the
 * release unpins it. Both maps are keyed by pointer id, so several pointers can hold groups at
 * once. Initialize has to come first, as it attaches the listeners and fetches the mesh that the
 * handlers use.
 */
#include "pet/squish/manual_squishing_manager.h"

namespace Game::Squishing {

using Services::Input::InputPointer;

ManualSquishingManager::ManualSquishingManager(std::shared_ptr<Services::Input::IInputService> inputService,
                                               std::shared_ptr<BubbleGumInstance> instance,
                                               std::shared_ptr<SquishingController> squishingController,
                                               std::shared_ptr<ManualSquishingRaycaster> raycaster,
                                               std::shared_ptr<Engine::Camera> gameplayCamera,
                                               std::shared_ptr<Engine::UI::EventSystem> eventSystem)
    : _inputService(std::move(inputService)),
      _instance(std::move(instance)),
      _squishingController(std::move(squishingController)),
      _raycaster(std::move(raycaster)),
      _gameplayCamera(std::move(gameplayCamera)),
      _eventSystem(std::move(eventSystem)) {}

void ManualSquishingManager::Initialize() {
    _inputService->AddPointerDownListener({this, &ManualSquishingManager::HandlePointerDown});
    _inputService->AddPointerUpListener({this, &ManualSquishingManager::HandlePointerUp});
    _updateableMesh = _instance->updateableMesh;
}

// Listeners go first so that no new group is pinned, then the groups still held are let go. The
// object and method pairs match those given in Initialize.
void ManualSquishingManager::Dispose() {
    _inputService->RemovePointerDownListener({this, &ManualSquishingManager::HandlePointerDown});
    _inputService->RemovePointerUpListener({this, &ManualSquishingManager::HandlePointerUp});
    for (const auto& [pointer, group] : _pointerToGroupMap) _squishingController->UnpinGroup(group);
}

Engine::Transform& ManualSquishingManager::MeshTransform() const {
    return _updateableMesh.Lock()->Transform();
}

Engine::Ray ManualSquishingManager::GetScreenPosRay(Engine::Vector2 screenPos) const {
    return _gameplayCamera->ScreenPointToRay({screenPos.x, screenPos.y, 0});
}

// The result is in the mesh's local space, relative to where the pointer first hit. The pointer
// must already have an entry, because at throws otherwise.
Engine::Vector3 ManualSquishingManager::GetPointerOffset(int pointerId, Engine::Vector3 planePoint) const {
    return MeshTransform().InverseTransformPoint(planePoint) - _initialPointsMap.at(pointerId);
}

void ManualSquishingManager::HandlePointerDown(const InputPointer& pointer) {
    // Presses over UI, or made while a UI object is selected, do not reach the body.
    if (_eventSystem->IsPointerOverGameObject(pointer.Id) || _eventSystem->CurrentSelectedGameObject())
        return;
    const Engine::Ray ray = GetScreenPosRay({pointer.Position.x, pointer.Position.y});
    std::vector<int> vertices;
    Engine::Vector3 hitPoint;
    if (!_raycaster->RaycastVertices(ray, vertices, hitPoint)) return;
    // Must precede GetPointerOffset, which reads this entry.
    _initialPointsMap[pointer.Id] = MeshTransform().InverseTransformPoint(hitPoint);
    _updateableMesh.Lock()->StartUpdateMesh();
    // The offset runs from the surface to the drag plane, so the press alone already displaces the
    // group. A hit at local (0, 0, 1) and a plane point at (0, 0, 1.5) give (0, 0, 0.5).
    const Engine::Vector3 offset = GetPointerOffset(pointer.Id, _raycaster->RaycastPlane(ray));
    const int groupId = _squishingController->PinGroup(vertices, offset);
    _pointerToGroupMap[pointer.Id] = groupId;
    _onSquishingStart.Invoke(
        {pointer.Id, {pointer.Position.x, pointer.Position.y}, {pointer.Delta.x, pointer.Delta.y}, groupId});
}

void ManualSquishingManager::HandlePointerUp(const InputPointer& pointer) {
    // A press that was refused left no entry, so its release is ignored.
    if (!_initialPointsMap.contains(pointer.Id)) return;
    const int groupId = _pointerToGroupMap.at(pointer.Id);
    // Listeners are told before the group is unpinned, so the id they receive still belongs to a
    // pinned group.
    _onSquishingEnd.Invoke(
        {pointer.Id, {pointer.Position.x, pointer.Position.y}, {pointer.Delta.x, pointer.Delta.y}, groupId});
    if (_instance->OnSquishingEnd) _instance->OnSquishingEnd();
    _initialPointsMap.erase(pointer.Id);
    _squishingController->UnpinGroup(groupId);
    _pointerToGroupMap.erase(pointer.Id);
    // The mesh keeps updating while another pointer still holds a group.
    if (_pointerToGroupMap.empty()) _updateableMesh.Lock()->StopUpdateMesh(kStopDelay);
}

}  // namespace Game::Squishing
