/*
 * Keeps images as CPU pixels and mirrors them in GL on demand. For a plain texture data flows from
 * the CPU to GL: edits change the pixels, the dirty flag marks them stale, and the next GLHandle
 * uploads them. For a render texture it flows back: drawing fills the GL colour texture, and
 * ReadPixels copies that into the CPU pixels. Each GL name is stored with the generation of the
 * context that made it, and is used or deleted only while that context is current.
 */
#include "engine/render/Texture.h"

#include "engine/render/GL.h"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/ContentError.h"
#include "engine/core/FileRead.h"
#include "engine/core/FileWrite.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLSetup.h"

namespace engine {
namespace {
// Weak, so a target destroyed while active reads as no active target instead of being kept alive.
std::weak_ptr<RenderTexture> gActive;

// Rounds to the nearest step, so 0.5 becomes 128; values outside 0 … 1 saturate instead of
// wrapping.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// The next mipmap level of RGBA pixels: each texel the mean of the (up to) 2 x 2 it covers.
std::vector<std::uint8_t> HalfSize(const std::vector<std::uint8_t>& src, int w, int h, int& nw, int& nh) {
  // Halving rounds down: a width of 5 gives 2 texels covering columns 0 to 3, and column 4 is left
  // out. A side of 1 stays 1, and the clamped coordinates below then read its single row or column
  // twice.
  nw = std::max(w / 2, 1);
  nh = std::max(h / 2, 1);
  std::vector<std::uint8_t> dst(static_cast<std::size_t>(nw) * nh * 4);
  for (int y = 0; y < nh; ++y) {
    const int y0 = std::min(y * 2, h - 1), y1 = std::min(y * 2 + 1, h - 1);
    for (int x = 0; x < nw; ++x) {
      const int x0 = std::min(x * 2, w - 1), x1 = std::min(x * 2 + 1, w - 1);
      for (int c = 0; c < 4; ++c) {
        auto at = [&](int xx, int yy) { return static_cast<unsigned>(src[(static_cast<std::size_t>(yy) * w + xx) * 4 + c]); };
        // The + 2 rounds to nearest: a sum of 2 gives 1, where plain division would give 0 and
        // darken each further level.
        dst[(static_cast<std::size_t>(y) * nw + x) * 4 + c] =
            static_cast<std::uint8_t>((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
      }
    }
  }
  return dst;
}
}  // namespace

Texture::Texture(int width, int height) : Texture(width, height, std::vector<std::uint8_t>{}) {}

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), pixels_(std::move(rgba)) {
  // Makes the buffer exactly width x height x 4 bytes, which the indexing and the upload rely on:
  // short data is filled with transparent black, surplus data is cut.
  pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4, 0);
}

// Leaves pixels_ empty, which the pixel methods test for before they index it.
Texture::Texture(int width, int height, NoPixels) : width_(std::max(width, 1)), height_(std::max(height, 1)) {}

Texture::~Texture() {
  // A name made in a context that is gone may by now denote another texture in the current one, so
  // it is not deleted then.
  if (glTexture_ && gl::Owns(glGeneration_)) glDeleteTextures(1, &glTexture_);
}

std::shared_ptr<Texture> Texture::LoadFile(const std::filesystem::path& file, const std::string& nameForErrors) {
  std::string bytes;
  try {
    bytes = ReadRegularFile(file);
  } catch (const FileReadError& e) {
    throw ContentError(nameForErrors, "", "", std::string("cannot read the image: ") + e.what());
  }
  // stb_image takes the length as an int, so the cast below must not overflow.
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    throw ContentError(nameForErrors, "", "", "cannot read the image: too large");
  int w = 0, h = 0, n = 0;
  // Measured before it is decoded: a picture of any size would take memory without bound.
  if (stbi_info(file.string().c_str(), &w, &h, &n) && (w > kMaxImageSide || h > kMaxImageSide))
    throw ContentError(nameForErrors, "", "", "a picture of " + std::to_string(w) + " × " + std::to_string(h) +
                                                  " pixels: at most " + std::to_string(kMaxImageSide) + " a side");
  // Image files usually start at the top row. The flag is state inside stb_image that outlasts the
  // call, so it is set before each decode here.
  stbi_set_flip_vertically_on_load(1);  // bottom row first
  // The final 4 asks for RGBA whatever the file holds; n receives the file's own channel count and
  // must not be used to size the copy.
  unsigned char* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                              &w, &h, &n, 4);
  if (!data) throw ContentError(nameForErrors, "", "", std::string("cannot read the image: ") + stbi_failure_reason());
  std::vector<std::uint8_t> px(data, data + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  auto t = std::make_shared<Texture>(w, h, std::move(px));
  t->SetName(nameForErrors);
  return t;
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const std::uint8_t* rgba) {
  // Uses the constructor's minimum of 1 a side, so even a 0 x 0 call reads 4 bytes from rgba.
  const std::size_t n = static_cast<std::size_t>(std::max(width, 1)) * std::max(height, 1) * 4;
  return std::make_shared<Texture>(width, height, std::vector<std::uint8_t>(rgba, rgba + n));
}

std::shared_ptr<Texture> Texture::Solid(const Color& c) {
  return std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)});
}

