/*
 * Checks tweens that run as coroutines on a host behaviour and hand values from 0 to 1 to a
 * callback. The create call already runs the first step: it delivers 0 and then advances t by the
 * step times the frame time, and each later frame delivers the t reached before. A value therefore
 * shows up one frame after it was computed, and SetUp has to run a frame before any tween exists.
 * The returned controller can stop, finish, pause or resume the tween between frames.
 */
#include <gmock/gmock.h>

#include "game/GameFixture.h"
#include "engine/core/Time.h"
#include "game/foundation/CoroutineExtension.h"

using ::testing::ElementsAre;
using Coroutine::CoroutineExtension;
using Coroutine::State;

namespace {

// Records what a tween does: every value, and the completions with the state seen inside.
struct Recorder {
  std::vector<float> values;
  std::vector<State> completions;
  Coroutine::CoroutineController::Ptr controller;
  // The callbacks hold a pointer to this Recorder, so it must stay alive and in place while a
  // tween can still call them.
  std::function<void(float)> Function() {
    return [this](float t) { values.push_back(t); };
  }
  std::function<void()> Complete() {
    // The controller is still null when a completion runs inside the create call, before the
    // result is assigned; Running is recorded then.
    return [this] { completions.push_back(controller ? controller->CurrentState : State::Running); };
  }
};

class TweenTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    host = &engine->world().CreateObject("host").AddComponent<engine::Behaviour>();
    Frame();  // the frame time the first advance reads: 0.25 s
  }
  engine::Behaviour* host = nullptr;
  Recorder r;
};

}  // namespace

TEST_F(TweenTest, TimedTweenRunsFromZeroToExactlyOneThenCompletes) {
  // A step of 2 per second at 0.25 s a frame advances t by 0.5, which gives the values 0, 0.5 and
  // 1.
  r.controller = CoroutineExtension::CreateCoroutine(*host, 2.0f, r.Function());
  r.controller->OnComplete(r.Complete());
  EXPECT_THAT(r.values, ElementsAre(0.0f));  // the first step runs inside the create call
  Frame();
  EXPECT_THAT(r.values, ElementsAre(0.0f, 0.5f));
  EXPECT_TRUE(r.completions.empty());
  Frame();
  EXPECT_THAT(r.values, ElementsAre(0.0f, 0.5f, 1.0f));
  EXPECT_THAT(r.completions, ElementsAre(State::Running));  // still Running inside the callback
  EXPECT_EQ(r.controller->CurrentState, State::Finished);
  Frame();
  EXPECT_EQ(r.values.size(), 3u);
}

TEST_F(TweenTest, AFirstFrameLongerThanTheTweenJumpsStraightToOne) {
  // 10 times 0.25 would put t at 2.5; it is clamped, so the callback gets exactly 1.
  r.controller = CoroutineExtension::CreateCoroutine(*host, 10.0f, r.Function(), r.Complete());
  Frame();
  EXPECT_THAT(r.values, ElementsAre(0.0f, 1.0f));
  EXPECT_EQ(r.completions.size(), 1u);
}

TEST_F(TweenTest, StepZeroRepeatsZeroUntilStopped) {
  r.controller = CoroutineExtension::CreateCoroutine(*host, 0.0f, r.Function(), r.Complete());
  for (int i = 0; i < 5; ++i) Frame();
  // One value comes from the create call and one from each of the five frames.
  EXPECT_THAT(r.values, ElementsAre(0, 0, 0, 0, 0, 0));
  r.controller->Stop();
  Frame();
  EXPECT_EQ(r.values.size(), 6u);
  EXPECT_TRUE(r.completions.empty());
}

