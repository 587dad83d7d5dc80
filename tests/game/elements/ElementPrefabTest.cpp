// The shipped element templates, built from the game's own assets folder.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ElementsFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldText.h"
#include "game/elements/Button.h"
#include "game/elements/ButtonPressIndicator.h"
#include "game/elements/Crate.h"
#include "game/elements/Door.h"
#include "game/elements/EnemyController.h"
#include "game/elements/EnemySystem.h"
#include "game/elements/Flag.h"
#include "game/elements/Platform.h"
#include "game/elements/Spinner.h"
#include "game/elements/Teleporter.h"
#include "game/elements/TeleporterMarks.h"
#include "game/elements/Trigger.h"

namespace elementstest {
namespace {

// Builds each element from the prefab and material files the game ships, so a wrong tag, layer,
// reference or sound list in those files fails here even when the element's own code is right.
// Most tests make one prefab, look at its parts, then move a ball or another body into it and run
// frames to see it work.
class ElementPrefabTest : public ElementsTest {
 protected:
  // Replaces the base fixture's start, so the real assets folder, reached from the fixtures path
  // two levels up, also supplies the project settings that Layer() looks names up in.
  void SetUp() override { Start(std::string(FERROLUNE_TEST_FIXTURES) + "/../../assets"); }

  // A new copy on each call, under the name stored in the prefab; the button and door test below
  // finds its objects in the world by such names.
  engine::GameObject& Make(const std::string& name, engine::Vec3 at = {0, 0, 0}) {
    auto prefab = engine->resources().Load<engine::Prefab>("prefabs/" + name + ".prefab");
    return engine::Instantiate(*prefab, at, engine::Quat(1, 0, 0, 0));
  }
  // Gives the shared material, not a copy. Tests compare the pointer as well as the colour, which
  // works because loading the same path twice gives the same instance.
  std::shared_ptr<engine::Material> LoadMaterial(const std::string& name) {
    return engine->resources().Load<engine::Material>("materials/" + name + ".mat");
  }
  // Looks the index up by name, so the tests hold if the project's layers are reordered. A mask
  // needs the shift as well: 1u << Layer("Player").
  int Layer(const std::string& name) const { return engine->project().LayerIndex(name); }
};

// The collider sits on the root and the renderer on a child that carries the Spinner. Spinning the
// root instead would turn the trigger volume along with the look.
TEST_F(ElementPrefabTest, TheGemIsATaggedTriggerWithASpinningLook) {
  auto& gem = Make("Gem");
  EXPECT_EQ(gem.tag(), "Gem");
  auto* collider = gem.GetComponent<engine::Collider>();
  ASSERT_TRUE(collider);
  EXPECT_TRUE(collider->isTrigger);
  auto* look = gem.GetComponentInChildren<engine::Renderer>();
  ASSERT_TRUE(look);
  EXPECT_NE(&look->gameObject(), &gem) << "the trigger does not move with the look";
  EXPECT_TRUE(look->gameObject().GetComponent<Objects::Spinner>());
  EXPECT_EQ(look->sharedMaterial()->shader()->name(), "lit");
}

// A win needs the ball to enter the trigger, so the ball spends one frame outside before it is put
// on the flag.
TEST_F(ElementPrefabTest, TheFlagWinsTheLevelForTheBall) {
  auto& flag = Make("Flag");
  EXPECT_TRUE(flag.GetComponent<Objects::Flag>());
  ASSERT_TRUE(flag.GetComponent<engine::Collider>());
  EXPECT_TRUE(flag.GetComponent<engine::Collider>()->isTrigger);
  EXPECT_EQ(flag.layer(), Layer("Trigger"));

  // Six units away, clear of the flag. The wins are counted rather than noted as a bool, so an
  // event raised twice for one entry fails too.
  Player::PlayerController& ball = Ball({0, 0.5f, -6});
  int wins = 0;
  ball.OnWin += [&] { ++wins; };
  Frame();
  ball.transform().SetPosition({0, 0.5f, 0});
  Frame();
  EXPECT_EQ(wins, 1);
}

// Checks the parts the crate needs to knock, a solid collider, a body and a sound list, and then
// lets it fall to hear one of the sounds.
TEST_F(ElementPrefabTest, TheCrateKnocksWithItsOwnSounds) {
  auto& crate = Make("Crate", {0, 0.5f, 0});
  EXPECT_TRUE(crate.GetComponent<Objects::Crate>());
  EXPECT_TRUE(crate.GetComponent<engine::Rigidbody>());
  ASSERT_TRUE(crate.GetComponent<engine::Collider>());
  EXPECT_FALSE(crate.GetComponent<engine::Collider>()->isTrigger);
  auto* sounds = crate.GetComponent<Audio::SoundController>();
  ASSERT_TRUE(sounds);
  ASSERT_EQ(sounds->Sounds.size(), 3u);
  // A list of the right length could still hold another element's clips, so each clip's name is
  // checked as well.
  for (const auto& s : sounds->Sounds) {
    ASSERT_TRUE(s.Clip);
    EXPECT_NE(s.Clip->name().find("crate_impact"), std::string::npos);
  }

  // Dropped on a floor, it lands with a knock.
  StaticBox("Floor", {0, -2.5f, 0}, {10, 1, 10}, Layer("Ground"));
  // The floor's top is at -2.5 + 0.5 = -2, so the crate's centre, at 0.5, has less than 2.5 units
  // to fall. At 9.81 units/s² even the full 2.5 would take about 0.71 s, so one second covers the
  // landing.
  Run(1);
  EXPECT_TRUE(sounds->AudioSource->clip);
}

// The Death tag and the Enemy layer are what other elements can know it by. The rest are the parts
// and references its controller works with.
TEST_F(ElementPrefabTest, TheEnemyIsDeadlyAndKnowsItsStoppedLook) {
  auto& enemy = Make("Enemy");
  EXPECT_EQ(enemy.tag(), "Death");
  EXPECT_EQ(enemy.layer(), Layer("Enemy"));
  auto* controller = enemy.GetComponent<Enemy::EnemyController>();
  ASSERT_TRUE(controller);
  EXPECT_TRUE(enemy.GetComponent<engine::Rigidbody>());
  EXPECT_TRUE(enemy.GetComponent<engine::Renderer>());
  EXPECT_TRUE(enemy.GetComponent<engine::Collider>());
  // Bit 0 alone: the mask takes in layer 0 and no other.
  EXPECT_EQ(controller->HitMask, 1u);
  EXPECT_EQ(controller->MaterialOnTrigger, LoadMaterial("EnemyStopped"));
  // If both were the same material, a stopped enemy would look just like a moving one.
  EXPECT_NE(controller->MaterialOnTrigger, enemy.GetComponent<engine::Renderer>()->sharedMaterial());
}

// The root holds the trigger and no renderer; the visible marking is a child. The Trigger
// component recolours its own material, read through material().
TEST_F(ElementPrefabTest, TheTriggerZoneCountsTheBallAndRecoloursItsCopy) {
  auto& zone = Make("TriggerZone");
  auto* trigger = zone.GetComponent<Elements::Trigger::Trigger>();
  ASSERT_TRUE(trigger);
  // Exactly one bit, so a crate or an enemy passing through does not count as a visitor.
  EXPECT_EQ(trigger->ColliderMask, 1u << Layer("Player"));
  EXPECT_TRUE(zone.GetComponent<engine::Collider>()->isTrigger);
  // Drawn as a flat marking on the zone's floor, not as a box that reads as a glass wall.
  EXPECT_EQ(zone.GetComponent<engine::Renderer>(), nullptr);
  auto* renderer = zone.GetComponentInChildren<engine::Renderer>();
  ASSERT_TRUE(renderer);
  EXPECT_EQ(renderer->sharedMaterial()->shader()->name(), "zone");
  // Extents are half sizes: 0.02 allows a marking 0.04 thick at most. Centre minus extents is its
  // lower face, which for a zone at height 0 must lie within 0.02 of -0.5.
  const engine::Bounds marked = renderer->bounds();
  EXPECT_LE(marked.extents.y, 0.02f) << "flat";
  EXPECT_NEAR(marked.center.y - marked.extents.y, zone.transform().position().y - 0.5f, 0.02f) << "on the zone's floor";
  Frame();
  EXPECT_EQ(trigger->material()->color(), trigger->OnTriggerExitColor) << "enter and exit colours frame the rest look";
  EXPECT_NE(trigger->OnTriggerEnterColor, trigger->OnTriggerExitColor);
  // Together with the check on the exit colour, this ties the shared asset's colour to the exit
  // colour: a zone not yet visited looks the same as one the ball has left.
  EXPECT_EQ(LoadMaterial("Zone")->color(), trigger->material()->color());
}

TEST_F(ElementPrefabTest, TheGrassAndStoppedMaterialsUseTheirShaders) {
  auto grass = LoadMaterial("Grass");
  EXPECT_EQ(grass->shader()->name(), "grass");
  EXPECT_TRUE(grass->HasProperty("_playerPos"));
  EXPECT_EQ(LoadMaterial("EnemyStopped")->shader()->name(), "lit");
  // Compares pointers. With one instance, a single write of _playerPos reaches all the grass that
  // uses it.
  EXPECT_EQ(grass, LoadMaterial("Grass")) << "one shared instance for every tuft";
}

// Covers the whole path from scene text to a method call: the reference finds the object by its
// id, the event finds the component by its type name, and entering the zone calls the method.
TEST_F(ElementPrefabTest, ASceneWiresAZoneToTheEnemyCounter) {
  auto roots = engine->scenes().builder().BuildScene(engine::ParseJson(R"({"objects": [
      {"name": "Counter", "id": "counter", "components": [{"type": "EnemySystem", "EnemyCountInTrigger": 2}]},
      {"prefab": "prefabs/TriggerZone.prefab", "name": "Gate", "scale": [2, 2, 2],
       "components": [{"type": "Trigger", "OnEnterEvent": [
          {"target": {"ref": "counter"}, "component": "EnemySystem", "method": "RegisterEnemyInTrigger"}]}]}
    ]})", "wiring.scene"), "wiring.scene");
  // BuildScene hands back roots that are not in the world yet. Each must be adopted before Find or
  // a frame can reach it.
  for (auto& root : roots) engine->world().Adopt(std::move(root));
  // A plain sphere, not a ball: being on the Player layer is enough for the zone's mask. It spends
  // one frame outside so that the next one sees it enter.
  auto& visitor = FloatingSphere("Visitor", {0, 0, -6}, Layer("Player"), 0.3f);
  Frame();
  visitor.transform().SetPosition({0, 0, 0});
  Frame();
  ASSERT_TRUE(Enemy::EnemySystem::Instance);
  EXPECT_EQ(Enemy::EnemySystem::Instance->enemiesInTrigger(), 1);
}

// The scene hangs the button's events on its Cap child through an override, since that is where
// the Button component lives. The door is told to open and close through them alone.
TEST_F(ElementPrefabTest, AWiredButtonOpensItsDoorUnderTheBallAndClosesItBehind) {
  auto roots = engine->scenes().builder().BuildScene(engine::ParseJson(R"({"objects": [
      {"prefab": "prefabs/Door.prefab", "id": "door", "position": [0, 0, 6]},
      {"prefab": "prefabs/Button.prefab", "overrides": {"Cap": {"components": [{"type": "PressureButton",
        "OnPushedEvent": [{"target": {"ref": "door"}, "component": "Door", "method": "OpenDoor"}],
        "OnReleasedEvent": [{"target": {"ref": "door"}, "component": "Door", "method": "CloseDoor"}]}]}}}
    ]})", "gate.scene"), "gate.scene");
  for (auto& root : roots) engine->world().Adopt(std::move(root));
  auto* door = engine->world().Find("Door")->GetComponent<Prefabs::Elements::Door::Door>();
  ASSERT_TRUE(door);
  auto* button = engine->world().Find("Button")->GetComponentInChildren<Prefabs::Elements::Button::Button>();
  ASSERT_TRUE(button);
  EXPECT_NE(&button->gameObject(), &*engine->world().Find("Button")) << "the cap moves, the plate stays";
  // Read before the first frame, while the door is still shut, so the rise can be measured from
  // wherever the prefab puts it.
  const float closed = door->DoorTransform->position().y;

  StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20}, Layer("Ground"));
  // Set down on the cap: a ball of radius 0.5 would rest on the bare floor at 0.5, so at 0.66 its
  // lowest point is 0.16 above it.
  Player::PlayerController& ball = Ball({0, 0.66f, 0}, true);
  Run(1.5f);
  EXPECT_TRUE(door->Open) << "pressed down within 1.25 s";
  Run(1.2f);
  // By now 2.7 s have passed. With the press done by 1.25 s, the slide has had at least 1.45 s to
  // cover its 2.2 units.
  EXPECT_NEAR(door->DoorTransform->position().y - closed, 2.2f, 1e-3f);
  ball.transform().SetPosition({-5, 0.5f, 0});
  Run(0.1f);
  // Open follows the request, not the height, so a tenth of a second is enough here although the
  // door has far to come down.
  EXPECT_FALSE(door->Open) << "closing once the ball has left";
}

// Sitting on the button says it is working: a tick at the start, the cap and the rim round the
// button glowing more and the ring's dots lighting one by one while it sinks, all lit when the
// press completes, and all going out again as it rises. The rim and the ring lie outside the
// cap, where a ball resting on it leaves them in sight.
TEST_F(ElementPrefabTest, AButtonShowsItsPressAsItSinks) {
  auto& go = Make("Button");
  auto* indicator = go.GetComponentInChildren<Prefabs::Elements::Button::ButtonPressIndicator>();
  ASSERT_TRUE(indicator);
  auto* button = go.GetComponentInChildren<Prefabs::Elements::Button::Button>();
  // The renderer whose colour stands for the cap's glow in the rest of the test.
  auto* top = indicator->Glow.Get();
  ASSERT_TRUE(top);
  ASSERT_EQ(indicator->Ring->children().size(), 12u);
  ASSERT_TRUE(indicator->Rim);
  const auto rims = indicator->Rim->gameObject().GetComponentsInChildren<engine::Renderer>();
  ASSERT_EQ(rims.size(), 4u);
  const auto* capCollider = button->gameObject().GetComponent<engine::BoxCollider>();
  ASSERT_TRUE(capCollider);
  const float capHalf = 0.5f * capCollider->size.x;
  // The larger of |x| and |z| fits a square cap: a dot passes if it clears the edge along either
  // axis. The extra 0.5 is the radius of a ball resting with its centre right at that edge.
  for (engine::Transform* d : indicator->Ring->children()) {
    const engine::Vec3 p = d->localPosition();
    EXPECT_GT(std::max(std::abs(p.x), std::abs(p.z)), capHalf + 0.5f) << "a dot beyond a resting ball's reach";
  }
  // These helpers read the live value at each call, so the same call gives the look before, during
  // and after the press. One rim piece stands for all four.
  auto rim = [&] { return rims[0]->material()->GetVector("_Color"); };
  auto dot = [&](int i) { return indicator->Ring->children()[static_cast<std::size_t>(i)]->gameObject().GetComponent<engine::Renderer>()->material()->GetVector("_Color"); };
  // A lit dot also stands larger than an unlit one: the count reads without its colour.
  auto size = [&](int i) { return indicator->Ring->children()[static_cast<std::size_t>(i)]->localScale().x; };
  // The size of an unlit dot, taken before anything can light one.
  const float small = size(0);
  Frame();
  // The resting look, taken after a frame with no ball on the button. The end of the test compares
  // with these values exactly, so a glow that leaves a trace behind fails.
  const engine::Vec4 rest = top->material()->GetVector("_Color");
  EXPECT_EQ(indicator->litDots(), 0);
  const engine::Vec4 off = dot(0);
  const engine::Vec4 rimRest = rim();

  StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20}, Layer("Ground"));
  Player::PlayerController& ball = Ball({0, 0.56f, 0}, true);
  Run(0.1f);
  auto* source = button->gameObject().GetComponent<engine::AudioSource>();
  EXPECT_TRUE(source->isPlaying()) << "a tick as the press begins";
  Run(0.5f);
  // 0.6 s into a press that takes up to 1.25 s, so roughly half way. The wide bounds leave room
  // for the moment the ball needs to settle.
  EXPECT_GT(indicator->progress(), 0.2f);
  EXPECT_LT(indicator->progress(), 0.8f);
  EXPECT_GT(indicator->litDots(), 0);
  EXPECT_LT(indicator->litDots(), 12);
  // Dots light in the order of the ring's children, so part way through the first is lit and the
  // last is not.
  EXPECT_NE(dot(0), off) << "the first dot is lit";
  EXPECT_EQ(dot(11), off) << "the last one is not yet";
  EXPECT_GT(size(0), small * 1.4f) << "and larger";
  EXPECT_EQ(size(11), small);
  const engine::Vec4 half = top->material()->GetVector("_Color");
  EXPECT_GT(half.y, rest.y) << "the cap glows warmer as it sinks";
  EXPECT_GT(rim().y, rimRest.y) << "and so does the rim";
  Run(1.0f);
  // 1.6 s in all, past the end of the press: progress stops at 1 however long the ball stays.
  EXPECT_FLOAT_EQ(indicator->progress(), 1.0f);
  EXPECT_EQ(indicator->litDots(), 12);
  EXPECT_NE(dot(11), off);

  ball.transform().SetPosition({-5, 0.5f, 0});
  Run(2.0f);
  EXPECT_EQ(indicator->progress(), 0.0f);
  EXPECT_EQ(indicator->litDots(), 0);
  EXPECT_EQ(top->material()->GetVector("_Color"), rest);
  EXPECT_EQ(rim(), rimRest);
  EXPECT_EQ(size(0), small);
}

