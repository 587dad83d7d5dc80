/*
 * Pins the save file's format from both sides, using one fixed record and the fixture pair
 * known.json and known.dat. What SaveSystem::Save writes is taken apart by the test decoder or
 * compared byte for byte with the fixture, while SaveSystem::Load is fed the fixture or text
 * encoded by the test helpers. Writer and reader are checked apart, so a mistake they shared could
 * not cancel out.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/progress/SaveSystem.h"
#include "tests/game/progress/SaveFileDecoder.h"
#include "tests/game/progress/SaveFixture.h"

namespace {

using System::LevelData;
using System::SaveData;
using System::SaveSystem;

// The record in the fixture files known.json / known.dat.
SaveData KnownRecord() {
  SaveData d;
  // The two-argument LevelData also marks the level as unlocked, which the format test checks on
  // entry 1.
  d.LevelDataArray = {LevelData(), LevelData(12, 34.5), LevelData(3, 0), LevelData()};
  d.SkinUnlockedArray = {true, false, true};
  d.Points = 7;
  d.CurrentActiveSkin = 2;
  d.TotalPoints = 15;
  d.TotalTime = 123.25f;
  d.AdCount = 1;
  d.MaxShownAdCount = 0;
  return d;
}

// An ordered_json object iterates in the order of its text, so comparing this list checks the
// order of the members as well as their names.
std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

using SaveFileFormatTest = savetest::SaveTest;

TEST_F(SaveFileFormatTest, WrittenFileDecodesLayerByLayer) {
  // Save adds the clock to TotalTime and its second argument to TotalPoints: 0.1 + 0.75 gives the
  // 0.85 and 15 + 5 the 20 expected below.
  SetRealTime(0.75);
  SaveData d = KnownRecord();
  d.TotalTime = 0.1f;
  d.LevelDataArray[2].Time = 1.0 / 3.0;
  SaveSystem::Save(d, 5);
  const savetest::SaveLayers layers = savetest::DecodeSaveFile(SavePath());

  EXPECT_EQ(layers.cipher.size() % 8, 0u);
  ASSERT_GE(layers.utf16.size(), 2u);
  EXPECT_EQ(layers.utf16[0], '{');  // no byte-order mark
  ASSERT_FALSE(layers.record.is_discarded());

  const auto& r = layers.record;
  EXPECT_EQ(Keys(r), (std::vector<std::string>{"LevelDataArray", "SkinUnlockedArray", "Points", "CurrentActiveSkin",
                                               "TotalPoints", "TotalTime", "AdCount", "MaxShownAdCount"}));
  ASSERT_EQ(r["LevelDataArray"].size(), 4u);
  for (const auto& level : r["LevelDataArray"])
    EXPECT_EQ(Keys(level), (std::vector<std::string>{"Unlocked", "Points", "Time"}));
  EXPECT_EQ(r["LevelDataArray"][1]["Unlocked"], true);
  EXPECT_EQ(r["LevelDataArray"][1]["Points"], 12);
  EXPECT_EQ(r["LevelDataArray"][1]["Time"], 34.5);
  EXPECT_EQ(r["LevelDataArray"][2]["Time"].get<double>(), 1.0 / 3.0);  // doubles kept exactly
  EXPECT_EQ(r["SkinUnlockedArray"], nlohmann::ordered_json::parse("[true, false, true]"));
  EXPECT_EQ(r["TotalPoints"], 20);
  EXPECT_EQ(r["TotalTime"].get<float>(), 0.85f);

  // Pretty-printed: one member or array element per line, nested levels indented.
  std::istringstream lines(layers.recordText);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    const auto indent = line.find_first_not_of(' ');
    ASSERT_NE(indent, std::string::npos);
    EXPECT_EQ(indent % 4, 0u) << line;
    EXPECT_LE(std::count(line.begin(), line.end(), ':'), 1) << line;
  }
  // The outer braces, the level array's brackets, four levels of five lines (two braces, three
  // members), the skin array's brackets, its three elements and the six plain members: 35 lines.
  EXPECT_EQ(count, 2 + 2 + 4 * 5 + 2 + 3 + 6);
  EXPECT_NE(layers.recordText.find("\"TotalTime\": 0.85,"), std::string::npos) << "floats in their shortest form";
}

// The fixture pair was made with openssl and iconv from a hand-written record text.
TEST_F(SaveFileFormatTest, WriterProducesTheKnownFileByteForByte) {
  SetRealTime(23.25);  // first save of the run: adds all 23.25 s
  SaveData d = KnownRecord();
  // Start values from which the save lands on the fixture's numbers: 100 + 23.25 = 123.25 and 10 +
  // 5 = 15.
  d.TotalTime = 100;
  d.TotalPoints = 10;
  SaveSystem::Save(d, 5);
  EXPECT_EQ(savetest::ReadFile(SavePath()), savetest::ReadFile(savetest::FixturePath("known.dat")));
  EXPECT_EQ(savetest::DecodeSaveFile(SavePath()).recordText, savetest::ReadFile(savetest::FixturePath("known.json")));
}

TEST_F(SaveFileFormatTest, ReaderLoadsTheKnownFile) {
  std::filesystem::copy_file(savetest::FixturePath("known.dat"), SavePath());
  const auto loaded = SaveSystem::Load();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(*loaded, KnownRecord());
}

TEST_F(SaveFileFormatTest, ReaderAcceptsAnyWhitespaceAndIntegerTimes) {
  // Mixes text without spaces, a CRLF and tab between members, and spaces around separators. The
  // times 3 and 8 are JSON integers that must load into floating-point members.
  savetest::WriteFile(SavePath(), savetest::EncodeSaveText(
                                      "{\"LevelDataArray\":[{\"Unlocked\":true,\"Points\":2,\"Time\":3}],"
                                      "\r\n\t\"SkinUnlockedArray\" : [ true ] , \"TotalTime\":  8 }"));
  const auto loaded = SaveSystem::Load();
  ASSERT_TRUE(loaded);
  ASSERT_EQ(loaded->LevelDataArray.size(), 1u);
  EXPECT_EQ(loaded->LevelDataArray[0], LevelData(2, 3));
  EXPECT_EQ(loaded->SkinUnlockedArray, std::vector<bool>{true});
  EXPECT_EQ(loaded->TotalTime, 8.0f);
}

}  // namespace
