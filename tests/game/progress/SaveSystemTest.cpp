/*
 * Checks how a player's record is written, read back, replaced and protected, using real files in
 * a data folder made anew for each test. A test plants bytes or calls Save, then judges the result
 * through Load, the raw file bytes or a separate decoder. The engine's unscaled clock is set by
 * hand because Save turns it into TotalTime, so the totals expected here depend on when the
 * previous save happened. SaveSystem also holds static state, the last save time and a blocked
 * path, which outlives an engine, so tests that restart or repeat a failure have to reset it.
 */
#include "game/progress/SaveSystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <stdexcept>

#include "engine/core/FileWrite.h"
#include "game/progress/SaveDataText.h"
#include "game/progress/SimpleEncryption.h"
#include "tests/game/progress/SaveFileDecoder.h"
#include "tests/game/progress/SaveFixture.h"

namespace {

namespace fs = std::filesystem;
using System::LevelData;
using System::SaveData;
using System::SaveSystem;

// A record that fits the fixture's build: four levels and three skins, with the active skin 2
// still inside the skin array so that loading has nothing to repair. The nonzero counters differ
// enough that a mixed-up field shows in a comparison.
SaveData Progress() {
  SaveData d;
  d.LevelDataArray = {LevelData(), LevelData(12, 34.5), LevelData(3, 61.25), LevelData()};
  d.SkinUnlockedArray = {true, false, true};
  d.Points = 7;
  d.CurrentActiveSkin = 2;
  d.TotalPoints = 15;
  d.TotalTime = 100.5f;
  d.AdCount = 2;
  d.MaxShownAdCount = 1;
  return d;
}

// TotalTime is left out on purpose: a default record takes on the running time when it is saved,
// so its value depends on the test's clock.
void ExpectDefaultRecord(const SaveData& d) {
  // A failed ASSERT in a helper returns from the helper alone, which is enough to keep the loop
  // from running over a list of the wrong length.
  ASSERT_EQ(d.LevelDataArray.size(), 4u);  // one per scene of the build
  for (std::size_t i = 0; i < d.LevelDataArray.size(); ++i) {
    EXPECT_EQ(d.LevelDataArray[i].Unlocked, i == 1) << i;
    EXPECT_EQ(d.LevelDataArray[i].Points, 0);
    EXPECT_EQ(d.LevelDataArray[i].Time, 0);
  }
  EXPECT_EQ(d.SkinUnlockedArray, (std::vector<bool>{true, false, false}));  // 00..02; notes.txt is no skin
  EXPECT_EQ(d.Points, 0);
  EXPECT_EQ(d.CurrentActiveSkin, 0);
  EXPECT_EQ(d.TotalPoints, 0);
  EXPECT_EQ(d.AdCount, 0);
  EXPECT_EQ(d.MaxShownAdCount, 0);
}

using SaveSystemTest = savetest::SaveTest;

TEST_F(SaveSystemTest, SavedRecordLoadsBackWhole) {
  // This is the run's first save, so the whole 0.5 s is added: 100.5 + 0.5 = 101. The 4 points go
  // on top of 15 to give 19, and both sums are written into the caller's record as well as the
  // file.
  SetRealTime(0.5);
  SaveData d = Progress();
  SaveSystem::Save(d, 4);
  EXPECT_EQ(d.TotalPoints, 19);
  EXPECT_FLOAT_EQ(d.TotalTime, 101.0f);
  const auto loaded = SaveSystem::Load();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(*loaded, d);
  EXPECT_TRUE(fs::exists(SavePath()));
  // The record is first written under the temporary name and then renamed, so a finished save
  // leaves nothing there.
  EXPECT_FALSE(fs::exists(dataDir / "save.dat.tmp"));
}

TEST_F(SaveSystemTest, FirstStartWritesTheDefaultRecord) {
  // With no file Load gives an empty result rather than a default record; making one is left to
  // RecreateData.
  EXPECT_FALSE(SaveSystem::Load());
  SetRealTime(42.5);
  SaveSystem::RecreateData();
  const auto loaded = SaveSystem::Load();
  ASSERT_TRUE(loaded);
  ExpectDefaultRecord(*loaded);
  EXPECT_FLOAT_EQ(loaded->TotalTime, 42.5f);  // the first save of the run adds all time since start
  EXPECT_FALSE(fs::exists(BadPath()));
}

TEST_F(SaveSystemTest, RecreateLeavesAReadableFileAlone) {
  SaveData d = Progress();
  d.LevelDataArray.resize(2);  // written by a build with fewer scenes
  SaveSystem::Save(d, 0);
  const std::string before = savetest::ReadFile(SavePath());
  // Moving the clock makes a rewrite visible: had the record been saved again, 30 s would have
  // gone into TotalTime and the bytes would differ.
  SetRealTime(30);
  SaveSystem::RecreateData();
  EXPECT_EQ(savetest::ReadFile(SavePath()), before);
  EXPECT_EQ(SaveSystem::Load()->LevelDataArray.size(), 2u);  // never resized
}

TEST_F(SaveSystemTest, UnreadableFilesAreKeptAndReplacedByTheDefault) {
  // The contents break at different stages of reading: the Base64 text, the cipher's 8-byte
  // blocks, the padding, the JSON, then the kinds and ranges of its members. 4294967296 is 2^32,
  // one more than even an unsigned 32-bit number holds.
  const struct {
    const char* what;
    std::string content;
  } cases[] = {
      {"empty", ""},
      {"not Base64", "definitely not base64 ***"},
      {"length not a multiple of 8", savetest::Base64(savetest::Bytes(20, 1))},
      {"bad padding", savetest::EncryptRaw(savetest::Bytes{'{', 0, '}', 0, 2, 2, 2, 3})},
      {"bad JSON", savetest::EncodeSaveText("{\"Points\": 3,")},
      {"empty record text", savetest::EncodeSaveText("")},
      {"not an object", savetest::EncodeSaveText("[1, 2]")},
      {"member of the wrong kind", savetest::EncodeSaveText("{\"Points\": \"many\"}")},
      {"whole number too big", savetest::EncodeSaveText("{\"AdCount\": 4294967296}")},
      {"fraction for a whole number", savetest::EncodeSaveText("{\"Points\": 1.5}")},
      {"level entry not an object", savetest::EncodeSaveText("{\"LevelDataArray\": [true]}")},
      {"written with another key", savetest::EncodeSaveText("{}", savetest::KeyFromHex("0123456789ABCDEF"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Frees the first kept name for this case. Otherwise the file would be kept under a numbered
    // name and the check of BadPath would look at the previous case's content.
    fs::remove(BadPath());
    savetest::WriteFile(SavePath(), c.content);
    // Load only reports the failure. Setting the file aside and writing the default is done by
    // RecreateData below, so the order of the two calls matters.
    EXPECT_FALSE(SaveSystem::Load());
    SaveSystem::RecreateData();
    ASSERT_TRUE(fs::exists(BadPath()));
    EXPECT_EQ(savetest::ReadFile(BadPath()), c.content);
    const auto loaded = SaveSystem::Load();
    ASSERT_TRUE(loaded);
    ExpectDefaultRecord(*loaded);
  }
}

// An empty save has no progress worth keeping, so it must give way to a default record without
// touching what an earlier start put aside.
TEST_F(SaveSystemTest, AnEmptyFileNeverReplacesAKeptFile) {
  savetest::WriteFile(BadPath(), "earlier unreadable save");
  savetest::WriteFile(SavePath(), "");
  SaveSystem::RecreateData();
  EXPECT_EQ(savetest::ReadFile(BadPath()), "earlier unreadable save");
  ASSERT_TRUE(SaveSystem::Load());
}

// Each unreadable save is kept under the first free name; nothing kept is ever replaced.
TEST_F(SaveSystemTest, UnreadableSavesInARowAreEachKept) {
  // A well-formed record under a different key: the build cannot read it, yet it may be real
  // progress, so its exact bytes have to survive.
  const std::string first = savetest::EncodeSaveText("{\"Points\": 30}", savetest::KeyFromHex("0123456789ABCDEF"));
  savetest::WriteFile(SavePath(), first);
  SaveSystem::RecreateData();
  // The folder takes the name save.dat.bad.1 and save.dat.bad is already used, so the second save
  // has to land on save.dat.bad.2.
  fs::create_directories(dataDir / "save.dat.bad.1");  // something in the way is passed over
  savetest::WriteFile(SavePath(), "second unreadable save");
  SaveSystem::RecreateData();
  EXPECT_EQ(savetest::ReadFile(BadPath()), first);
  EXPECT_EQ(savetest::ReadFile(dataDir / "save.dat.bad.2"), "second unreadable save");
  ASSERT_TRUE(SaveSystem::Load());
}

// When the save cannot be moved aside it stays where it is, and the run plays on without
// writing over it.
TEST_F(SaveSystemTest, AnUnreadableFileThatCannotBeKeptIsNeverOverwritten) {
  savetest::WriteFile(BadPath(), "kept");
  // Together with the plain name this fills 1 + 999 = 1000 names, after which RecreateData gives
  // up instead of reusing one.
  for (int n = 1; n < 1000; ++n) savetest::WriteFile(dataDir / ("save.dat.bad." + std::to_string(n)), "kept");
  savetest::WriteFile(SavePath(), "garbage");
  EXPECT_THROW(SaveSystem::RecreateData(), std::runtime_error);
  // The second call must fail as well: the unreadable file is still in place, and a retry may not
  // mistake it for something to write over.
  EXPECT_THROW(SaveSystem::RecreateData(), std::runtime_error);
  SaveData d = Progress();
  EXPECT_THROW(SaveSystem::Save(d, 5), std::runtime_error);
  EXPECT_EQ(savetest::ReadFile(SavePath()), "garbage");
  // Save was asked to add 5 points. Comparing with a fresh Progress() shows that the refused save
  // added neither points nor time to the caller's record.
  EXPECT_EQ(d, Progress());
}

// A save that cannot be read is not a corrupt one: it stays, and nothing is written over it.
TEST_F(SaveSystemTest, ASaveThatCannotBeReadIsLeftAndSavingStops) {
  const std::string record = savetest::EncodeSaveText("{\"Points\": 30}");
  // Lies beside the data folder, not in it, so the fixture's TearDown does not remove it and the
  // test has to do so at its end.
  const fs::path linked = dataDir.string() + "-linked.dat";
  // Opening these blindly would go wrong in different ways: a folder has no bytes to read,
  // /dev/zero never ends, and opening a FIFO for reading can wait forever for a writer.
  const struct {
    const char* what;
    std::function<void()> plant;
  } cases[] = {
      {"a folder", [&] { fs::create_directories(SavePath()); }},
      {"a link to a device", [&] { fs::create_symlink("/dev/zero", SavePath()); }},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(SavePath().c_str(), 0600), 0); }},
      // Read, it would take the record in while every win goes unwritten.
      {"a link to a readable save", [&] { fs::create_symlink(linked, SavePath()); }},
  };
  savetest::WriteFile(linked, record);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // remove_all clears a folder with its contents but removes a link itself, not its target, so
    // the linked record outlives the loop.
    fs::remove_all(SavePath());
    // The previous case left saving blocked for this same path. Without clearing that, the throws
    // below could come from the old block and prove nothing about the new obstacle.
    System::SaveSystemTestAccess::ResumeSaving();
    c.plant();
    EXPECT_FALSE(SaveSystem::Load());
    EXPECT_THROW(SaveSystem::RecreateData(), std::runtime_error);
    SaveData d = Progress();
    EXPECT_THROW(SaveSystem::Save(d, 1), std::runtime_error);
    // symlink_status looks at the entry itself. A plain exists would follow a link and could miss
    // one that had been moved to the kept name.
    EXPECT_FALSE(fs::exists(fs::symlink_status(BadPath())));
    EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(SavePath())));
  }
  EXPECT_EQ(savetest::ReadFile(linked), record);
  fs::remove(linked);
}

