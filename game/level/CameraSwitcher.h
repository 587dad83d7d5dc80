#pragma once
// Short scripted camera cuts: hands the view from the follow camera to an authored camera for
// a while, stopping every body of the scene (the ball too, with all its steering) meanwhile.
// Cuts are started from event lists wired in the scene. With reduced motion a cut is short
// and cross-fades over the follow view instead of jumping to it.

#include <map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Codec.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "game/foundation/CoroutineController.h"

namespace engine {
class Rigidbody;
}

namespace Camera {

struct CameraSwitchData {
  engine::Ref<engine::Camera> TargetCamera;
  float Duration = 1;
  bool ShowOnce = false;

  static void Describe(engine::RecordFields<CameraSwitchData>& f) {
    f.Field("TargetCamera", &CameraSwitchData::TargetCamera);
    f.Field("Duration", &CameraSwitchData::Duration);
    f.Field("ShowOnce", &CameraSwitchData::ShowOnce);
  }
};

class CameraSwitcher : public engine::Behaviour {
 public:
  // A cut begins (the follow camera is off) and ends (it is back): the letterbox shows then.
  static inline engine::Event<> CutStarted;
  static inline engine::Event<> CutEnded;

  // With reduced motion a cut lasts at most this long, as a cross-fade (CutCrossFade).
  static constexpr float REDUCED_MOTION_CUT = 1.0f;

  std::vector<CameraSwitchData> Cameras;

  void SwitchCamera(int switchToCamera);

 private:
  std::map<const engine::Camera*, bool> _showOnceDictionary;
  // Every active body of the scene when the latest cut started.
  std::vector<engine::Ref<engine::Rigidbody>> _allRBs;
  Coroutine::CoroutineController::Ptr _coroutine;
};

}  // namespace Camera
