// Authored values the code cannot use fail the load naming the file, the object and the field:
// numbers beyond their type, null or missing templates, templates of the wrong kind, values
// outside the bounds a field declares, too many components of a limited type.

#include <gmock/gmock.h>

#include "CoreFixture.h"
#include "engine/core/ContentError.h"
#include "engine/core/FieldChecks.h"
#include "engine/core/Json.h"
#include "engine/core/Prefab.h"

using ::testing::HasSubstr;
using namespace coretest;

namespace {

// Small and Where are registered without a check, so only the range of their own type limits them;
// the other fields also carry a declared bound or a demand on their templates.
class Bounded : public engine::Behaviour {
 public:
  float Speed = 1;
  std::int32_t Count = 0;
  std::int16_t Small = 0;
  engine::Vec3 Where{0};
  glm::ivec2 Size{1, 1};
  std::shared_ptr<engine::Prefab> Template;
  std::vector<std::shared_ptr<engine::Prefab>> Templates{nullptr};
};

// Has no fields: what matters is how many of them one load creates, up to the 3 given to
// LimitPerLoad.
class Limited : public engine::Behaviour {};

class FieldBoundsTest : public CoreTest {
 protected:
  void SetUp() override {
    // The base class goes first, since the registrations below need its engine.
    CoreTest::SetUp();
    engine->registry()
        .Register<Bounded>("Bounded")
        .Field("Speed", &Bounded::Speed, engine::check::Positive())
        .Field("Count", &Bounded::Count, engine::check::Between{0, 100})
        .Field("Small", &Bounded::Small)
        .Field("Where", &Bounded::Where)
        .Field("Size", &Bounded::Size, engine::check::Between{1, 64})
        .Field("Template", &Bounded::Template, engine::check::TemplateWith{"Presser"})
        .Field("Templates", &Bounded::Templates, engine::check::Required());
    engine->registry().Register<Limited>("Limited").LimitPerLoad(3);
  }
  // A scene of one object with a Bounded component holding `fields` (and the required ones).
  static std::string WithFields(const std::string& fields) {
    // `fields` lands between a comma and the closing brace, so it must not be empty and must not
    // end in a comma.
    return R"({"objects": [{"name": "A", "components": [{"type": "Bounded", )" + fields + "}]}]}";
  }
  // Gives the message of the ContentError that stopped the load, or an empty string if the scene
  // was built. Other exceptions pass through and fail the test. A scene that builds leaves its
  // objects in the world.
  std::string Refusal(const std::string& json) {
    try {
      engine->scenes().builder().BuildScene(engine::ParseJson(json, "t.scene"), "t.scene");
    } catch (const engine::ContentError& e) {
      return e.what();
    }
    return "";
  }
};

// Stands last in a field list, hence no comma at its end; cases that test another field put theirs
// in front of it.
const std::string kRequired = R"("Template": "prefabs/Button.prefab", "Templates": ["prefabs/Button.prefab"])";

TEST_F(FieldBoundsTest, ValuesTheCodeCannotUseAreRefusedNamingTheField) {
  // The numbers sit just past a limit or far beyond it: 1e39 exceeds the largest float (about
  // 3.4e38), 40000 the 32767 of an int16, 3000000000 the 2147483647 of an int32. The message must
  // quote the number as authored, not a wrapped or rounded one. For Size the second component
  // alone is wrong, so each component has to be checked.
  const struct {
    std::string fields;
    std::vector<const char*> mentions;
  } cases[] = {
      {R"("Speed": 1e39, )" + kRequired, {"Bounded.Speed", "1e+39", "beyond the range"}},
      {R"("Where": [0, -3.5e38, 0], )" + kRequired, {"Bounded.Where", "beyond the range"}},
      {R"("Small": 40000, )" + kRequired, {"Bounded.Small", "40000 is outside -32768 … 32767"}},
      {R"("Count": 3000000000, )" + kRequired, {"Bounded.Count", "3000000000 is outside"}},
      {R"("Speed": 0, )" + kRequired, {"Bounded.Speed", "0 is not above 0"}},
      {R"("Speed": -2.5, )" + kRequired, {"Bounded.Speed", "-2.5 is not above 0"}},
      {R"("Count": 101, )" + kRequired, {"Bounded.Count", "101 is outside 0 … 100"}},
      {R"("Size": [64, 65], )" + kRequired, {"Bounded.Size", "65 is outside 1 … 64"}},
      {R"("Template": null, "Templates": ["prefabs/Button.prefab"])", {"Bounded.Template", "null"}},
      {R"("Templates": ["prefabs/Button.prefab"])", {"Bounded.Template", "missing"}},
      {R"("Template": "prefabs/Button.prefab", "Templates": ["prefabs/Button.prefab", null])",
       {"Bounded.Templates[1]", "null"}},
      {R"("Template": "prefabs/Button.prefab", "Templates": [])", {"Bounded.Templates", "empty list"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    const std::string message = Refusal(WithFields(c.fields));
    EXPECT_THAT(message, HasSubstr("t.scene: object \"A\""));
    for (const char* m : c.mentions) EXPECT_THAT(message, HasSubstr(m));
  }
  // A refused scene must leave nothing behind: after all the cases above the world is still empty.
  EXPECT_EQ(world().ObjectCount(), 0u);
}

TEST_F(FieldBoundsTest, ValuesAtTheirBoundsAreRead) {
  // Built without Refusal, so a ContentError escapes and fails the test. The bounds of Between are
  // inclusive: 100 for Count, 64 and 1 for Size. 3.4e38 is still just below the largest float.
  engine->scenes().builder().BuildScene(
      engine::ParseJson(WithFields(R"("Speed": 3.4e38, "Count": 100, "Small": -32768, "Size": [64, 1], )" + kRequired),
                        "t.scene"),
      "t.scene");
}

// The template must carry the component the code looks for on its root, also when that root
// instantiates another template.
TEST_F(FieldBoundsTest, ATemplateOfTheWrongKindIsRefused) {
  // Varies Template alone; Templates keeps a valid entry and cannot be the cause of a refusal.
  const auto with = [](const char* file) {
    return WithFields(std::string(R"("Template": ")") + file + R"(", "Templates": ["prefabs/Button.prefab"])");
  };
  EXPECT_THAT(Refusal(with("prefabs/Plain.prefab")),
              HasSubstr("\"Bounded.Template\": prefabs/Plain.prefab is not a template of the right kind: its root has no Presser"));
  EXPECT_EQ(Refusal(with("prefabs/Nested.prefab")), "");
}

TEST_F(FieldBoundsTest, ComponentsOfALimitedTypeAreCountedAcrossOneLoad) {
  const std::string one = R"({"name": "L", "components": [{"type": "Limited"}]})";
  // Three objects with one Limited each reach the limit and still load; the fourth in the next
  // scene goes over it. No object holds more than one, so the count has to run across objects.
  EXPECT_EQ(Refusal(R"({"objects": [)" + one + "," + one + "," + one + "]}"), "");
  const std::string message = Refusal(R"({"objects": [)" + one + "," + one + "," + one + "," + one + "]}");
  EXPECT_THAT(message, HasSubstr("t.scene: object \"L\", field \"Limited\": creates more than 3 Limited components"));
}

}  // namespace
