#pragma once
// One GL object name, deleted with its owner.

namespace engine {

class GLObject {
 public:
  enum class Kind { VertexArray, Buffer, Framebuffer, Texture };

  GLObject() = default;
  // Generates a name of the kind.
  explicit GLObject(Kind kind);
  ~GLObject() { Reset(); }
  GLObject(GLObject&& other) noexcept : kind_(other.kind_), name_(other.Release()) {}
  GLObject& operator=(GLObject&& other) noexcept;
  GLObject(const GLObject&) = delete;
  GLObject& operator=(const GLObject&) = delete;

  unsigned get() const { return name_; }
  explicit operator bool() const { return name_ != 0; }
  void Reset();

 private:
  unsigned Release() {
    const unsigned n = name_;
    name_ = 0;
    return n;
  }

  Kind kind_ = Kind::Buffer;
  unsigned name_ = 0;
};

}  // namespace engine
