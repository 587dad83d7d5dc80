/*
 * Packs each instance into 29 consecutive floats and points a mesh's vertex array at them. Within
 * a pass the order is Clear, Add for each instance, Upload, then Attach and Detach around an
 * instanced draw, with Add's returned index serving as Attach's start.
 */
#include "engine/render/InstanceBuffer.h"

#include "engine/render/GL.h"

#include "engine/render/FrameUniforms.h"

namespace engine {

InstanceBuffer::InstanceBuffer() : buffer_(GLObject::Kind::Buffer) {}

int InstanceBuffer::Add(const Mat4& model, const glm::mat3& normalMatrix, const Vec4& color) {
  const int index = size();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) data_.push_back(model[c][r]);
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) data_.push_back(normalMatrix[c][r]);
  for (int i = 0; i < 4; ++i) data_.push_back(color[i]);
  return index;
}

void InstanceBuffer::Upload(RenderStats& stats) {
  if (data_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
  ++stats.bufferBinds;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data_.size() * sizeof(float)), data_.data(), GL_STREAM_DRAW);
}

void InstanceBuffer::Attach(int first) const {
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
  constexpr GLsizei stride = kFloats * sizeof(float);
  // The stride is 29 * 4 = 116 bytes, so first = 2 starts at byte 232, its normal matrix at 296
  // and its colour at 332.
  const auto base = static_cast<std::size_t>(first) * stride;
  // Columns of four, then of three, then the colour.
  constexpr int widths[kAttributeCount] = {4, 4, 4, 4, 3, 3, 3, 4};
  std::size_t offset = base;
  for (unsigned i = 0; i < kAttributeCount; ++i) {
    const unsigned location = kFirstAttribute + i;
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, widths[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    // Divisor 1 advances the attribute once per instance; at 0 it would advance with every vertex.
    glVertexAttribDivisor(location, 1);
    offset += static_cast<std::size_t>(widths[i]) * sizeof(float);
  }
}

void InstanceBuffer::Detach() {
  for (unsigned i = 0; i < kAttributeCount; ++i) glDisableVertexAttribArray(kFirstAttribute + i);
}

}  // namespace engine