Color Texture::GetPixel(int x, int y) const {
  if (pixels_.empty()) return Color::Clear();
  // Coordinates outside read the nearest edge texel, so x = −3 reads column 0.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Texture::SetPixel(int x, int y, const Color& c) {
  // Unlike GetPixel, a position outside is ignored rather than moved to the edge. The change stays
  // on the CPU until Apply marks the texture for upload.
  if (pixels_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

void Texture::SetPixels(std::vector<std::uint8_t> rgba) {
  // Forced to the present byte count, since width and height do not change here; call Resize first
  // for another size.
  rgba.resize(pixels_.size(), 0);
  pixels_ = std::move(rgba);
  dirty_ = true;
}

void Texture::Resize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  // The old picture is dropped, not scaled: all texels become transparent black.
  pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
  dirty_ = true;
}

bool Texture::WritePng(const std::filesystem::path& file, std::string* problem) const {
  if (pixels_.empty()) return false;
  // Encoded in memory, then written as the save is: never through a link, never half a file.
  std::string png;
  // stb_image_write may hand over the PNG in several pieces, so each is appended to the string
  // passed as context.
  const auto append = [](void* out, void* data, int size) { static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<std::size_t>(size)); };
  // PNG stores the top row first while pixels_ starts at the bottom, so the rows are flipped on
  // the way out.
  stbi_flip_vertically_on_write(1);
  if (stbi_write_png_to_func(append, &png, width_, height_, 4, pixels_.data(), width_ * 4) == 0) {
    if (problem) *problem = "the image could not be encoded";
    return false;
  }
  return WriteFileAtomically(file, png, problem);
}

bool Texture::ReadPixels(const Rect& source, int destX, int destY) {
  if (pixels_.empty()) return false;
  auto rt = RenderTexture::GetActive();
  // Reads the whole target back from GL into its own CPU pixels; the rectangle is then copied from
  // there.
  if (!rt || !rt->ReadPixels()) return false;
  const int sx = static_cast<int>(source.x), sy = static_cast<int>(source.y);
  const int w = static_cast<int>(source.width), h = static_cast<int>(source.height);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Both ends are checked per pixel, so a rectangle partly outside copies just its overlap.
      // With source x = −2, width 4 and destX = 0, columns 2 and 3 are written and 0 and 1 keep
      // their old colours.
      const int rx = sx + x, ry = sy + y, dx = destX + x, dy = destY + y;
      if (rx < 0 || ry < 0 || rx >= rt->width() || ry >= rt->height()) continue;
      if (dx < 0 || dy < 0 || dx >= width_ || dy >= height_) continue;
      std::memcpy(&pixels_[(static_cast<std::size_t>(dy) * width_ + dx) * 4],
                  &rt->pixels()[(static_cast<std::size_t>(ry) * rt->width() + rx) * 4], 4);
    }
  return true;
}

bool Texture::BindGL() {
  if (!gl::Available()) return false;
  // After a change of context the old name is dropped without deleting it, and the pixels are
  // marked dirty because the new texture starts without contents.
  if (!gl::Owns(glGeneration_)) {
    glTexture_ = 0;
    dirty_ = true;
  }
  if (!glTexture_) {
    glGenTextures(1, &glTexture_);
    glGeneration_ = gl::CurrentGeneration();
  }
  glBindTexture(GL_TEXTURE_2D, glTexture_);
  return true;
}

unsigned Texture::GLHandle() {
  if (!BindGL()) return 0;
  // Sampling is set only within Upload, so a later change of filterMode, wrapMode or mipmaps shows
  // after the next Apply.
  if (dirty_) {
    Upload();
    dirty_ = false;
  }
  return glTexture_;
}