// Besides its height, a door says in words on both faces of its lintel whether it is open.
TEST_F(ElementPrefabTest, ADoorsSignsReadOpenOrClosed) {
  using Prefabs::Elements::Door::Door;
  auto& go = Make("Door");
  auto& door = *go.GetComponent<Door>();
  // Reads both faces, front first. A sign missing from the prefab gives "(none)", so the
  // comparison fails and shows which one instead of following a null pointer.
  auto signs = [&] {
    std::vector<std::string> texts;
    for (const char* name : {"Sign Front", "Sign Back"}) {
      const engine::Transform* sign = go.transform().Find(name);
      texts.push_back(sign ? sign->gameObject().GetComponent<engine::WorldText>()->text : "(none)");
    }
    return texts;
  };
  EXPECT_EQ(signs(), (std::vector<std::string>{"CLOSED", "CLOSED"}));
  door.OpenDoor();
  EXPECT_EQ(signs(), (std::vector<std::string>{"OPEN", "OPEN"})) << "at the request, as the slide starts";
  Run(0.5f);
  // No frame runs between the call and the reading, so the words must change inside CloseDoor
  // itself.
  door.CloseDoor();
  EXPECT_EQ(signs(), (std::vector<std::string>{"CLOSED", "CLOSED"}));
}

