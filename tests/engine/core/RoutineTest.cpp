/*
 * Starts routines and delayed calls on a host behaviour and counts how far they get in frames of
 * 0.02 s. A routine runs to its first wait inside the start call, so a count is one more than the
 * number of resumptions. The tests then change the host's state, the time scale or a condition and
 * check which routines go on.
 */
#include <gmock/gmock.h>

#include "CoreFixture.h"
#include "engine/core/Time.h"

using namespace coretest;

namespace {

class Host : public engine::Behaviour {
 public:
  int steps = 0;
  void Ping() { ++pings; }
  int pings = 0;
};

// The wait is copied into the routine, but the counter is a reference and must outlive the last
// resumption.
engine::Routine Counter(int& steps, engine::Wait wait) {
  for (;;) {
    ++steps;
    co_yield wait;
  }
}

}  // namespace

class RoutineTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // Invoke and its relatives take the method as a string, so Ping needs a registered name.
    engine->registry().Register<Host>("Host").Method("Ping", &Host::Ping);
    host = &world().CreateObject("host").AddComponent<Host>();
  }
  Host* host = nullptr;
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCall) {
  host->StartCoroutine(Counter(host->steps, engine::Wait::NextFrame()));
  EXPECT_EQ(host->steps, 1);
  engine->RunFrame(0.02f);
  EXPECT_EQ(host->steps, 2);
}

TEST_F(RoutineTest, RoutinesAreDroppedWhenTheHostGoesInactive) {
  host->StartCoroutine(Counter(host->steps, engine::Wait::NextFrame()));
  host->gameObject().SetActive(false);
  engine->RunFrame(0.02f);
  host->gameObject().SetActive(true);
  engine->RunFrame(0.02f);
  // Going inactive drops the routine for good; activating the host again does not resume it.
  EXPECT_EQ(host->steps, 1);
  EXPECT_EQ(world().scheduler().RoutineCount(), 0u);
}

TEST_F(RoutineTest, RoutinesKeepRunningWhileTheBehaviourIsDisabled) {
  host->StartCoroutine(Counter(host->steps, engine::Wait::NextFrame()));
  host->SetEnabled(false);
  engine->RunFrame(0.02f);
  EXPECT_EQ(host->steps, 2);
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnHostStopsAtOnce) {
  int steps = 0;
  host->StartCoroutine([](Host& h, int& n) -> engine::Routine {
    co_yield nullptr;
    ++n;
    // The routine still runs on to its next yield but is never resumed, so the second increment is
    // not reached.
    h.gameObject().SetActive(false);
    co_yield nullptr;
    ++n;
  }(*host, steps));
  engine->RunFrame(0.02f);
  engine->RunFrame(0.02f);
  EXPECT_EQ(steps, 1);
}

TEST_F(RoutineTest, WaitsForScaledAndRealTime) {
  int scaled = 0, real = 0;
  engine::Time::SetTimeScale(0.5f);
  host->StartCoroutine(Counter(scaled, engine::Wait::Seconds(0.1f)));
  host->StartCoroutine(Counter(real, engine::Wait::RealSeconds(0.1f)));
  for (int i = 0; i < 12; ++i) engine->RunFrame(0.02f);  // 0.24 s real, 0.12 s scaled
  // Each count includes the first step. 0.12 s of scaled time holds one wait of 0.1 s, and 0.24 s
  // of real time holds two.
  EXPECT_EQ(scaled, 2);
  EXPECT_EQ(real, 3);
}

TEST_F(RoutineTest, WaitUntilAPredicate) {
  bool open = false;
  int steps = 0;
  host->StartCoroutine(Counter(steps, engine::Wait::Until([&] { return open; })));
  engine->RunFrame(0.02f);
  EXPECT_EQ(steps, 1);
  open = true;
  engine->RunFrame(0.02f);
  EXPECT_EQ(steps, 2);
}

TEST_F(RoutineTest, StopCoroutineEndsOneRoutine) {
  int a = 0, b = 0;
  auto handle = host->StartCoroutine(Counter(a, engine::Wait::NextFrame()));
  host->StartCoroutine(Counter(b, engine::Wait::NextFrame()));
  host->StopCoroutine(handle);
  engine->RunFrame(0.02f);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
}

TEST_F(RoutineTest, DelayedAndRepeatingCallsByName) {
  host->Invoke("Ping", 0.05f);
  // Two frames reach 0.04 s, short of the 0.05 s delay; the third reaches 0.06 s and makes the
  // call.
  for (int i = 0; i < 2; ++i) engine->RunFrame(0.02f);
  EXPECT_EQ(host->pings, 0);
  engine->RunFrame(0.02f);
  EXPECT_EQ(host->pings, 1);
  EXPECT_FALSE(host->IsInvoking("Ping"));

  host->InvokeRepeating("Ping", 0.02f, 0.04f);
  for (int i = 0; i < 5; ++i) engine->RunFrame(0.02f);  // due at +0.02, +0.06, +0.10
  // Three repeats on top of the single call above make 4.
  EXPECT_EQ(host->pings, 4);
  host->CancelInvoke("Ping");
  for (int i = 0; i < 5; ++i) engine->RunFrame(0.02f);
  EXPECT_EQ(host->pings, 4);
  // An unknown name is refused at the call itself, not when the delay runs out.
  EXPECT_THROW(host->Invoke("NoSuchMethod", 0), std::invalid_argument);
}

TEST_F(RoutineTest, DelayedCallsHaltWhileTimeIsFrozen) {
  host->Invoke("Ping", 0.01f);
  // Five frames pass 0.1 s of unscaled time, ten times the delay, yet the call stays pending
  // because its clock is scaled.
  engine::Time::SetTimeScale(0);
  for (int i = 0; i < 5; ++i) engine->RunFrame(0.02f);
  EXPECT_EQ(host->pings, 0);
}