// The widest record a build can make (every number at its longest) fits the limit saves are
// read with, for any build up to the ceiling.
TEST_F(SaveSystemTest, TheReadLimitFitsTheWidestRecordOfTheBuild) {
  // The first pair is the fixture's own build; the others stretch the scene and skin counts to see
  // that the limit grows with both the record's lists.
  const struct {
    std::size_t scenes, skins;
  } cases[] = {{4, 3}, {4001, 8}, {20000, 230}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scenes << " scenes, " << c.skins << " skins");
    SaveData widest;
    // The lowest 32-bit number takes 11 characters with its sign, and the lowest double needs a
    // sign, many digits and a three-digit exponent.
    LevelData level(std::numeric_limits<std::int32_t>::min(), -std::numeric_limits<double>::max());
    // As JSON text "false" is one character longer than "true", so locked levels and skins make
    // the wider record.
    level.Unlocked = false;
    widest.LevelDataArray.assign(c.scenes, level);
    widest.SkinUnlockedArray.assign(c.skins, false);
    widest.Points = widest.CurrentActiveSkin = widest.TotalPoints = widest.AdCount = widest.MaxShownAdCount =
        std::numeric_limits<std::int32_t>::min();
    widest.TotalTime = -std::numeric_limits<float>::max();
    // The size is taken after Crypt, since the limit applies to the stored file and not to the
    // plain text.
    const std::size_t size = System::SimpleEncryption::Crypt(System::WriteSaveDataText(widest)).size();
    EXPECT_LE(size, SaveSystem::MaxSaveBytes(c.scenes, c.skins));
    // However small the build, the limit is at least 1 MiB (1 << 20 bytes).
    EXPECT_GE(SaveSystem::MaxSaveBytes(c.scenes, c.skins), std::size_t{1} << 20);
  }
  // At 100000 scenes the limit is past 16 MiB, so it is not cut off at that figure.
  EXPECT_GT(SaveSystem::MaxSaveBytes(100000, 8), std::size_t{16} << 20);
}

