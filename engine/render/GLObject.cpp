/*
 * Creates and deletes GL names by kind, with one owner for each name. A move empties the source,
 * so its destructor deletes nothing.
 */
#include "engine/render/GLObject.h"

#include "engine/render/GL.h"

namespace engine {

GLObject::GLObject(Kind kind) : kind_(kind) {
  switch (kind) {
    case Kind::VertexArray: glGenVertexArrays(1, &name_); break;
    case Kind::Buffer: glGenBuffers(1, &name_); break;
    case Kind::Framebuffer: glGenFramebuffers(1, &name_); break;
    case Kind::Texture: glGenTextures(1, &name_); break;
  }
}

GLObject& GLObject::operator=(GLObject&& other) noexcept {
  if (this != &other) {
    // The old name is deleted while kind_ still describes it; the self check keeps an object from
    // deleting its own.
    Reset();
    kind_ = other.kind_;
    name_ = other.Release();
  }
  return *this;
}

void GLObject::Reset() {
  if (!name_) return;
  switch (kind_) {
    case Kind::VertexArray: glDeleteVertexArrays(1, &name_); break;
    case Kind::Buffer: glDeleteBuffers(1, &name_); break;
    case Kind::Framebuffer: glDeleteFramebuffers(1, &name_); break;
    case Kind::Texture: glDeleteTextures(1, &name_); break;
  }
  name_ = 0;
}

}  // namespace engine