TEST_F(TweenTest, ScaledTimescaleFreezesWithTheGame) {
  r.controller = CoroutineExtension::CreateCoroutine(*host, 1.0f, r.Function());
  // Chained after the create call has made its first advance, so it governs only the advances that
  // follow.
  r.controller->SetTimescale(&CoroutineExtension::ScaledFrameTime);
  engine::Time::SetTimeScale(0);
  Frame();
  Frame();
  Frame();
  // The first advance used the default (0.25 s); the chained timescale holds t from then on.
  EXPECT_THAT(r.values, ElementsAre(0.0f, 0.25f, 0.25f, 0.25f));
}

// Unless the tween is told that a stop skips its completion.
TEST_F(TweenTest, StopIsSilentUnlessTheLastStepAlreadyReachedOne) {
  struct Case {
    int framesBeforeStop;
    bool completes;
    bool skipCompletionOnStop = false;
  };
  // With a step of 4/3 each advance adds 1/3. After one frame t is at 2/3, so Stop ends the tween
  // silently. After two frames the callback has seen 2/3 but t already stands at 1, so the next
  // frame still delivers 1 and completes, unless SkipCompletionOnStop was called.
  for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{2, false, true}}) {
    Recorder rec;
    rec.controller = CoroutineExtension::CreateCoroutine(*host, 4.0f / 3.0f, rec.Function(), rec.Complete());
    if (c.skipCompletionOnStop) rec.controller->SkipCompletionOnStop();
    // values 0, 1/3, 2/3 … t reaches 1 in the step of the second frame
    for (int i = 0; i < c.framesBeforeStop; ++i) Frame();
    rec.controller->Stop();
    // A completion that was already due arrives in a frame after Stop, so a check straight after
    // Stop would miss it.
    Frame();
    Frame();
    EXPECT_EQ(rec.completions.size(), c.completes ? 1u : 0u) << c.framesBeforeStop;
    EXPECT_EQ(!rec.values.empty() && rec.values.back() == 1.0f, c.completes) << c.framesBeforeStop;
  }
}

TEST_F(TweenTest, FinishCompletesNowAndNeverAgain) {
  struct Case {
    int framesBeforeFinish;
  };
  // With 0 frames t is at 1/3; with 2 it has reached 1 and the last value is pending, and Finish
  // must drop that value too.
  for (const Case c : {Case{0}, Case{2}}) {
    Recorder rec;
    rec.controller = CoroutineExtension::CreateCoroutine(*host, 4.0f / 3.0f, rec.Function(), rec.Complete());
    for (int i = 0; i < c.framesBeforeFinish; ++i) Frame();
    const auto valuesBefore = rec.values.size();
    rec.controller->Finish();
    EXPECT_EQ(rec.completions.size(), 1u);
    EXPECT_EQ(rec.controller->CurrentState, State::Finished);
    Frame();
    Frame();
    EXPECT_EQ(rec.completions.size(), 1u) << c.framesBeforeFinish;
    EXPECT_EQ(rec.values.size(), valuesBefore) << "no value after Finish, not even 1";
    // Calls on a finished tween have no effect: Finish does not complete again and Pause does not
    // move the state away from Finished.
    rec.controller->Finish();
    rec.controller->Pause();
    EXPECT_EQ(rec.completions.size(), 1u);
    EXPECT_EQ(rec.controller->CurrentState, State::Finished);
  }
}

// A slide's completion may start the next slide, which finishes the running ones, itself among
// them: the completion is already under way and does not run a second time.
TEST_F(TweenTest, FinishDuringTheTweensOwnCompletionDoesNotCompleteAgain) {
  struct Case {
    const char* where;
    bool inFunction;
  };
  for (const Case c : {Case{"in the completion", false}, Case{"in the last value", true}}) {
    SCOPED_TRACE(c.where);
    Recorder rec;
    int completions = 0;
    // The first value arrives while rec.controller is still null, since the create call has not
    // returned; testing for t == 1 keeps the lambda from using it then.
    rec.controller = CoroutineExtension::CreateCoroutine(*host, 2.0f, [&](float t) {
      rec.values.push_back(t);
      if (c.inFunction && t == 1.0f) rec.controller->Finish();
    });
    // Finish called from inside the completion must not run the completion again, or the callback
    // would recurse without end.
    rec.controller->OnComplete([&] {
      ++completions;
      rec.controller->Finish();
    });
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(completions, 1);
    EXPECT_THAT(rec.values, ElementsAre(0.0f, 0.5f, 1.0f));
    EXPECT_EQ(rec.controller->CurrentState, State::Finished);
  }
}