// A record the build's limit would refuse at the next start is never written.
TEST_F(SaveSystemTest, ASaveTooLargeToReadBackIsNeverWritten) {
  SaveData d = Progress();
  SaveSystem::Save(d, 0);
  const std::string before = savetest::ReadFile(SavePath());
  SaveData huge = d;
  huge.LevelDataArray.resize(20000);  // the fixture's build has four scenes
  // The refusal has to come before the file is replaced. Written out, this record would be over
  // the limit for four scenes and the next start would put the player's progress aside as
  // unreadable.
  EXPECT_THROW(SaveSystem::Save(huge, 0), std::runtime_error);
  EXPECT_EQ(savetest::ReadFile(SavePath()), before);
  EXPECT_EQ(SaveSystem::Load(), d);
}

// A first start that cannot write leaves no empty file behind to be kept as an unreadable save.
TEST_F(SaveSystemTest, AFirstStartThatCannotWriteLeavesNothingToKeep) {
  // The hook is asked before a step of the write, and returning true makes that step fail. Here
  // opening succeeds and writing does not, the point at which an empty file could be left.
  engine::SetWriteFaultForTesting([](engine::WriteStep step, int) { return step == engine::WriteStep::Write; });
  // The second round stands for the next start, which would find whatever the first one left
  // behind and keep it as an unreadable save.
  for (int start = 0; start < 2; ++start) {
    EXPECT_THROW(SaveSystem::RecreateData(), std::runtime_error);
    EXPECT_FALSE(fs::exists(fs::symlink_status(SavePath())));
    EXPECT_FALSE(fs::exists(fs::symlink_status(BadPath())));
  }
  engine::SetWriteFaultForTesting({});
  // A failed write does not block the path the way an unkeepable save does: once writing works
  // again, the same call succeeds.
  SaveSystem::RecreateData();
  ExpectDefaultRecord(*SaveSystem::Load());
}

