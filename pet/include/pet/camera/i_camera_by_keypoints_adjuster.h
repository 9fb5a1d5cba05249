#pragma once
#include "tween/tween_base.h"

namespace Game::CameraKeypoints {

// A stack of requested framings; the camera follows the top one, or the default framing once the
// stack is empty.
template <class TPointType>
class ICameraByKeypointsAdjuster {
  public:
    virtual ~ICameraByKeypointsAdjuster() = default;

    // Pushes the framing and moves the camera to it; null when the scene has no such framing
    // (the push still counts).
    virtual Tween::TweenPtr PushKeypoint(TPointType pointType) = 0;
    // Pops the top and moves the camera to the framing below (or the default one); null and
    // nothing done on an empty stack.
    virtual Tween::TweenPtr PopKeypoint() = 0;
};

}  // namespace Game::CameraKeypoints