// The two ends of a link share a colour and a shape; another link has a shape of its own; a pad
// several pads lead to keeps its first link; a pad nothing leads to or from stays unmarked.
TEST_F(ElementPrefabTest, LinkedPadsShareAColourAndAShape) {
  using Elements::Teleporter::Teleporter;
  auto& holder = engine->world().CreateObject("Teleporters");
  // Kept inactive until the pads are linked. The marks component is added last and wakes with the
  // holder, when each Destination it reads is already set.
  holder.SetActive(false);
  std::vector<Teleporter*> pads;
  for (int i = 0; i < 5; ++i) {
    auto& pad = Make("TeleporterPad", {static_cast<float>(i) * 3, 0, 0});
    pad.transform().SetParent(&holder.transform(), true);
    pads.push_back(pad.GetComponent<Teleporter>());
  }
  // Pads 0 and 1 lead to each other, as do 2 and 3, and pad 4 has no link at all.
  pads[0]->Destination = pads[1];
  pads[2]->Destination = pads[3];
  pads[3]->Destination = pads[2];  // a pair that leads both ways is one link
  pads[1]->Destination = pads[0];
  auto& marks = holder.AddComponent<Elements::Teleporter::TeleporterLinkMarks>();
  holder.SetActive(true);
  Frame();
  // One entry per pad, in child order: the link's number, or -1 for none. Four destinations make
  // two links, not four.
  EXPECT_EQ(marks.links(), (std::vector<int>{0, 0, 1, 1, -1}));
  auto shape = [](Teleporter* p, const char* side) {
    return p->transform().Find(side)->gameObject().GetComponent<engine::WorldText>()->text;
  };
  // The glowing face is the pad's second child. material() gives that pad's own copy, so colouring
  // one pad leaves the others and the asset alone.
  auto face = [](Teleporter* p) { return p->transform().GetChild(1)->gameObject().GetComponent<engine::Renderer>()->material()->color(); };
  for (Teleporter* p : pads) EXPECT_EQ(shape(p, "Mark Front"), shape(p, "Mark Back"));
  EXPECT_EQ(shape(pads[0], "Mark Front"), shape(pads[1], "Mark Front"));
  EXPECT_EQ(shape(pads[2], "Mark Front"), shape(pads[3], "Mark Front"));
  EXPECT_NE(shape(pads[0], "Mark Front"), shape(pads[2], "Mark Front")) << "another link, another shape";
  EXPECT_EQ(face(pads[0]), face(pads[1]));
  EXPECT_NE(face(pads[0]), face(pads[2]));
  EXPECT_EQ(shape(pads[4], "Mark Front"), "") << "an unlinked pad";
  // Still the asset's colour, so the marks left this pad's face untouched.
  EXPECT_EQ(face(pads[4]), LoadMaterial("TeleporterGlow")->color());
  EXPECT_FLOAT_EQ(face(pads[0]).a, LoadMaterial("TeleporterGlow")->color().a) << "the face stays see-through";
}

