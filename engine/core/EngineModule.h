#pragma once
// A subsystem that plugs into the frame: input, physics, rendering, audio, UI.

namespace engine {

class EngineModule {
 public:
  virtual ~EngineModule() = default;
  // Platform events into input state, before the clocks advance.
  virtual void BeginFrame() {}
  // After every behaviour's FixedUpdate: one simulation step and its events.
  virtual void FixedStep(float /*dt*/) {}
  // After every behaviour's Update, before the routines and delayed calls of the frame.
  virtual void AfterUpdate() {}
  // After LateUpdate.
  virtual void Render() {}
  // After pending destroys and scene activation.
  virtual void EndFrame() {}
};

}  // namespace engine
