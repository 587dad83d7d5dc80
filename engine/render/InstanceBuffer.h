#pragma once
// The per-instance data of a pass's instanced draws (model matrix, normal matrix, colour),
// gathered on the CPU, sent to GL once per pass and read by the shaders' FERRO_INSTANCED form.

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GLObject.h"

namespace engine {

struct RenderStats;

class InstanceBuffer {
 public:
  // The attribute locations the instance data is read at (the programs bind their names there).
  static constexpr unsigned kFirstAttribute = 5;
  static constexpr unsigned kAttributeCount = 8;  // four model columns, three normal columns, colour

  InstanceBuffer();

  // Starts the pass's list empty; its storage is kept for the next pass.
  void Clear() { data_.clear(); }
  // Adds one instance; its index in the pass.
  int Add(const Mat4& model, const glm::mat3& normalMatrix, const Vec4& color);
  int size() const { return static_cast<int>(data_.size() / kFloats); }
  // Sends the pass's instances to GL (nothing when there are none).
  void Upload(RenderStats& stats);
  // With a mesh's vertex array bound: its instance attributes read from instance `first` on.
  void Attach(int first) const;
  // Switches the instance attributes of the bound vertex array off again, so that a plain draw
  // of the same mesh reads nothing from this buffer.
  static void Detach();

 private:
  static constexpr int kFloats = 16 + 9 + 4;
  GLObject buffer_;
  std::vector<float> data_;
};

}  // namespace engine
