/*
 * Builds scenes and prefabs from JSON and checks the resulting object world. The tests on the
 * shared fixture either load a scene by its index in the build list or hand JSON text straight to
 * the scene builder, then look objects up by tag, name or child path. The component log and the
 * world's object and root counts show which hooks ran and whether a failure left anything behind.
 * Other tests construct an engine themselves, to check startup errors and loads that finish within
 * one frame. Raw object pointers hold only until the next scene load; a Ref can still be queried
 * after it.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "CoreFixture.h"
#include "engine/core/ContentError.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Json.h"

using ::testing::HasSubstr;
using namespace coretest;

// Covers what one scene file can express: a tagged object with a pose, a component field that
// points at another object, and a child that starts inactive.
TEST_F(CoreTest, LoadsASceneWithReferencesHierarchyAndInactiveChild) {
  engine->scenes().LoadScene(0);
  engine::GameObject* spawn = engine::FindWithTag("Start");
  ASSERT_NE(spawn, nullptr);
  EXPECT_EQ(spawn->name(), "Spawn");
  EXPECT_FLOAT_EQ(spawn->transform().position().y, 2.0f);
  // Forward is a unit vector, so an x near 1 also fixes y and z near 0. This is the direction a
  // yaw of 90 degrees gives.
  EXPECT_NEAR(spawn->transform().forward().x, 1.0f, 1e-5f);
  Recorder* r = spawn->GetComponent<Recorder>();
  // A Ref must be tested before it is followed, because following a dead one throws NullReference.
  ASSERT_TRUE(r->Other);
  EXPECT_EQ(r->Other->name(), "Keeper");
  engine::Transform* child = spawn->transform().Find("Child");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->gameObject().layer(), 8);
  EXPECT_FALSE(child->gameObject().activeInHierarchy());
  // Every object exists before the first creation hook; the inactive child has none.
  EXPECT_THAT(Log(), ::testing::ElementsAre("keeper.Awake", "keeper.OnEnable", "spawn.Awake", "spawn.OnEnable"));
}

// Loading a scene destroys the objects of the previous one unless they were marked to stay. The
// test holds one Ref of each kind across the change.
TEST_F(CoreTest, ReferencesReadNullAcrossASceneChangeButKeptObjectsSurvive) {
  engine->scenes().LoadScene(0);
  engine::GameObject* spawn = engine::FindWithTag("Start");
  // From the second load on, only the Ref may be used to ask about this object; the raw pointer no
  // longer refers to a live one.
  engine::Ref<engine::GameObject> spawnRef(spawn);
  engine::Ref<Recorder> keeper(engine::FindGameObject("Keeper")->GetComponent<Recorder>());
  // This has to come before the next load, which would otherwise take Keeper away with its scene.
  // A kept object belongs to no loaded scene, hence the scene index of -1 further down.
  engine::DontDestroyOnLoad(keeper->gameObject());
  engine->scenes().LoadScene(1);
  EXPECT_FALSE(spawnRef);
  ASSERT_TRUE(keeper);
  EXPECT_EQ(keeper->gameObject().sceneIndex(), -1);
  EXPECT_NE(engine::FindGameObject("Lonely"), nullptr);
  EXPECT_EQ(engine->scenes().activeScene().path, "scenes/Second.scene");
  // A dead Ref reports itself with an exception when it is followed, so a stale reference cannot
  // pass unnoticed.
  EXPECT_THROW(spawnRef->name(), engine::NullReference);
}

// The scene places a prefab and changes some of its values. An override for a component that the
// template already has edits that component in place.
TEST_F(CoreTest, PrefabInstancesTakeOverridesAndEventListsCallMethods) {
  engine->scenes().LoadScene(2);
  engine::GameObject* button = engine::FindGameObject("Button A");
  ASSERT_NE(button, nullptr);
  EXPECT_FLOAT_EQ(button->transform().position().x, 5.0f);
  auto* presser = button->GetComponent<Presser>();
  ASSERT_EQ(button->GetComponents<Presser>().size(), 1u);  // merged, not added twice
  ASSERT_TRUE(presser->Self);
  EXPECT_EQ(presser->Self->name(), "Cap");  // resolved in the template's own scope
  int runtime = 0;
  // The listener captures a local by reference, so the event may be invoked only while this test
  // body is running.
  presser->OnPressed.AddListener([&] { ++runtime; });
  presser->OnPressed.Invoke();
  auto* door = engine::FindGameObject("Door")->GetComponent<Recorder>();
  // One Invoke has to reach the listeners written in the scene file, seen through Door's Recorder,
  // as well as the one added in code.
  EXPECT_EQ(door->Counted, 3);
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "door.Ping"), 1);
  EXPECT_EQ(runtime, 1);
}

// Keys under "overrides" are paths of children below the template's root. An override can move
// such a child, give it an id and add components or children to it.
TEST_F(CoreTest, PrefabInstancesOverrideTheirTemplatesChildrenByPath) {
  // BuildScene returns the root objects in file order, so roots[0] is the prefab instance and
  // roots[1] is User. User refers to the id "cap", which exists only because the override declares
  // it.
  auto roots = engine->scenes().builder().BuildScene(engine::ParseJson(R"({"objects": [
      {"prefab": "prefabs/Button.prefab", "name": "B", "overrides": {"Cap": {"id": "cap", "position": [0, 2, 0],
        "components": [{"type": "Recorder", "Label": "on the cap"}], "children": [{"name": "Knob"}]}}},
      {"name": "User", "components": [{"type": "Recorder", "Other": {"ref": "cap"}}]}]})", "o.scene"), "o.scene");
  ASSERT_EQ(roots.size(), 2u);
  engine::Transform* cap = roots[0]->transform().Find("Cap");
  ASSERT_NE(cap, nullptr);
  EXPECT_EQ(cap->localPosition(), engine::Vec3(0, 2, 0));
  ASSERT_NE(cap->gameObject().GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(cap->gameObject().GetComponent<Recorder>()->Label, "on the cap");
  EXPECT_NE(cap->Find("Knob"), nullptr);
  EXPECT_EQ(roots[1]->GetComponent<Recorder>()->Other.Get(), &cap->gameObject()) << "the override's id is the scene's";

  // Three bad overrides: a child the template does not have, a deeper path that does not exist,
  // and a list where an object is needed. Knob was added only to the instance built above, so
  // "Cap/Knob" also shows that building an instance leaves its template unchanged.
  for (const char* json : {R"({"objects": [{"prefab": "prefabs/Button.prefab", "overrides": {"Lid": {}}}]})",
                           R"({"objects": [{"prefab": "prefabs/Button.prefab", "overrides": {"Cap/Knob": {}}}]})",
                           R"({"objects": [{"prefab": "prefabs/Button.prefab", "overrides": ["Cap"]}]})"}) {
    try {
      engine->scenes().builder().BuildScene(engine::ParseJson(json, "o.scene"), "o.scene");
      // Reached only if nothing was thrown. An exception of another type is not caught here and
      // fails the test through the framework.
      ADD_FAILURE() << "no error for " << json;
    } catch (const engine::ContentError& e) {
      EXPECT_THAT(std::string(e.what()), HasSubstr("overrides")) << e.what();
    }
  }
}

// The position given to Instantiate is in world space, even with a parent. With the parent at x =
// 10 and a requested x of 12, the local x becomes 12 - 10 = 2.
TEST_F(CoreTest, InstantiatePlacesAPrefabAndRunsItsHooks) {
  auto prefab = engine->resources().Load<engine::Prefab>("prefabs/Button.prefab");
  engine::GameObject& parent = world().CreateObject("Parent");
  parent.transform().SetPosition({10, 0, 0});
  engine::GameObject& go = engine::Instantiate(*prefab, {12, 1, 0}, engine::Quat(1, 0, 0, 0), &parent.transform());
  EXPECT_EQ(go.transform().parent(), &parent.transform());
  EXPECT_NEAR(go.transform().position().x, 12.0f, 1e-5f);
  EXPECT_NEAR(go.transform().localPosition().x, 2.0f, 1e-5f);
  EXPECT_TRUE(go.GetComponent<Presser>()->IsActiveAndEnabled());
}

// A bad scene names the file, the object and the field, and nothing of it reaches the world.
TEST_F(CoreTest, BrokenSceneFilesFailWithOneClearMessage) {
  // One broken file and the fragments its message must contain. All of the fragments have to
  // appear, in any order.
  struct Case {
    const char* json;
    std::vector<const char*> mentions;
  };
  // Object names are matched with their quotes, so a stray letter A in a message does not count.
  // In the last two cases B refers to its own id, which is written after its components, so ids
  // must be known before references are resolved. B has no Recorder in either of them, yet the
  // unknown method "Fly" must still be named.
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", {"t.scene", "\"A\"", "components[0]", "Nope"}},
      {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "Colour": 1}]}]})",
       {"t.scene", "\"A\"", "Recorder.Colour", "unknown field"}},
      {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "Label": 5}]}]})",
       {"\"A\"", "Recorder.Label", "expected a string"}},
      {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "Other": {"ref": "ghost"}}]}]})",
       {"\"A\"", "Recorder.Other", "ghost"}},
      {R"({"objects": [{"name": "A", "position": [1, 2]}]})", {"\"A\"", "position", "3 numbers"}},
      {R"({"objects": [{"name": "A", "tag": "Bogus"}]})", {"\"A\"", "tag", "Bogus"}},
      {R"({"objects": [{"name": "A", "colour": 1}]})", {"\"A\"", "colour", "unknown key"}},
      {R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})", {"\"B\"", "id", "twice"}},
      {R"({"objects": [{"prefab": "prefabs/Missing.prefab", "name": "P"}]})", {"\"P\"", "prefab", "missing asset"}},
      {R"({"objects": [{"prefab": "../../secret.prefab", "name": "P"}]})", {"\"P\"", "prefab", "leaves the assets"}},
      {R"({"objects": [{"name": "B", "components": [{"type": "Presser", "OnPressed": [{"target": {"ref": "B"},
          "component": "Recorder", "method": "Ping"}]}], "id": "B"}]})",
       {"\"B\"", "Presser.OnPressed[0]", "has no Recorder"}},
      {R"({"objects": [{"name": "B", "components": [{"type": "Presser", "OnPressed": [{"target": {"ref": "B"},
          "component": "Recorder", "method": "Fly"}]}], "id": "B"}]})",
       {"\"B\"", "Presser.OnPressed[0]", "Fly"}},
  };
  for (const Case& c : cases) {
    // Taken anew for each case, so that one case leaving objects behind does not make the later
    // ones fail too.
    const auto before = world().ObjectCount();
    try {
      engine->scenes().builder().BuildScene(engine::ParseJson(c.json, "t.scene"), "t.scene");
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const engine::ContentError& e) {
      const std::string message = e.what();
      // The message must fit on one line, whatever the nesting depth of the error.
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
      for (const char* m : c.mentions) EXPECT_THAT(message, HasSubstr(m)) << c.json;
    }
    // Some cases fail only after an earlier object was read, such as the second use of id "x" in B
    // after A. The count must still match, and the empty log shows that no creation hook ran
    // before the error was found.
    EXPECT_EQ(world().ObjectCount(), before);
    EXPECT_TRUE(Log().empty());
  }
}

// Index 7 is not a loadable scene. The error must come before the current scene is unloaded, so
// both the root count and the active index stay as they were.
TEST_F(CoreTest, AFailedLoadLeavesTheCurrentSceneAsItWas) {
  engine->scenes().LoadScene(1);
  const auto roots = world().Roots().size();
  EXPECT_THROW(engine->scenes().LoadScene(7), engine::ContentError);
  EXPECT_EQ(world().Roots().size(), roots);
  EXPECT_EQ(engine->scenes().activeScene().buildIndex, 1);
}

// The load advances while frames run and is activated inside RunFrame. Until then its progress
// stays at or below 0.9; 1.0 is reported only once the new scene is active.
TEST_F(CoreTest, AsynchronousLoadReportsProgressAndActivatesAtTheEndOfAFrame) {
  engine->scenes().LoadScene(1);
  auto op = engine->scenes().LoadSceneAsync(0);
  std::vector<float> progress;
  // The limit of 200 rounds turns a load that never finishes into a failed assertion instead of a
  // hang.
  for (int i = 0; i < 200 && !op->isDone(); ++i) {
    progress.push_back(op->progress());
    // Below 0.9 the load is still in preparation, so the loop gives it real time; RunFrame's 0.02
    // s is only simulated time. From 0.9 on, all that remains is activation, which needs a frame
    // and no waiting.
    if (op->progress() < 0.9f) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    engine->RunFrame(0.02f);
  }
  ASSERT_TRUE(op->isDone());
  EXPECT_TRUE(op->error().empty());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  // Sorted samples mean the progress never went backwards. They were all taken before completion,
  // which is why none may exceed 0.9.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  for (float p : progress) EXPECT_LE(p, 0.9f);
  EXPECT_EQ(engine->scenes().activeScene().buildIndex, 0);
  EXPECT_NE(engine::FindWithTag("Start"), nullptr);
}

// With waitForLoads set, a single frame is enough to complete the load, with no sleeping or
// polling as in the test above. That makes the frame of activation predictable.
TEST(WaitForLoads, AnAsynchronousLoadActivatesAtTheEndOfItsFrame) {
  engine::EngineOptions o = coretest::FixtureOptions();
  o.waitForLoads = true;
  engine::Engine e(o);
  // This engine does not come from the fixture, so the component type and the field that the scene
  // uses must be registered here, before the load starts.
  e.registry().Register<coretest::Recorder>("Recorder").Field("Label", &coretest::Recorder::Label);
  auto op = e.scenes().LoadSceneAsync(1);
  EXPECT_FALSE(op->isDone());
  e.RunFrame(0.02f);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(op->error(), "");
  EXPECT_EQ(e.scenes().activeScene().buildIndex, 1);
}

// Gives each test an assets folder in the temporary directory that it can fill with broken files,
// and turns an engine's startup failure into a string to compare.
class BadAssetsTest : public ::testing::Test {
 protected:
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "ferrolune-bad-assets";
  void SetUp() override {
    // The folder name is fixed, so an interrupted earlier run may have left files that would
    // change the result.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // next Error() call. Writing the same name again replaces the old content.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
  // Constructs an engine on the folder and returns the message of the ContentError it throws, or
  // an empty string if startup succeeds. Other exceptions pass through to the test.
  std::string Error() {
    engine::EngineOptions o;
    o.assets = dir;
    try {
      engine::Engine e(o);
    } catch (const engine::ContentError& ex) {
      return ex.what();
    }
    return "";
  }
};

// The steps build on each other: each one repairs the previous error far enough for the next to
// show, so their order matters.
TEST_F(BadAssetsTest, MissingOrBrokenBuildListsAreReported) {
  EXPECT_THAT(Error(), HasSubstr("build.json"));
  Write("build.json", "{ not json");
  EXPECT_THAT(Error(), HasSubstr("not valid JSON"));
  Write("build.json", R"({"scenes": ["scenes/None.scene"]})");
  EXPECT_THAT(Error(), HasSubstr("not found"));
  Write("build.json", R"({"scenes": []})");
  EXPECT_THAT(Error(), HasSubstr("no scene"));
  Write("build.json", R"({"scenes": ["scenes/A.scene"]})");
  // An empty object is enough here: startup accepts the listed scene once its file exists, as the
  // error-free start below confirms.
  Write("scenes/A.scene", "{}");
  Write("project.json", R"({"layers": 3})");
  EXPECT_THAT(Error(), HasSubstr("project.json"));
  // Without project.json the engine starts, so that file is optional, but a present one must be
  // well formed.
  std::filesystem::remove(dir / "project.json");
  EXPECT_EQ(Error(), "");
  // TearDown removes the folder again, which is harmless because remove_all accepts a path that is
  // already gone.
  std::filesystem::remove_all(dir);
  EXPECT_THAT(Error(), HasSubstr("assets folder not found"));
}

// A destroy still waiting for the end of the frame when its scene is unloaded: the object
// goes with the scene, and the wait list lets go of it before it is freed.
TEST_F(CoreTest, AnObjectWaitingToBeDestroyedGoesWithItsScene) {
  engine->scenes().LoadScene(0);
  engine::Ref<engine::GameObject> spawn(engine::FindWithTag("Start"));
  ASSERT_TRUE(spawn);
  // Both the object and one of its own components are put on the wait list, so the unload has to
  // clear entries of both kinds.
  engine::Destroy(*spawn);
  engine::Destroy(*spawn->GetComponent<Recorder>());
  engine->scenes().LoadScene(1);
  EXPECT_FALSE(spawn);
  // The end of this frame works through the wait list. An entry left from the old scene would
  // refer to a freed object.
  EXPECT_NO_THROW(engine->RunFrame(0.02f));
}
