#pragma once
// One mesh draw of a camera pass: a renderer's mesh with one of its materials.

#include "engine/core/Math.h"

namespace engine {

class Material;
class Mesh;
class Renderer;

// A dissolve overlay among a renderer's materials: it cuts every pass of the renderer.
struct Dissolve {
  bool on = false;
  float value = 1.5f;
  Vec4 edgeColor{1, 0.55f, 0.15f, 1};
  float edgeWidth = 0.12f;
  float scale = 4;
};

struct DrawItem {
  Renderer* renderer;
  Mesh* mesh;        // for the camera: the coarse twin when it covers few pixels
  Mesh* shadowMesh;
  Material* material;
  Mat4 model;
  Vec3 center, extents;  // world box
  int queue;
  int order;       // submission order: renderer, then material index
  float distance;  // from the camera, along its forward
  Dissolve dissolve;
  bool transparent;  // blended and drawn back to front: its shader's choice or a fade
  float opacity;     // the renderer's, multiplying its colour's alpha when below 1
};

}  // namespace engine