// Values a damaged record may hold that would stop every level read as their defaults, and
// the next save writes them back repaired.
TEST_F(SaveSystemTest, AnImpossibleSkinOrBestTimeIsRepaired) {
  // With three skins the valid numbers are 0 to 2, so -1 and 3 both fall back to 0 while 2 stays.
  // The fourth record has no skin list and its skin 1 is kept, though its time of -100 becomes 0.
  const struct {
    const char* record;
    std::int32_t skin;
    double time;
  } cases[] = {
      {R"({"SkinUnlockedArray": [true, true, false], "CurrentActiveSkin": -1})", 0, 0},
      {R"({"SkinUnlockedArray": [true, true, false], "CurrentActiveSkin": 3})", 0, 0},
      {R"({"SkinUnlockedArray": [true, true, false], "CurrentActiveSkin": 2})", 2, 0},
      {R"({"LevelDataArray": [{"Time": -100}], "CurrentActiveSkin": 1})", 1, 0},
      {R"({"LevelDataArray": [{"Time": 12.5}]})", 0, 12.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    savetest::WriteFile(SavePath(), savetest::EncodeSaveText(c.record));
    auto loaded = SaveSystem::Load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->CurrentActiveSkin, c.skin);
    // The first three records name no levels, so there is no entry to look at.
    if (!loaded->LevelDataArray.empty()) {
      EXPECT_EQ(loaded->LevelDataArray[0].Time, c.time);
    }
    SaveSystem::Save(*loaded, 0);
    // Reads the file with the test's decoder, because Load would repair the value again and hide a
    // file that was still damaged.
    EXPECT_EQ(savetest::DecodeSaveFile(SavePath()).record["CurrentActiveSkin"], c.skin);
  }
}

