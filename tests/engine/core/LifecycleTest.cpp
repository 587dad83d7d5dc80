/*
 * Runs an engine frame by frame and checks which hooks its behaviours get, in what order and how
 * often. The behaviours append a line to the shared Log from their hooks; a test then compares the
 * whole log, or remembers its size and uses Since to look only at what came later. Creation,
 * activation, destruction and scene unloading are driven through the world between frames, and the
 * length passed to RunFrame decides whether a fixed step falls into a frame. The tests of time
 * read the engine's clocks instead of the log.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <new>
#include <optional>
#include <thread>

#include "CoreFixture.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

using ::testing::ElementsAre;
using namespace coretest;

namespace {

// Shows where coroutines run within a frame: each of its two frame hooks and each pass of its
// routine leaves a line.
class Stepper : public engine::Behaviour {
 public:
  void Start() override {
    // The lambda is called on the spot and captures nothing. The routine outlives the lambda
    // object, so a captured variable would be gone by the time it is resumed.
    StartCoroutine([]() -> engine::Routine {
      for (;;) {
        Log().push_back("routine");
        // Hands control back until the next frame; without it the endless loop would never return
        // to the engine.
        co_yield nullptr;
      }
    }());
  }
  void Update() override { Log().push_back("Update"); }
  void LateUpdate() override { Log().push_back("LateUpdate"); }
};

// Overrides Update only; LateOnly's LateUpdate comes from a class in between.
class UpdateOnly : public engine::Behaviour {
 public:
  void Update() override { Log().push_back("UpdateOnly.Update"); }
};
// Puts `name` into its log lines, so a derived class that sets it can be told apart while
// inheriting both hooks.
class Steps : public engine::Behaviour {
 public:
  void FixedUpdate() override { Log().push_back(name + ".FixedUpdate"); }
  void LateUpdate() override { Log().push_back(name + ".LateUpdate"); }
  std::string name = "Steps";
};
// Overrides no hook itself. Its FixedUpdate and LateUpdate are those of Steps, so the engine must
// notice overrides made anywhere between Behaviour and the registered type.
class LateOnly : public Steps {
 public:
  LateOnly() { name = "LateOnly"; }
};
// Not registered, below a registered type: its own Update is called all the same.
class UnregisteredUpdate : public UpdateOnly {
 public:
  void LateUpdate() override { Log().push_back("UnregisteredUpdate.LateUpdate"); }
};

}  // namespace

TEST_F(CoreTest, EachBehaviourGetsTheFrameHooksItsTypeOverrides) {
  engine->registry().Register<UpdateOnly>("UpdateOnly");
  engine->registry().Register<LateOnly>("LateOnly");
  auto& go = world().CreateObject("hooks");
  go.AddComponent<UpdateOnly>();
  go.AddComponent<LateOnly>();
  go.AddComponent<UnregisteredUpdate>();
  engine->RunFrame(0.02f);
  // The order goes by phase, not by component. UpdateOnly.Update appears twice because
  // UnregisteredUpdate inherits it; the 0.02 s frame holds one fixed step, which only LateOnly
  // answers.
  EXPECT_THAT(Log(), ElementsAre("LateOnly.FixedUpdate", "UpdateOnly.Update", "UpdateOnly.Update",
                                 "LateOnly.LateUpdate", "UnregisteredUpdate.LateUpdate"));
}

// The frame list closes up after a destroy: everyone after the gap keeps every hook.
TEST_F(CoreTest, FrameHooksOutlastADestroyBeforeThem) {
  engine->registry().Register<UpdateOnly>("UpdateOnly");
  engine->registry().Register<LateOnly>("LateOnly");
  // Created first, so its component stands ahead of the others and leaves a gap before them when
  // it goes.
  auto& doomed = world().CreateObject("doomed");
  doomed.AddComponent<LateOnly>();
  auto& go = world().CreateObject("hooks");
  go.AddComponent<UpdateOnly>();
  go.AddComponent<LateOnly>();
  engine->RunFrame(0.02f);
  // Takes effect at the end of the next frame, which is why one more frame passes before the log
  // is read.
  world().Destroy(doomed);
  engine->RunFrame(0.02f);
  const auto from = Log().size();
  engine->RunFrame(0.02f);
  EXPECT_THAT(Since(from), ElementsAre("LateOnly.FixedUpdate", "UpdateOnly.Update", "LateOnly.LateUpdate"));
}

TEST_F(CoreTest, CreationHooksRunAtInstantiationAndStartBeforeTheFirstStep) {
  Spawn("a");
  EXPECT_THAT(Log(), ElementsAre("a.Awake", "a.OnEnable"));
  engine->RunFrame(0.02f);
  EXPECT_THAT(Log(), ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"));
}

TEST_F(CoreTest, UpdateThenRoutinesThenLateUpdate) {
  auto& go = world().CreateObject("s");
  go.AddComponent<Stepper>();
  engine->RunFrame(0.01f);  // Start runs the routine's first step
  const auto from = Log().size();
  engine->RunFrame(0.01f);
  EXPECT_THAT(Since(from), ElementsAre("Update", "routine", "LateUpdate"));
}

TEST_F(CoreTest, FixedStepsFollowScaledTime) {
  struct Case {
    float timeScale, dt;
    int frames, steps;
  };
  // With steps of 0.02 s the count is frames × dt × scale / 0.02: ten frames of 0.01 s at scale 1
  // give 0.1 / 0.02 = 5, and ten of 0.04 s at scale 0.5 give 0.2 / 0.02 = 10.
  for (const Case c : {Case{1, 0.02f, 10, 10}, Case{1, 0.01f, 10, 5}, Case{0.5f, 0.04f, 10, 10}, Case{0, 0.02f, 10, 0},
                       Case{2, 0.02f, 5, 10}}) {
    // Starts each case afresh; otherwise the log lines of the earlier cases would be counted
    // again.
    SetUp();
    Spawn("a");
    engine::Time::SetTimeScale(c.timeScale);
    for (int i = 0; i < c.frames; ++i) engine->RunFrame(c.dt);
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "a.FixedUpdate"), c.steps)
        << "time scale " << c.timeScale << ", frame " << c.dt;
    // Update follows frames, not scaled time: at scale 0 there are no fixed steps but still ten
    // updates.
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "a.Update"), c.frames);
  }
}

TEST_F(CoreTest, FrameTimeIsCappedAndScaled) {
  engine::Time::SetTimeScale(0.5f);
  engine->RunFrame(2.0f);
  // The cap comes before the scale: 2 s becomes 1/3 s, and half of that is 1/6 s. Scaling first
  // would give 1 s, capped to 1/3 s.
  EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 1.0f / 6.0f);
  EXPECT_EQ(engine::Time::frameCount(), 1);
}

// The running time counts what the frames' cap leaves out (a long load, a stalled window);
// headless and fixed-step runs count their simulated frames, so they repeat exactly.
TEST(RunningTime, IsTheWallClockInAWindowAndTheSimulatedClockOtherwise) {
  const struct {
    const char* what;
    bool headless;
    std::optional<float> fixedDeltaTime;
    bool wall;
  } cases[] = {
      {"a window", false, std::nullopt, true},
      {"headless", true, std::nullopt, false},
      {"fixed steps in a window", false, 0.05f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::EngineOptions o = FixtureOptions();
    o.headless = c.headless;
    o.fixedDeltaTime = c.fixedDeltaTime;
    engine::Engine e(o);
    // Real time must outrun the simulated time for the two clocks to differ: 0.4 s of sleep
    // against 0.01 + 1/3, about 0.343 s, of frames.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    e.RunFrame(0.01f);
    e.RunFrame(2.0f);  // counted as 1/3 s by the frames
    const double frames = 0.01 + 1.0 / 3.0;
    EXPECT_NEAR(engine::Time::unscaledTime(), frames, 1e-6);
    if (c.wall) EXPECT_GE(engine::Time::realtimeSinceStartup(), 0.4);
    else EXPECT_DOUBLE_EQ(engine::Time::realtimeSinceStartup(), engine::Time::unscaledTime());
  }
}

TEST_F(CoreTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  Recorder& r = Spawn("a");
  engine::Ref<engine::GameObject> ref(r.gameObject());
  engine->RunFrame(0.02f);
  // From the next frame's end `r` refers to a destroyed component; only `ref` may still be asked,
  // as it turns false.
  world().Destroy(r.gameObject());
  EXPECT_TRUE(ref);
  const auto from = Log().size();
  engine->RunFrame(0.02f);
  EXPECT_THAT(Since(from), ElementsAre("a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"));
  EXPECT_FALSE(ref);
  EXPECT_EQ(world().ObjectCount(), 0u);
}

TEST_F(CoreTest, InactiveObjectsGetNoHooksUntilActivated) {
  auto go = std::make_unique<engine::GameObject>("a");
  // Has to happen before Adopt, which would otherwise run Awake and OnEnable at once.
  go->SetActive(false);
  go->AddComponent<Recorder>().Label = "a";
  engine::GameObject& obj = world().Adopt(std::move(go));
  engine->RunFrame(0.02f);
  EXPECT_TRUE(Log().empty());
  obj.SetActive(true);
  EXPECT_THAT(Log(), ElementsAre("a.Awake", "a.OnEnable"));
}

TEST_F(CoreTest, DeactivatingAParentDisablesItsChildrenOnce) {
  Recorder& parent = Spawn("p");
  Spawn("c", &parent.transform());
  const auto from = Log().size();
  parent.gameObject().SetActive(false);
  EXPECT_THAT(Since(from), ElementsAre("p.OnDisable", "c.OnDisable"));
  parent.gameObject().SetActive(true);
  // `from` has not moved, so the list holds both halves. A second OnDisable or OnEnable for the
  // child would show up here.
  EXPECT_THAT(Since(from), ElementsAre("p.OnDisable", "c.OnDisable", "p.OnEnable", "c.OnEnable"));
}

TEST_F(CoreTest, DisabledBehavioursGetNoFrameHooks) {
  Recorder& r = Spawn("a");
  // Disabled before any frame has run, so Start is still owed and comes only after the later
  // OnEnable. `from` is taken afterwards and leaves out whatever this call logs.
  r.SetEnabled(false);
  const auto from = Log().size();
  engine->RunFrame(0.02f);
  EXPECT_THAT(Since(from), ElementsAre());
  r.SetEnabled(true);
  engine->RunFrame(0.02f);
  EXPECT_THAT(Since(from), ElementsAre("a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"));
}

TEST_F(CoreTest, ObjectsCreatedDuringUpdateStartNextFrame) {
  struct Spawner : engine::Behaviour {
    bool done = false;
    void Update() override {
      if (done) return;
      // Without the flag the second frame would create another object and add its creation hooks
      // to the log.
      done = true;
      auto go = std::make_unique<engine::GameObject>("late");
      // The label is set before Adopt because Awake already logs it there.
      go->AddComponent<Recorder>().Label = "late";
      engine::Engine::Current().world().Adopt(std::move(go));
    }
  };
  world().CreateObject("spawner").AddComponent<Spawner>();
  // Two frames of 0.005 s stay below one fixed step of 0.02 s, so no FixedUpdate appears in either
  // list.
  engine->RunFrame(0.005f);
  EXPECT_THAT(Log(), ElementsAre("late.Awake", "late.OnEnable"));
  engine->RunFrame(0.005f);
  EXPECT_THAT(Log(), ElementsAre("late.Awake", "late.OnEnable", "late.Start", "late.Update", "late.LateUpdate"));
}

namespace {

// Looks for recorders below it from its Awake, as a ball finds its look child.
class ChildFinder : public engine::Behaviour {
 public:
  // Stays -1 if Awake never ran, which differs from having found nothing.
  int found = -1;
  int foundIncludingInactive = -1;
  void Awake() override {
    found = static_cast<int>(gameObject().GetComponentsInChildren<Recorder>().size());
    foundIncludingInactive = static_cast<int>(gameObject().GetComponentsInChildren<Recorder>(true).size());
  }
};

}  // namespace

TEST_F(CoreTest, AnAwakeningParentSeesItsActiveChildren) {
  auto& parent = world().CreateObject("parent");
  // Kept inactive while the tree is put together, so the finder's Awake waits until all the
  // children are in place.
  parent.SetActive(false);
  auto& shown = world().CreateObject("shown");
  shown.AddComponent<Recorder>();
  shown.transform().SetParent(&parent.transform());
  auto& hidden = world().CreateObject("hidden");
  hidden.AddComponent<Recorder>();
  hidden.SetActive(false);
  hidden.transform().SetParent(&parent.transform());
  auto& below = world().CreateObject("below hidden");
  below.AddComponent<Recorder>();
  below.transform().SetParent(&hidden.transform());
  auto& finder = parent.AddComponent<ChildFinder>();

  parent.SetActive(true);
  // Only "shown" counts. "hidden" is inactive itself, and "below hidden" is not switched off but
  // sits under an inactive parent; asking for inactive ones too finds all three.
  EXPECT_EQ(finder.found, 1);
  EXPECT_EQ(finder.foundIncludingInactive, 3);
}

// Objects waiting for their end-of-frame destroy when their scene is unloaded leave nothing
// behind that the next frame would touch (the sanitized build reads freed memory otherwise).
TEST_F(CoreTest, UnloadingASceneDropsItsPendingDestroys) {
  auto& doomed = world().CreateObject("doomed");
  auto& keeper = world().CreateObject("keeper");
  auto& part = keeper.AddComponent<Stepper>();
  world().Destroy(doomed);
  // Two kinds of destroy are waiting now: a whole object, and a component of an object that would
  // otherwise have stayed.
  world().Destroy(part);
  world().UnloadScene(keeper.sceneIndex());
  EXPECT_TRUE(world().RootObjectsOfScene(0).empty());
  engine->RunFrame(0.02f);
  EXPECT_EQ(world().Find("keeper"), nullptr);
}

// A hook that runs out of memory: one line naming the scene, the component and the object.
class Hungry : public engine::Behaviour {
 public:
  void Update() override { throw std::bad_alloc(); }
};

TEST_F(CoreTest, AHookErrorNamesTheSceneTheComponentAndTheObject) {
  engine->registry().Register<Hungry>("Hungry");
  // Makes Second.scene the current scene, whose path the message must give for an object created
  // by hand afterwards.
  engine->scenes().LoadScene(1);
  world().CreateObject("eater").AddComponent<Hungry>();
  engine->RunFrame(0.02f);
  // The exception does not leave RunFrame but is kept as text. ASSERT stops here if there is none,
  // as the next line dereferences it.
  ASSERT_TRUE(world().hookError());
  EXPECT_EQ(*world().hookError(), "scenes/Second.scene: error in Hungry.Update on \"eater\": out of memory");
}