// The grid's random colours each carry the shape of their hue: six hues round the circle.
TEST(TeleporterMarkTest, EachHueHasItsShape) {
  using Elements::Teleporter::MarkShapes;
  using Elements::Teleporter::ShapeForHue;
  // Each 60° of hue is one step: yellow at 60° gives 1, blue at 240° gives 4. The reds with a
  // little blue in them test the wrap: (0.9, 0.1, 0.2) lies at 352.5°, nearest to 360°, and must
  // come back to 0 rather than a seventh shape.
  const struct {
    engine::Color color;
    std::size_t shape;
  } cases[] = {
      {{1, 0, 0, 1}, 0},    {{0.9f, 0.1f, 0.2f, 1}, 0}, {{1, 1, 0, 1}, 1}, {{0.1f, 0.9f, 0.1f, 1}, 2},
      {{0, 1, 1, 1}, 3},    {{0, 0, 1, 1}, 4},          {{1, 0, 1, 1}, 5}, {{0.95f, 0, 0.1f, 1}, 0},
      {{0.5f, 0.5f, 0.5f, 1}, 0},  // grey has no hue: it counts as red's
  };
  // Expected shapes are looked up by index, so the table stays right if the symbols themselves
  // change.
  for (const auto& c : cases)
    EXPECT_EQ(ShapeForHue(c.color), MarkShapes()[c.shape]) << c.color.r << " " << c.color.g << " " << c.color.b;
}

