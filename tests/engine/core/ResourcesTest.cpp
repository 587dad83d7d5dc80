/*
 * Checks how assets, preferences and events behave over time. The asset tests use a loader for
 * .thing files registered before each test, and compare pointers to see that lookups of one file
 * share one object, which a scene change releases once nothing holds it. The preference test
 * writes a store to a temporary folder and reads it back through a second one. The event test
 * changes the subscribers while they are being called.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "CoreFixture.h"
#include "engine/core/ContentError.h"
#include "engine/core/Json.h"

using namespace coretest;

class ResourcesTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    engine->resources().RegisterLoader<Thing>({".thing"}, [](const std::filesystem::path& file, const std::string& path) {
      auto t = std::make_shared<Thing>();
      t->value = engine::ReadJsonFile(file, path)["value"].get<int>();
      return t;
    });
  }
};

TEST_F(ResourcesTest, LoadsAFolderInNameOrderAndSharesEachAsset) {
  auto all = engine->resources().LoadAll<Thing>("Things");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->value, 0);
  EXPECT_EQ(all[1]->value, 1);
  EXPECT_EQ(engine->resources().LoadResource<Thing>("Things/b"), all[1]);
  // An unknown resource name gives null, whereas Load below throws for a missing file.
  EXPECT_EQ(engine->resources().LoadResource<Thing>("Things/zz"), nullptr);
}

TEST_F(ResourcesTest, RejectsPathsOutsideTheAssetsFolderAndMissingFiles) {
  EXPECT_THROW(engine->resources().Load<Thing>("../outside.thing"), engine::ContentError);
  EXPECT_THROW(engine->resources().Load<Thing>("/etc/passwd.thing"), engine::ContentError);
  EXPECT_THROW(engine->resources().Load<Thing>("resources/Things/missing.thing"), engine::ContentError);
  EXPECT_THROW(engine->resources().Load<Thing>("resources/Things/ignored.txt"), engine::ContentError);
  // Starts inside the assets folder and leaves it only when its second \"..\" is followed. TryLoad
  // answers with null where Load throws.
  EXPECT_EQ(engine->resources().TryLoad<Thing>("resources/../../x.thing"), nullptr);
}

TEST(PreferenceStoreTest, RoundTripsAndReadsBrokenFilesAsEmpty) {
  const auto dir = std::filesystem::temp_directory_path() / "ferrolune-prefs-test";
  // Clears what an interrupted run may have left. The folder is then missing too, so the store has
  // to create it.
  std::filesystem::remove_all(dir);
  const auto file = dir / "prefs.json";
  {
    engine::PreferenceStore store(file);
    store.SetInt("Music", 1);
    store.SetFloat("Volume", 0.25f);
    ASSERT_TRUE(store.Save());
  }
  engine::PreferenceStore again(file);
  EXPECT_EQ(again.GetInt("Music"), 1);
  EXPECT_FLOAT_EQ(again.GetFloat("Volume"), 0.25f);
  EXPECT_EQ(again.GetInt("Volume", 7), 7);  // a float is no integer
  EXPECT_EQ(again.GetInt("Missing", 3), 3);
  EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.tmp"));

  // The temporary stream is closed at the end of the statement, so the broken text is on disk
  // before the next store reads it.
  std::ofstream(file) << "{ broken";
  engine::PreferenceStore broken(file);
  EXPECT_FALSE(broken.HasKey("Music"));
  std::filesystem::remove_all(dir);
}

TEST(EventTest, InvokesInOrderAndToleratesChangesDuringInvocation) {
  engine::Event<int> e;
  std::vector<std::string> calls;
  // Declared ahead of its value because the first handler captures it by reference; the real id is
  // filled in before Invoke.
  engine::Subscription second = 0;
  e.Subscribe([&](int v) {
    calls.push_back("first " + std::to_string(v));
    e.Unsubscribe(second);
    e.Subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });
  });
  second = e.Subscribe([&](int) { calls.push_back("second"); });
  // The first handler removes the second before its turn and adds a \"late\" one, which waits for
  // the next call. Invoke(2) runs first and that late one; the late one added meanwhile is not
  // called.
  e.Invoke(1);
  e.Invoke(2);
  EXPECT_THAT(calls, ::testing::ElementsAre("first 1", "first 2", "late 2"));
}

// A scene change drops what only the old scene used, so a long play that goes back and forth
// holds no more than its first round did; what something still holds stays shared.
TEST_F(ResourcesTest, ASceneChangeReleasesTheAssetsNothingHoldsAndKeepsTheRest) {
  engine::Resources& resources = engine->resources();
  engine->scenes().LoadScene(0);
  // A weak pointer does not keep the asset alive, so after the scene change it tells whether the
  // engine has let go of it.
  std::weak_ptr<Thing> dropped = resources.Load<Thing>("resources/Things/a.thing");
  const std::shared_ptr<Thing> kept = resources.Load<Thing>("resources/Things/b.thing");
  engine->scenes().LoadScene(2);
  EXPECT_TRUE(dropped.expired());
  EXPECT_EQ(resources.Load<Thing>("resources/Things/b.thing"), kept);

  engine->scenes().LoadScene(0);
  // Taken with scene 0 loaded, as at the end of each round below, so the counts compare like with
  // like.
  const std::size_t assets = resources.size(), files = engine->scenes().parseCache().size();
  for (int round = 0; round < 3; ++round) {
    engine->scenes().LoadScene(2);
    engine->scenes().LoadScene(1);
    engine->scenes().LoadScene(0);
    EXPECT_EQ(resources.size(), assets) << "round " << round;
    EXPECT_EQ(engine->scenes().parseCache().size(), files) << "round " << round;
  }
}