TEST_F(SaveSystemTest, MissingMembersKeepTheirDefaults) {
  // Each level entry leaves out members the other one has, and "Stars" and "Unknown" are members
  // the record does not know. The absent ones must read as defaults and the unknown ones be passed
  // over, nested content included.
  savetest::WriteFile(SavePath(), savetest::EncodeSaveText(R"({
    "LevelDataArray": [ {"Unlocked": true}, {"Points": 5, "Time": 9.5, "Stars": 3} ],
    "Points": 11, "CurrentActiveSkin": 1, "TotalPoints": 40, "TotalTime": 77.25, "AdCount": 3,
    "Unknown": {"nested": [1, 2, 3]}
  })"));
  const auto loaded = SaveSystem::Load();
  ASSERT_TRUE(loaded);
  ASSERT_EQ(loaded->LevelDataArray.size(), 2u);
  EXPECT_TRUE(loaded->LevelDataArray[0].Unlocked);
  EXPECT_EQ(loaded->LevelDataArray[0].Points, 0);
  EXPECT_FALSE(loaded->LevelDataArray[1].Unlocked);
  EXPECT_EQ(loaded->LevelDataArray[1].Points, 5);
  EXPECT_EQ(loaded->LevelDataArray[1].Time, 9.5);
  EXPECT_TRUE(loaded->SkinUnlockedArray.empty());
  EXPECT_EQ(loaded->Points, 11);
  EXPECT_EQ(loaded->CurrentActiveSkin, 1);
  EXPECT_EQ(loaded->TotalPoints, 40);
  EXPECT_FLOAT_EQ(loaded->TotalTime, 77.25f);
  EXPECT_EQ(loaded->AdCount, 3);
  EXPECT_EQ(loaded->MaxShownAdCount, 0);
}