TEST_F(ElementPrefabTest, ThePlatformIsAKinematicGroundDeckWithItsSounds) {
  auto& go = Make("Platform");
  EXPECT_EQ(go.layer(), Layer("Ground")) << "the ball counts it as ground";
  auto* body = go.GetComponent<engine::Rigidbody>();
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->isKinematic);
  // A rider becomes the platform's child while it touches, so any scale on this object would be
  // passed on to it. The deck's size has to come from elsewhere.
  EXPECT_EQ(go.transform().localScale(), engine::Vec3(1)) << "riders keep their own scale";
  ASSERT_TRUE(go.GetComponent<Elements::Platform::Platform>());
  // Platform picks its sounds by position: entry 0 at a leg start, 1 at creation, 2 at a leg end.
  // A shorter list would leave one of them without a clip.
  ASSERT_EQ(go.GetComponent<Audio::SoundController>()->Sounds.size(), 3u);
}

// Each pad is the other's destination, so the place of arrival matters: inside the far trigger,
// the ball would be sent straight back.
TEST_F(ElementPrefabTest, TheTeleporterPairSendsTheBallToTheOtherPadsFront) {
  auto& pair = Make("Teleporter");
  ASSERT_EQ(pair.transform().childCount(), 4) << "two pads and their feet";
  auto* a = pair.transform().GetChild(0)->gameObject().GetComponent<Elements::Teleporter::Teleporter>();
  auto* b = pair.transform().GetChild(1)->gameObject().GetComponent<Elements::Teleporter::Teleporter>();
  ASSERT_TRUE(a && b);
  // The links must join the two pads of this copy, not those of the prefab it was made from.
  EXPECT_EQ(a->Destination.Get(), b);
  EXPECT_EQ(b->Destination.Get(), a);
  for (auto* pad : {a, b}) {
    EXPECT_TRUE(pad->gameObject().GetComponent<engine::Collider>()->isTrigger);
    auto* sounds = pad->gameObject().GetComponent<Audio::SoundController>();
    ASSERT_TRUE(sounds);
    ASSERT_EQ(sounds->Sounds.size(), 3u);
    EXPECT_TRUE(sounds->Sounds[0].Loop) << "the hum repeats";
    // The grid level colours the face on the second child.
    EXPECT_TRUE(pad->transform().GetChild(1)->gameObject().GetComponent<engine::Renderer>());
  }

  StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20}, Layer("Ground"));
  Player::PlayerController& ball = Ball({-2, 0.5f, -3}, true);
  Frame();
  // Straight into pad A, after one frame spent 3 units in front of it. The jump is over by the end
  // of the next frame.
  ball.transform().SetPosition({-2, 0.5f, 0});
  Frame();
  const engine::Vec3 at = ball.transform().position();
  EXPECT_NEAR(at.x, 2, 1e-3f);
  EXPECT_NEAR(at.z, 1, 1e-3f) << "in front of pad B, outside its trigger";
  // A second is ample for a return trip to show: the ball would be back near x = -2.
  Run(1);
  EXPECT_NEAR(ball.transform().position().x, 2, 0.05f) << "and it stays there";
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f) << "resting on the floor";
}

}  // namespace
}  // namespace elementstest
