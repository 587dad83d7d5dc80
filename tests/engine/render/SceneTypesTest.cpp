// Render components and assets read from scene, material, profile and mesh files.

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/ContentError.h"
#include "engine/core/Json.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/WorldText.h"

namespace rendertest {
namespace {

using engine::Color;

// Turns scene, material, texture and mesh content into engine objects and checks the fields that
// come out, along with the errors that faulty content raises. The RenderTest cases work on the
// fixture's engine, and the scene case also draws a frame and reads the pixel in the middle.
// Several checks compare pointers, because two users of one asset must end up with the same
// object. Quality levels are reached through static calls, so their changes are not tied to one
// engine. The last case makes its own engine and fills its world with volumes, without reading a
// file.
TEST_F(RenderTest, SceneFileDescribesCamerasLightsRenderersAndSurroundings) {
  engine->scenes().LoadScene(0);
  auto* camGo = world().FindWithTag("MainCamera");
  ASSERT_TRUE(camGo);
  auto* cam = camGo->GetComponent<engine::Camera>();
  ASSERT_TRUE(cam);
  EXPECT_EQ(cam, engine::Camera::main());
  EXPECT_EQ(cam->clearFlags, engine::CameraClearFlags::SolidColor);
  // A mask holds one bit per layer, so this list of one name must give bit 0 alone.
  EXPECT_EQ(cam->cullingMask, 1u) << "the list of layer names [\"Default\"]";
  EXPECT_FLOAT_EQ(cam->fieldOfView, 50);

  auto* light = world().Find("Light")->GetComponent<engine::Light>();
  EXPECT_EQ(light->shadows, engine::LightShadows::Soft);
  EXPECT_FALSE(world().Find("Surroundings")->GetComponent<engine::Environment>()->settings.fog);

  auto* cube = world().Find("Cube")->GetComponent<engine::MeshRenderer>();
  // This compares pointers, so a second cube mesh with equal vertices would fail.
  EXPECT_EQ(cube->DrawMesh(), engine::Mesh::Primitive(engine::PrimitiveType::Cube)) << "through its MeshFilter";
  ASSERT_EQ(cube->sharedMaterials().size(), 1u);
  // The second load of the path must return the object the renderer already holds. A fresh copy
  // with equal values would not do.
  EXPECT_EQ(cube->sharedMaterial(), engine->resources().Load<engine::Material>("materials/Red.mat"));
  EXPECT_EQ(world().Find("Hidden Cube")->GetComponent<engine::MeshRenderer>()->DrawMesh()->name, "Cube");

  auto* label = world().Find("Label")->GetComponent<engine::WorldText>();
  EXPECT_EQ(label->text, "Cube");
  EXPECT_EQ(label->anchor, engine::TextAnchor::LowerCenter);

  auto* volume = world().Find("PostProcessing")->GetComponent<engine::PostProcessVolume>();
  // The volume is switched off in the scene, yet its profile must still be read, so that enabling
  // it later has something to apply.
  EXPECT_FALSE(volume->enabled());
  ASSERT_TRUE(volume->profile);
  EXPECT_TRUE(volume->profile->vignette.active);
  EXPECT_FLOAT_EQ(volume->profile->vignette.intensity, 0.4f);

  // Drawn: the red cube; the panel in front of it is on a layer the camera leaves out.
  Frame();
  // Shading changes the exact value, so the bounds are loose: clearly red, with next to no blue.
  EXPECT_GT(Centre().r, 0.3f);
  EXPECT_LT(Centre().b, 0.1f);
}

TEST_F(RenderTest, BrokenRenderContentFailsWithOneMessageNamingThePlace) {
  struct Case {
    const char* component;
    const char* expected;
  };
  // Each entry has a single fault. The checker texture exists, so naming it where a mesh or render
  // target belongs tests the kind and not the lookup. 8589934592 is 2 to the power 33, while the
  // highest bit of a 32-bit mask is 31; cutting it down silently would leave 0, a camera that sees
  // no layer.
  const Case cases[] = {
      {R"({"type": "MeshRenderer", "mesh": "primitive:Teapot"})", "unknown primitive"},
      {R"({"type": "MeshRenderer", "mesh": "meshes/missing.mesh"})", "missing asset"},
      {R"({"type": "MeshRenderer", "mesh": "textures/checker.png"})", "expected kind"},
      {R"({"type": "MeshRenderer", "materials": ["materials/BadShader.mat"]})", "unknown shader \"chrome\""},
      {R"({"type": "MeshRenderer", "materials": ["materials/BadProperty.mat"]})", "properties._Color"},
      {R"({"type": "MeshRenderer", "materials": "materials/Red.mat"})", "materials"},
      {R"({"type": "Camera", "cullingMask": ["Nowhere"]})", "unknown layer \"Nowhere\""},
      {R"({"type": "Camera", "cullingMask": 8589934592})", "32-bit"},
      {R"({"type": "Camera", "clearFlags": "Sky"})", "unknown value \"Sky\""},
      {R"({"type": "Camera", "targetTexture": "textures/checker.png"})", "expected kind"},
      {R"({"type": "Light", "shadows": "Blurry"})", "Blurry"},
      {R"({"type": "WorldText", "anchor": "Middle"})", "unknown anchor"},
      {R"({"type": "Environment", "fogDensity": "thick"})", "fogDensity"},
      {R"({"type": "PostProcessVolume", "profile": "profiles/Missing.profile"})", "missing asset"},
  };
  for (const Case& c : cases) {
    // The component goes into the innermost list, and the tail closes that list, the object, the
    // object list and the document, in that order.
    const std::string text = std::string(R"({"objects": [{"name": "Thing", "components": [)") + c.component + "]}]}";
    const engine::Json doc = engine::Json::parse(text);
    // Only ContentError is caught, so a fault reported by another exception type fails the test
    // too. ADD_FAILURE does not return, which lets the remaining entries run after one loads by
    // mistake.
    try {
      engine->scenes().builder().BuildScene(doc, "scenes/Broken.scene");
      ADD_FAILURE() << "loaded: " << c.component;
    } catch (const engine::ContentError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(c.expected), std::string::npos) << message;
      // The scene is built from text, so this name can come only from the path handed to
      // BuildScene. Together with the object's name it tells an author where to look.
      EXPECT_NE(message.find("Broken.scene"), std::string::npos) << message;
      EXPECT_NE(message.find("Thing"), std::string::npos) << message;
    }
  }
}

TEST_F(RenderTest, MaterialsMapPropertyNamesOnceAndCopyPerRenderer) {
  // The id is looked up once and then stands in for the name in the calls below; the same name
  // must give the same id, and another name a different one.
  const int id = engine::Shader::PropertyToID("_Dissolve");
  EXPECT_EQ(engine::Shader::PropertyToID("_Dissolve"), id);
  EXPECT_NE(engine::Shader::PropertyToID("_playerPos"), id);
  EXPECT_EQ(engine::Shader::PropertyName(id), "_Dissolve");

  auto cover = engine->resources().Load<engine::Material>("materials/Cover.mat");
  EXPECT_FLOAT_EQ(cover->GetFloat(id), 1.5f);
  EXPECT_EQ(cover->shader()->name(), "dissolve");
  EXPECT_TRUE(cover->shader()->state().dissolveMask);
  auto floor = engine->resources().Load<engine::Material>("materials/Floor.mat");
  ASSERT_TRUE(floor->GetTexture("_MainTex"));
  EXPECT_EQ(floor->GetTexture("_MainTex")->width(), 8);
  // Reading a property the material lacks is no error: it gives 0, and a colour with alpha 0.
  EXPECT_FLOAT_EQ(floor->GetFloat("_Missing"), 0);
  EXPECT_EQ(floor->GetColor("_Missing").a, 0);

  auto& r = MakeShape("Ball", engine::PrimitiveType::Sphere, {cover});
  // The first material() call makes the copy, and the one below must return that same copy. If
  // each call copied afresh, it would read 1.5 again instead of 0.25.
  r.material()->SetFloat(id, 0.25f);
  EXPECT_FLOAT_EQ(cover->GetFloat(id), 1.5f) << "material() hands out the renderer's own copy";
  EXPECT_FLOAT_EQ(r.material()->GetFloat(id), 0.25f);
  r.SetMaterials({cover, floor});
  EXPECT_EQ(r.sharedMaterials()[0], cover) << "SetMaterials uses the given materials";
}

TEST_F(RenderTest, RenderTextureAssetIsOneObjectForCamerasAndImages) {
  auto asTarget = engine->resources().Load<engine::RenderTexture>("textures/Preview.rendertexture");
  auto asTexture = engine->resources().Load<engine::Texture>("textures/Preview.rendertexture");
  // Both pointers are compared as addresses: what a camera draws into one must be what an image
  // shows from the other.
  EXPECT_EQ(asTarget.get(), asTexture.get());
  EXPECT_EQ(asTarget->width(), 32);
}

TEST_F(RenderTest, AuthoredMeshesGetNormalsAndBounds) {
  auto mesh = engine->resources().Load<engine::Mesh>("meshes/Triangle.mesh");
  ASSERT_EQ(mesh->normals.size(), 3u);
  // The sign of z depends on the winding of the triangle, so the check asks just for a unit normal
  // along the z axis.
  EXPECT_NEAR(std::abs(mesh->normals[0].z), 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(mesh->bounds().max().x, 1);
  EXPECT_FLOAT_EQ(mesh->bounds().min().y, 0);
  EXPECT_EQ(mesh->coarse, nullptr);

  // A coarse twin, for small draws and shadows, is a mesh of its own and checked like one.
  auto quad = engine->resources().Load<engine::Mesh>("meshes/Quad.mesh");
  EXPECT_EQ(quad->indices.size(), 6u);
  ASSERT_NE(quad->coarse, nullptr);
  // The full quad has two triangles, 6 indices, and its twin has one. The twin needs normals and
  // bounds of its own, since it is drawn in place of the quad.
  EXPECT_EQ(quad->coarse->indices.size(), 3u);
  EXPECT_EQ(quad->coarse->normals.size(), 3u);
  EXPECT_FLOAT_EQ(quad->coarse->bounds().max().x, 1);
  try {
    engine->resources().Load<engine::Mesh>("meshes/BrokenCoarse.mesh");
    ADD_FAILURE() << "loaded a coarse twin with an index out of range";
  } catch (const std::exception& e) {
    // The prefix matters: a bare "indices" would point the author at the outer mesh, whose list is
    // not the faulty one.
    EXPECT_NE(std::string(e.what()).find("coarse.indices"), std::string::npos) << e.what();
  }

  // Twins of twins, each with the projected radius it is drawn under.
  auto twins = engine->resources().Load<engine::Mesh>("meshes/Twins.mesh");
  EXPECT_FLOAT_EQ(twins->coarseBelowPixels, 60);
  ASSERT_NE(twins->coarse, nullptr);
  // The outer mesh switches below 60 pixels, while the next level has the engine's constant, so a
  // size is not handed down from mesh to twin.
  EXPECT_FLOAT_EQ(twins->coarse->coarseBelowPixels, engine::Mesh::kCoarseBelowPixels);
  ASSERT_NE(twins->coarse->coarse, nullptr);
  EXPECT_FLOAT_EQ(twins->coarse->coarse->bounds().max().x, 0.5f);
  try {
    engine->resources().Load<engine::Mesh>("meshes/BrokenTwinSize.mesh");
    ADD_FAILURE() << "loaded a twin drawn under 0 pixels";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("coarse.coarseBelowPixels"), std::string::npos) << e.what();
  }
}

TEST_F(RenderTest, QualityPresetsComeFromTheProjectWithARenderScaleEach) {
  EXPECT_EQ(engine::QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
  // There are three presets, so 7 is pulled back to the last index, 2.
  engine::QualitySettings::SetQualityLevel(7);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
  engine::QualitySettings::SetQualityLevel(0);
  EXPECT_LT(engine::QualitySettings::renderScale(), 1.0f);
  EXPECT_LT(engine::QualitySettings::preset(0).shadowMapSize, engine::QualitySettings::preset(2).shadowMapSize);
  // Level 0 is the current one, so renderScale() shows the change at once: 5 is cut to the upper
  // limit of 2.
  engine::QualitySettings::SetRenderScale(0, 5);
  EXPECT_FLOAT_EQ(engine::QualitySettings::renderScale(), 2.0f);
  engine::QualitySettings::Configure({});
}

TEST(PostProcessBlend, HigherPriorityVolumesReplaceEachEffect) {
  engine::Engine e(FixtureOptions());
  auto low = std::make_shared<engine::PostProcessProfile>();
  low->vignette.active = true;
  low->vignette.intensity = 0.2f;
  low->colorAdjustments.active = true;
  low->colorAdjustments.saturation = -50;
  auto high = std::make_shared<engine::PostProcessProfile>();
  high->vignette.active = true;
  high->vignette.intensity = 0.8f;
  // The world owns the component, so the returned reference is good for as long as the object
  // lives. The profile is a shared pointer, and its volume shares it with the test.
  auto add = [&](auto profile, float priority) -> engine::PostProcessVolume& {
    auto& v = e.world().CreateObject("Volume").AddComponent<engine::PostProcessVolume>();
    v.profile = profile;
    v.priority = priority;
    return v;
  };
  // The higher priority is added first on purpose of the check: if the last volume made won, the
  // vignette would come out as 0.2 and not 0.8.
  add(high, 2);
  auto& lowVolume = add(low, 1);
  // Effects are chosen one by one. The vignette is taken whole from priority 2, not mixed with the
  // 0.2 below it, while the colour adjustments come from priority 1, as the upper profile leaves
  // them inactive.
  engine::PostProcessProfile p = engine::PostProcessVolume::Blend();
  EXPECT_FLOAT_EQ(p.vignette.intensity, 0.8f);
  EXPECT_FLOAT_EQ(p.colorAdjustments.saturation, -50) << "an effect only the lower volume has stays";
  EXPECT_FALSE(p.motionBlur.active);
  // The result is worked out anew by each call, so a disabled volume drops out without a frame in
  // between.
  lowVolume.SetEnabled(false);
  EXPECT_FALSE(engine::PostProcessVolume::Blend().colorAdjustments.active);
}

}  // namespace
}  // namespace rendertest