TEST_F(SaveSystemTest, TotalTimeCountsRunningTimeUpToEachSave) {
  // A save adds the time since the previous one, so 2, 3.5 and 20 add 2 + 1.5 + 16.5 = 20. When
  // the previous save was at 1 s or earlier, the whole clock is added instead: 0.5 then 3 gives
  // 3.5, and 1 then 4 gives 5.
  const struct {
    const char* what;
    std::vector<double> saveTimes;  // real seconds since start, one save each
    float expectedTotal;
  } cases[] = {
      {"saves 10 s apart add 10 s", {5, 15}, 15},
      {"three saves", {2, 3.5, 20}, 20},
      {"a first save within the first second counts again", {0.5, 3}, 3.5},
      {"saves at the very start", {0, 0.25, 0.75}, 1.0},
      {"one save at 1 s exactly", {1, 4}, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts a new run, so the previous case's last save time does not shorten the first step of
    // this one.
    StartEngine(dataDir);
    SaveData d;
    for (double t : c.saveTimes) {
      SetRealTime(t);
      SaveSystem::Save(d, 0);
      d = *SaveSystem::Load();
    }
    EXPECT_FLOAT_EQ(d.TotalTime, c.expectedTotal);
  }
}

TEST_F(SaveSystemTest, TimeAndPointsAddUpAcrossRunsOfTheProgram) {
  // The totals run 30 for the default record, 50 after the save at 50 s, then 12 more for each of
  // two later runs: 62 and 74.
  SetRealTime(30);
  SaveSystem::RecreateData();
  SaveData d = *SaveSystem::Load();
  SetRealTime(50);
  SaveSystem::Save(d, 6);
  for (bool sameProcess : {false, true}) {
    SCOPED_TRACE(sameProcess ? "engine restarted in the same process" : "a new process");
    StartEngine(dataDir);  // the next run starts its clock at 0 again
    // Puts back the static value a run ending at 50 s would leave in the process, after
    // StartEngine so that its reset does not undo it. The clock is at 12, and the save must add 12
    // rather than 12 - 50 = -38.
    if (sameProcess) System::SaveSystemTestAccess::LastSaveTime() = 50;
    SetRealTime(12);
    d = *SaveSystem::Load();
    const float before = d.TotalTime;
    SaveSystem::Save(d, 0);
    d = *SaveSystem::Load();
    EXPECT_FLOAT_EQ(d.TotalTime, before + 12);
    EXPECT_EQ(d.TotalPoints, 6);  // points 0 leaves it, but the time still advanced
  }
  EXPECT_FLOAT_EQ(d.TotalTime, 74);
}

TEST_F(SaveSystemTest, AFailedWriteLeavesFileRecordAndClockAsTheyWere) {
  SetRealTime(5);
  SaveData d = Progress();
  SaveSystem::Save(d, 0);
  const std::string before = savetest::ReadFile(SavePath());
  // The inner folder makes the obstacle non-empty, so a plain remove of the temporary name cannot
  // clear it.
  fs::create_directories(dataDir / "save.dat.tmp" / "in-the-way");  // the temporary file cannot be made
  SetRealTime(9);
  SaveData changed = d;
  changed.Points = 99;
  const SaveData unchanged = changed;
  EXPECT_THROW(SaveSystem::Save(changed, 3), std::runtime_error);
  EXPECT_EQ(changed, unchanged);
  EXPECT_EQ(savetest::ReadFile(SavePath()), before);
  fs::remove_all(dataDir / "save.dat.tmp");
  SetRealTime(12);
  SaveSystem::Save(changed, 3);
  // Counted from the last successful save at 5 s: 12 - 5 = 7. Had the failed save at 9 s moved the
  // clock on, only 3 s would be added.
  EXPECT_FLOAT_EQ(changed.TotalTime, d.TotalTime + 7);  // the time of the failed save is not lost
  EXPECT_EQ(changed.TotalPoints, d.TotalPoints + 3);
}

TEST_F(SaveSystemTest, ANumberJsonCannotHoldIsNeverWritten) {
  SaveData d = Progress();
  SaveSystem::Save(d, 0);
  const std::string before = savetest::ReadFile(SavePath());
  SaveData infinite = d;
  // One bad value sits in the record itself and one inside a level entry, so the check has to
  // reach nested numbers too. JSON has no way to write either.
  infinite.TotalTime = std::numeric_limits<float>::infinity();
  SaveData notANumber = d;
  notANumber.LevelDataArray[1].Time = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(SaveSystem::Save(infinite, 0), std::invalid_argument);
  EXPECT_THROW(SaveSystem::Save(notANumber, 0), std::invalid_argument);
  EXPECT_EQ(savetest::ReadFile(SavePath()), before);
}

TEST_F(SaveSystemTest, DeleteWritesADefaultRecordWithOrWithoutAFile) {
  SaveData d = Progress();
  SaveSystem::Save(d, 0);
  SaveSystem::DeleteSave();
  ExpectDefaultRecord(*SaveSystem::Load());
  EXPECT_FALSE(fs::exists(BadPath()));  // a deliberate delete keeps nothing

  // Deleting must also work when there is nothing to delete.
  fs::remove(SavePath());
  SaveSystem::DeleteSave();
  ExpectDefaultRecord(*SaveSystem::Load());
}

TEST_F(SaveSystemTest, CheckFileCreatesAnEmptyFileOnlyWhenNoneExists) {
  SaveSystem::CheckFile();
  ASSERT_TRUE(fs::exists(SavePath()));
  EXPECT_EQ(fs::file_size(SavePath()), 0u);
  savetest::WriteFile(SavePath(), "kept");
  SaveSystem::CheckFile();
  EXPECT_EQ(savetest::ReadFile(SavePath()), "kept");
}

TEST_F(SaveSystemTest, WithoutADataFolderNothingIsReadOrWritten) {
  // With an empty folder path the save's name alone would point into the working directory. A
  // save.dat may already be there, so the test compares before and after instead of expecting
  // none.
  const fs::path cwdSave = fs::current_path() / "save.dat";
  const bool existedBefore = fs::exists(cwdSave);
  StartEngine({});
  EXPECT_FALSE(SaveSystem::Load());
  SaveData d;
  EXPECT_THROW(SaveSystem::Save(d, 0), std::runtime_error);
  EXPECT_THROW(SaveSystem::RecreateData(), std::runtime_error);
  EXPECT_EQ(fs::exists(cwdSave), existedBefore);
}

TEST_F(SaveSystemTest, ABrokenKeySettingNeitherLoadsNorDiscardsTheSave) {
  SaveData d = Progress();
  SaveSystem::Save(d, 0);
  const std::string before = savetest::ReadFile(SavePath());
  ::setenv("FERROLUNE_SAVE_KEY", "not-a-key", 1);
  // A bad key setting is reported as an exception, not as an unreadable save. Otherwise
  // RecreateData would put a good record aside and start the player from nothing.
  EXPECT_THROW(SaveSystem::Load(), std::invalid_argument);
  EXPECT_THROW(SaveSystem::RecreateData(), std::invalid_argument);
  EXPECT_EQ(savetest::ReadFile(SavePath()), before);
  EXPECT_FALSE(fs::exists(BadPath()));
}

TEST_F(SaveSystemTest, TheKeyFromTheEnvironmentWritesAndReads) {
  ::setenv("FERROLUNE_SAVE_KEY", "0123456789abcdef", 1);
  SaveData d = Progress();
  SaveSystem::Save(d, 0);
  EXPECT_EQ(SaveSystem::Load(), d);
  // Decoding with the key given outright proves the file was written with it; a round trip alone
  // would also pass if both directions ignored the setting.
  EXPECT_EQ(savetest::DecodeSaveFile(SavePath(), savetest::KeyFromHex("0123456789abcdef")).record["Points"], 7);
  ::unsetenv("FERROLUNE_SAVE_KEY");
  // The setting takes effect within the running process: the same file stops loading as soon as
  // the variable is gone.
  EXPECT_FALSE(SaveSystem::Load());  // the build's key cannot read it
}

}  // namespace