TEST_F(TweenTest, APausedTweenHoldsUntilResumed) {
  r.controller = CoroutineExtension::CreateCoroutine(*host, 1.0f, r.Function());
  // The create call has already advanced t to 0.25. The pause holds that value back, and the first
  // frame after Resume delivers it with nothing added for the four paused frames.
  r.controller->Pause();
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_THAT(r.values, ElementsAre(0.0f));
  r.controller->Resume();
  Frame();
  EXPECT_THAT(r.values, ElementsAre(0.0f, 0.25f));
}

TEST_F(TweenTest, FrameCountedTweenIgnoresTime) {
  // The step counts per frame here, so frames of 0.001 s and 3 s both advance t by 0.5.
  r.controller = CoroutineExtension::CreateCoroutineWithoutTimescale(*host, 0.5f, r.Function(), r.Complete());
  Frame(0.001f);
  Frame(3.0f);
  EXPECT_THAT(r.values, ElementsAre(0.0f, 0.5f, 1.0f));
  EXPECT_EQ(r.completions.size(), 1u);
}

TEST_F(TweenTest, WhileConditionFalseAtStartCompletesInsideTheCreateCall) {
  int calls = 0;
  r.controller = CoroutineExtension::CreateCoroutine(
      *host, [] { return false; }, [&] { ++calls; }, r.Complete());
  // The condition is tested before the body, so the body does not run even once.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(r.completions.size(), 1u);
  EXPECT_EQ(r.controller->CurrentState, State::Finished);
}

TEST_F(TweenTest, WhileConditionRepeatsUntilFalse) {
  int calls = 0;
  r.controller = CoroutineExtension::CreateCoroutine(
      *host, [&] { return calls < 3; }, [&] { ++calls; }, r.Complete());
  // The create call makes the first call and two frames make the others; the third frame finds
  // calls at 3 and completes.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(r.completions.size(), 1u);
}

TEST_F(TweenTest, WrapperAdvancesItsRoutineOneStepPerFrameAndCompletesAtTheFourth) {
  std::vector<int> steps;
  // The vector is a parameter rather than a capture, because a coroutine lambda's captures live in
  // the lambda object and not in the coroutine's own frame.
  auto routine = [](std::vector<int>& s) -> engine::Routine {
    s.push_back(1);
    co_yield engine::Wait::Seconds(100);  // ignored by the wrapper
    s.push_back(2);
    co_yield nullptr;
    s.push_back(3);
    co_yield nullptr;
  };
  r.controller = CoroutineExtension::CreateCoroutine(*host, routine(steps), r.Complete());
  EXPECT_THAT(steps, ElementsAre(1));
  Frame();
  Frame();
  EXPECT_THAT(steps, ElementsAre(1, 2, 3));
  EXPECT_TRUE(r.completions.empty());
  // This frame resumes after the last yield and the routine runs off its end, which is what
  // completes the wrapper.
  Frame();
  EXPECT_EQ(r.completions.size(), 1u);
  EXPECT_TRUE(r.values.empty());
}

TEST_F(TweenTest, AnInactiveHostDropsItsTweensWithoutCompletion) {
  r.controller = CoroutineExtension::CreateCoroutine(*host, 1.0f, r.Function(), r.Complete());
  host->gameObject().SetActive(false);
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_THAT(r.values, ElementsAre(0.0f));
  EXPECT_TRUE(r.completions.empty());
  // Dropping the tween does not update its state, so Running alone does not prove that a tween
  // will still advance.
  EXPECT_EQ(r.controller->CurrentState, State::Running);
}