void Texture::Upload() {
  // Rows are packed without padding. An alignment of 8 left by other code would take a 3-texel row
  // of 12 bytes as 16.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
  // Point sampling reads level 0 only, and strips one texel wide or high go without smaller
  // levels.
  const bool mips = mipmaps && filterMode == FilterMode::Bilinear && width_ > 1 && height_ > 1;
  // Built here rather than by glGenerateMipmap: a software driver would compile a blit
  // shader for it, which costs more than the small images of the game.
  if (mips) {
    std::vector<std::uint8_t> level = pixels_;
    int w = width_, h = height_;
    // GL treats a mipmapped texture as incomplete unless its levels reach 1 x 1, so an 8 x 2 image
    // gets 4 x 1, 2 x 1 and 1 x 1.
    for (GLint i = 1; w > 1 || h > 1; ++i) {
      int nw = 0, nh = 0;
      level = HalfSize(level, w, h, nw, nh);
      w = nw;
      h = nh;
      glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    }
  }
  // A mipmap filter may be chosen only if the levels were built; GL's default minifying filter is
  // one, so this must be set even for a single level.
  const GLint minF = filterMode == FilterMode::Point ? GL_NEAREST : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minF);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
  const GLint wrap = wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// --- RenderTexture ---

RenderTexture::RenderTexture(int width, int height, int depthBits) : Texture(width, height), depthBits_(depthBits) {
  wrapMode = WrapMode::Clamp;
}

// Runs before the base destructor and zeroes the texture name, so that one finds nothing left to
// delete.
RenderTexture::~RenderTexture() { Release(); }

std::shared_ptr<RenderTexture> RenderTexture::GetActive() { return gActive.lock(); }
void RenderTexture::SetActive(const std::shared_ptr<RenderTexture>& target) { gActive = target; }

void RenderTexture::ClearActive(const Color& color) {
  auto rt = GetActive();
  if (!rt) return;
  // The CPU copy is cleared too, so pixels() agrees with the target without a read back, and also
  // when there is no GL.
  for (int y = 0; y < rt->height(); ++y)
    for (int x = 0; x < rt->width(); ++x) rt->SetPixel(x, y, color);
  if (unsigned fbo = rt->Framebuffer()) {
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  }
}

void RenderTexture::Release() {
  if (gl::Owns(glGeneration_)) {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    if (glTexture_) glDeleteTextures(1, &glTexture_);
  }
  fbo_ = depthRb_ = glTexture_ = 0;
  glGeneration_ = 0;
}

void RenderTexture::Create() {
  // Returns at once when the framebuffer belongs to the current context. Otherwise the names are
  // zeroed undeleted and everything is made anew, so earlier contents are lost.
  if (gl::Owns(glGeneration_) && fbo_) return;
  fbo_ = depthRb_ = glTexture_ = 0;
  glGeneration_ = gl::CurrentGeneration();
  glGenTextures(1, &glTexture_);
  glBindTexture(GL_TEXTURE_2D, glTexture_);
  // Allocates storage with undefined contents; the clear below makes it transparent black, like
  // the new CPU pixels.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  gl::SetSampling(GL_LINEAR, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &fbo_);
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, glTexture_, 0);
  // A depth buffer is always attached: even a "no depth" target draws a single sphere right.
  glGenRenderbuffers(1, &depthRb_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  dirty_ = false;
}

// Does not look at dirty_: SetPixel and Apply on a render texture change its CPU copy but never
// reach GL.
unsigned RenderTexture::GLHandle() {
  if (!gl::Available()) return 0;
  Create();
  return glTexture_;
}

unsigned RenderTexture::Framebuffer() {
  if (!gl::Available()) return 0;
  Create();
  return fbo_;
}

bool RenderTexture::ReadPixels() {
  const unsigned fbo = Framebuffer();
  if (!fbo) return false;
  GLint previous = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Writes width x height x 4 bytes straight into pixels_, which must already have that size. GL
  // returns the bottom row first, the order kept here.
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
  return true;
}

bool RenderTexture::ReadInto(Texture& dst) {
  if (!ReadPixels()) return false;
  // Has to come before SetPixels, which cuts or pads to the destination's present size.
  if (dst.width() != width_ || dst.height() != height_) dst.Resize(width_, height_);
  dst.SetPixels(pixels_);
  return true;
}

std::shared_ptr<Texture> RenderTexture::ToTexture() {
  auto t = std::make_shared<Texture>(width_, height_);
  // If nothing can be read, the result is ignored and the new texture stays transparent black.
  ReadInto(*t);
  return t;
}

}  // namespace engine
