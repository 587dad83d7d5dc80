#pragma once
// A vertex array with a buffer of its own, for vertices sent anew every frame (text, overlay).

#include "engine/render/FrameUniforms.h"
#include "engine/render/GL.h"
#include "engine/render/GLObject.h"

namespace engine {

class VertexStream {
 public:
  // setLayout sets the attribute pointers, called once with both bound.
  template <class SetLayout>
  explicit VertexStream(SetLayout setLayout) : vao_(GLObject::Kind::VertexArray), vbo_(GLObject::Kind::Buffer) {
    BindBoth();
    setLayout();
    glBindVertexArray(0);
  }

  // Binds both for drawing, counted in stats.
  void Bind(RenderStats& stats) const {
    BindBoth();
    stats.bufferBinds += 2;
  }

 private:
  void BindBoth() const {
    glBindVertexArray(vao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
  }

  GLObject vao_, vbo_;
};

}  // namespace engine