namespace {

// Fails the save's write at each of its steps in turn: the file on disk is always the old
// record, whole, or the new one, and a failed save changes nothing.
TEST_F(SaveSystemTest, AWriteFailingAtAnyStepLeavesTheOldRecordWhole) {
  SaveData old = Progress();
  SaveSystem::Save(old, 0);
  const std::string before = savetest::ReadFile(SavePath());

  std::vector<std::pair<engine::WriteStep, int>> steps;
  // A first pass lets the whole write succeed and only notes its steps, so the loop below follows
  // the real sequence instead of a fixed list.
  engine::SetWriteFaultForTesting([&](engine::WriteStep step, int index) {
    steps.emplace_back(step, index);
    return false;
  });
  SaveData probe = old;
  SaveSystem::Save(probe, 0);
  savetest::WriteFile(SavePath(), before);
  ASSERT_GE(steps.size(), 5u);  // open, a write, flush, close, rename

  for (const auto& failing : steps) {
    SCOPED_TRACE(testing::Message() << "step " << static_cast<int>(failing.first) << " #" << failing.second);
    // Matches the index as well as the kind, so that when one kind of step happens several times,
    // each occurrence fails in its own round.
    engine::SetWriteFaultForTesting([&](engine::WriteStep step, int index) { return step == failing.first && index == failing.second; });
    SaveData d = old;
    d.Points = 99;
    EXPECT_THROW(SaveSystem::Save(d, 3), std::runtime_error);
    EXPECT_EQ(d.Points, 99);
    // The 3 points were not added, and the caller's own change to Points above is still there, so
    // the same record can be saved again later.
    EXPECT_EQ(d.TotalPoints, old.TotalPoints);
    EXPECT_EQ(savetest::ReadFile(SavePath()), before);
    EXPECT_FALSE(fs::exists(dataDir / "save.dat.tmp"));
  }
  engine::SetWriteFaultForTesting({});
  SaveData d = old;
  d.Points = 99;
  SaveSystem::Save(d, 3);
  EXPECT_EQ(SaveSystem::Load()->Points, 99);
}

// A link planted at the temporary name is replaced, never written through.
TEST_F(SaveSystemTest, ALinkAtTheTemporaryNameIsNeverFollowed) {
  const fs::path outside = dataDir.string() + "-outside";
  savetest::WriteFile(outside, "not the game's");
  fs::create_symlink(outside, dataDir / "save.dat.tmp");
  SaveData d = Progress();
  SaveSystem::Save(d, 0);
  // Writing through the link would have replaced this text with the save.
  EXPECT_EQ(savetest::ReadFile(outside), "not the game's");
  EXPECT_EQ(SaveSystem::Load(), d);
  fs::remove(outside);
}

// Counters at their limit stay there.
TEST_F(SaveSystemTest, CountersSaturate) {
  SaveData d = Progress();
  // One below the limit, plus 10, would pass what 32 bits hold; signed overflow is undefined in
  // C++, so the sum has to stop at the maximum.
  d.TotalPoints = std::numeric_limits<std::int32_t>::max() - 1;
  SaveSystem::Save(d, 10);
  EXPECT_EQ(d.TotalPoints, std::numeric_limits<std::int32_t>::max());
}

}  // namespace
