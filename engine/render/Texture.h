#pragma once
// Textures: RGBA8 pixels kept on the CPU and uploaded to GL when first drawn (or after
// Apply). Row 0 is the bottom row, like GL. Render textures are camera targets whose
// pixels can be read back into a texture.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

class Texture {
 public:
  Texture(int width, int height);  // transparent black
  Texture(int width, int height, std::vector<std::uint8_t> rgba);
  virtual ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // The largest side of a picture file: far above the game's, within what GL drivers take.
  static constexpr int kMaxImageSide = 8192;
  // Reads a PNG (or any format stb_image knows); throws ContentError on failure.
  static std::shared_ptr<Texture> LoadFile(const std::filesystem::path& file, const std::string& nameForErrors);
  static std::shared_ptr<Texture> FromPixels(int width, int height, const std::uint8_t* rgba);
  // A 1x1 texture of one colour.
  static std::shared_ptr<Texture> Solid(const Color& color);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }

  FilterMode filterMode = FilterMode::Bilinear;
  WrapMode wrapMode = WrapMode::Repeat;
  bool mipmaps = true;

  // CPU pixels, RGBA8, bottom row first.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& c);
  void SetPixels(std::vector<std::uint8_t> rgba);  // same size
  void Resize(int width, int height);
  // Uploads the CPU pixels on the next draw.
  void Apply() { dirty_ = true; }
  // A PNG replacing the file whole, never written through a link; `problem` says why not.
  bool WritePng(const std::filesystem::path& file, std::string* problem = nullptr) const;
  // Copies a rectangle of the active render texture (RenderTexture::active) into these
  // pixels at (destX, destY); call Apply afterwards to use it for drawing. False when no
  // render texture is active or nothing could be read.
  bool ReadPixels(const Rect& source, int destX, int destY);

  // The GL texture name, uploading first if needed; 0 without a GL context.
  virtual unsigned GLHandle();

 protected:
  // For a texture that keeps its pixels in a form of its own and uploads them itself: no
  // RGBA copy (GetPixel reads clear, ReadPixels and WritePng fail).
  struct NoPixels {};
  Texture(int width, int height, NoPixels);
  // Makes the GL texture exist in the current context and binds it; false without GL.
  bool BindGL();
  // Sends the CPU pixels to the bound GL texture, with their sampling.
  virtual void Upload();

  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::string name_;
  unsigned glTexture_ = 0;
  std::uint64_t glGeneration_ = 0;  // the GL context the handle belongs to
  bool dirty_ = true;
};

// A camera target with a depth buffer. Its colour lives on the GPU; ReadPixels copies it
// into the CPU pixels (and into another texture with CopyTo).
class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depthBits = 24);
  ~RenderTexture() override;

  // The render target that ReadPixels and clearing use; held weakly.
  static std::shared_ptr<RenderTexture> GetActive();
  static void SetActive(const std::shared_ptr<RenderTexture>& target);
  // Clears the active target's colour (and its CPU copy) to a colour.
  static void ClearActive(const Color& color = Color::Clear());
  // Frees the GPU storage; it is made again when next drawn into.
  void Release();

  int depth() const { return depthBits_; }
  // Brings the rendered colour back into pixels(); false without a GL context.
  bool ReadPixels();
  // Reads back and copies into dst (resized to match), then marks dst for upload.
  bool ReadInto(Texture& dst);
  std::shared_ptr<Texture> ToTexture();

  unsigned GLHandle() override;
  // The framebuffer to draw into; 0 without a GL context.
  unsigned Framebuffer();

 private:
  void Create();
  int depthBits_;
  unsigned fbo_ = 0, depthRb_ = 0;
};

}  // namespace engine
