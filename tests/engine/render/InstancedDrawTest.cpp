// Renderers of one mesh and one material (colours aside) share one instanced draw, in the
// scene and in the shadow map, and the picture is the one their own draws would make.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/GLRenderer.h"

namespace rendertest {
namespace {

using engine::Color;
using engine::Material;
using engine::Mesh;
using engine::PrimitiveType;
using engine::Vec3;

// A mesh of its own with the primitive's data: the same shape, which no other renderer shares.
std::shared_ptr<Mesh> OwnCopy(PrimitiveType type) {
  const auto& p = *Mesh::Primitive(type);
  auto m = std::make_shared<Mesh>();
  m->positions = p.positions;
  m->normals = p.normals;
  m->uvs = p.uvs;
  m->indices = p.indices;
  m->closed = p.closed;
  m->coarse = p.coarse;  // the same twin where it draws small
  m->coarseBelowPixels = p.coarseBelowPixels;
  m->Apply();
  return m;
}

std::shared_ptr<Material> Zone(const Color& color) {
  auto m = std::make_shared<Material>("zone");
  m->SetColor(color);
  return m;
}

class InstancedDrawTest : public RenderTest {
 public:
  // A shape whose mesh is shared with its kind, or a copy of its own when `own`.
  engine::MeshRenderer& Shape(const std::string& name, PrimitiveType type, std::vector<std::shared_ptr<Material>> materials,
                              const Vec3& position, bool own, const Vec3& euler = {0, 0, 0}) {
    auto& r = MakeShape(name, type, std::move(materials), position, euler);
    if (own) r.mesh = OwnCopy(type);
    return r;
  }
  const engine::RenderStats& Stats() const { return render->gl()->stats(); }
  std::vector<int> Batches() const { return render->gl()->SceneBatchSizes(); }

  // The pixels that differ from another frame.
  int Differing(const engine::Texture& other) const {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const Color a = other.GetPixel(x, y), b = Pixel(x, y);
        if (a.r != b.r || a.g != b.g || a.b != b.b) ++n;
      }
    return n;
  }
};

// A floor with a row of lit boxes in colours of their own on it, under a shadowing light.
struct Scene {
  const char* name;
  void (*build)(InstancedDrawTest& t, bool own);
  int sharedDraws;  // scene draws when the meshes are shared
};

TEST_F(InstancedDrawTest, SharedDrawsShowWhatTheirOwnDrawsShow) {
  const Scene scenes[] = {
      // Boxes each with its own copy of one material in its own colour, and the floor: two draws,
      // and the boxes' shadows on the floor from one instanced caster draw.
      {"coloured boxes with shadows",
       [](InstancedDrawTest& t, bool own) {
         t.Shape("Floor", PrimitiveType::Plane, {RenderTest::Lit({0.8f, 0.8f, 0.8f, 1})}, {0, -0.5f, 2}, own);
         const Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0.2f, 0.3f, 1, 1}, {1, 1, 0, 1}};
         const auto box = RenderTest::Lit(Color::White());
         for (int i = 0; i < 4; ++i) {
           auto& r = t.Shape("Box", PrimitiveType::Cube, {box}, {-1.8f + 1.2f * static_cast<float>(i), 0, 1.0f + 0.7f * static_cast<float>(i)}, own,
                             {0, 20.0f * static_cast<float>(i), 0});
           r.material()->SetColor(colours[i]);
         }
       },
       2},
      // See-through panes one behind another, blended back to front; the middle one is of
      // another shape, so the two outer ones must not be drawn together.
      {"see-through panes in depth order",
       [](InstancedDrawTest& t, bool own) {
         t.Shape("Back", PrimitiveType::Cube, {Zone({1, 0, 0, 0.5f})}, {0, 0, 3}, own);
         t.Shape("Middle", PrimitiveType::Sphere, {Zone({0, 1, 0, 0.5f})}, {0, 0, 2}, own);
         t.Shape("Front", PrimitiveType::Cube, {Zone({0, 0, 1, 0.5f})}, {0.2f, 0, 1}, own);
         t.Shape("Front 2", PrimitiveType::Cube, {Zone({1, 1, 1, 0.5f})}, {-0.4f, 0, 0.5f}, own);
       },
       3},
      // A renderer of two materials draws them in order, though each is shared by a nearer box
      // of one material, the red one's draw before the green's: red over green.
      {"an overlay over its base",
       [](InstancedDrawTest& t, bool own) {
         auto green = RenderTest::Lit({0, 1, 0, 1});  // another program than the red
         auto red = std::make_shared<Material>("unlit");
         red->SetColor({1, 0, 0, 1});
         t.Shape("Near red", PrimitiveType::Cube, {red}, {-1.5f, 0, 0}, own);
         t.Shape("Green", PrimitiveType::Cube, {green}, {1.5f, 0, 0.5f}, own);
         t.Shape("Both", PrimitiveType::Cube, {green, red}, {0, 0, 1.5f}, own);
         t.Shape("Far red", PrimitiveType::Cube, {red}, {-1.5f, 0, 3}, own);
       },
       4},
  };
  for (const Scene& scene : scenes) {
    SCOPED_TRACE(scene.name);
    std::shared_ptr<engine::Texture> own;
    int ownDraws = 0;
    for (const bool ownMeshes : {true, false}) {
      TearDown();
      SetUp();
      MakeCamera({0, 1.2f, -3}).transform().SetEulerAngles({15, 0, 0});
      MakeLight({50, 30, 0}).shadows = engine::LightShadows::Hard;
      MakeSurroundings();
      scene.build(*this, ownMeshes);
      Frame();
      Frame();
      if (ownMeshes) {
        own = frame;
        ownDraws = Stats().drawCalls;
      }
    }
    EXPECT_EQ(Differing(*own), 0);
    EXPECT_EQ(Stats().drawCalls, scene.sharedDraws) << "drawn one by one: " << ownDraws;
    EXPECT_LT(Stats().drawCalls, ownDraws);
  }
}

TEST_F(InstancedDrawTest, OnlyDrawsOfOneMeshMaterialAndStateShareADraw) {
  MakeCamera({0, 0, -6});
  MakeLight({30, 20, 0}).shadows = engine::LightShadows::None;
  MakeSurroundings();
  const auto lit = Lit({1, 0, 0, 1});
  auto glossy = Lit({1, 0, 0, 1});
  glossy->SetFloat("_Glossiness", 0.5f);
  MakeShape("A", PrimitiveType::Cube, {lit}, {-2, 0, 0});
  MakeShape("B", PrimitiveType::Cube, {lit}, {-1, 0, 0});
  MakeShape("Glossy", PrimitiveType::Cube, {glossy}, {0, 0, 0});  // another material than its colour
  MakeShape("Quad", PrimitiveType::Quad, {lit}, {1, 0, 0});       // another mesh
  auto& faded = MakeShape("Faded", PrimitiveType::Cube, {lit}, {2, 0, 0});
  auto& unshadowed = MakeShape("Unshadowed", PrimitiveType::Cube, {lit}, {-2, 1.5f, 0});
  unshadowed.receiveShadows = false;  // another program
  Frame();
  const auto cube = static_cast<long long>(Mesh::Primitive(PrimitiveType::Cube)->indices.size());
  const auto quad = static_cast<long long>(Mesh::Primitive(PrimitiveType::Quad)->indices.size());
  EXPECT_EQ(Stats().drawCalls, 4) << "A, B and Faded together; Unshadowed, Glossy and Quad each on their own";
  EXPECT_EQ(Stats().vertices, 5 * cube + quad);

  faded.opacity = 0.5f;
  Frame();
  EXPECT_EQ(Stats().drawCalls, 5) << "a faded renderer draws on its own";
  std::vector<int> sizes = Batches();
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<int>{1, 1, 1, 1, 2}));
}

// Opaque draws of one program are drawn one after another, whatever lies between them in depth,
// while a renderer of two materials keeps its order.
TEST_F(InstancedDrawTest, OpaqueDrawsOfOneProgramFollowEachOther) {
  MakeCamera({0, 0, -6});
  MakeLight({30, 20, 0}).shadows = engine::LightShadows::None;
  MakeSurroundings();
  auto unlit = [](const Color& c) {
    auto m = std::make_shared<Material>("unlit");
    m->SetColor(c);
    return m;
  };
  // Near to far: lit, unlit, lit, unlit, each a mesh of its own.
  MakeShape("Lit near", PrimitiveType::Cube, {Lit({1, 0, 0, 1})}, {-2, 0, 0});
  MakeShape("Unlit", PrimitiveType::Quad, {unlit({0, 1, 0, 1})}, {-0.7f, 0, 1});
  MakeShape("Lit far", PrimitiveType::Plane, {Lit({0, 0, 1, 1})}, {0.7f, -1, 2});
  MakeShape("Unlit far", PrimitiveType::Cylinder, {unlit({1, 1, 0, 1})}, {2, 0, 3});
  Frame();
  EXPECT_EQ(Stats().drawCalls, 4);
  EXPECT_EQ(Stats().programBinds, 2) << "lit, then unlit";

  // A lit cover over an unlit skin stays over it, though the lit draws come first.
  MakeShape("Both", PrimitiveType::Cube, {unlit({1, 0, 1, 1}), Lit({0, 1, 0, 1})}, {0, 1.5f, 0});
  Frame();
  const Color top = Pixel(kWidth / 2, kHeight / 2 + 18);
  EXPECT_GT(top.g, 0.1f);
  EXPECT_LT(top.r, 0.05f) << "the magenta skin shows";
  EXPECT_LT(top.b, 0.05f);
}

}  // namespace
}  // namespace rendertest
