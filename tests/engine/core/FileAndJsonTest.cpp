// Reading input files and JSON safely: only regular files within a limit, a write that never
// goes through a link, and JSON errors that name the file, the line and the field.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/ContentError.h"
#include "engine/core/FileRead.h"
#include "engine/core/FileWrite.h"
#include "engine/core/Json.h"

namespace {

namespace fs = std::filesystem;
using engine::FileReadError;

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    dir = fs::temp_directory_path() / ("ferrolune-files-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that died before its tear-down may have left a folder of this name, so start from an
    // empty one.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
  fs::path dir;
};

TEST_F(FileTest, OnlyRegularFilesWithinTheLimitAreRead) {
  Write(dir / "small.json", "{}");
  Write(dir / "big.json", std::string(100, ' '));
  // The device never reaches an end, so it has to be refused for its type. Going through a link
  // shows that the target's type is what counts.
  fs::create_symlink("/dev/zero", dir / "zero");
  // Opening a FIFO for reading normally blocks until someone opens it for writing, which would
  // hang the test.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_symlink(dir / "small.json", dir / "link.json");
  EXPECT_EQ(engine::ReadRegularFile(dir / "small.json"), "{}");
  EXPECT_EQ(engine::ReadRegularFile(dir / "link.json"), "{}");  // a link to a regular file is fine
  const struct {
    fs::path path;
    FileReadError::Kind kind;
  } cases[] = {
      {dir / "missing.json", FileReadError::Kind::Missing},
      {dir / "zero", FileReadError::Kind::NotRegular},
      {dir / "fifo", FileReadError::Kind::NotRegular},  // and never waits for a writer
      {dir, FileReadError::Kind::NotRegular},
      {dir / "big.json", FileReadError::Kind::TooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      // The limit of 64 bytes matters only to big.json, which has 100. The other cases must fail
      // for their own reason first.
      engine::ReadRegularFile(c.path, 64);
      // Reached only if the read did not throw.
      ADD_FAILURE() << "read";
    } catch (const FileReadError& e) {
      EXPECT_EQ(e.kind(), c.kind) << e.what();
    }
  }
}

TEST_F(FileTest, AWriteReplacesOnlyARegularFileAndNeverFollowsALink) {
  const fs::path outside = dir / "outside.txt";
  Write(outside, "keep");
  fs::create_symlink(outside, dir / "report.json");
  EXPECT_FALSE(engine::WriteFileAtomically(dir / "report.json", "new"));  // the target is a link
  // The temporary file is named after the target plus ".tmp". A link planted there must be
  // replaced rather than written through, which the unchanged text of outside.txt confirms.
  fs::create_symlink(outside, dir / "save.dat.tmp");
  EXPECT_TRUE(engine::WriteFileAtomically(dir / "save.dat", "new"));  // a link at the temporary name
  EXPECT_EQ(engine::ReadRegularFile(outside), "keep");
  EXPECT_EQ(engine::ReadRegularFile(dir / "save.dat"), "new");
  // symlink_status looks at the link itself, so a leftover link is noticed even if its target is
  // gone.
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "save.dat.tmp")));
  EXPECT_FALSE(engine::WriteFileAtomically(dir / "missing" / "r.json", "new"));  // folders are not made
  EXPECT_FALSE(fs::exists(dir / "missing"));
  fs::create_directories(dir / "folder");
  EXPECT_FALSE(engine::WriteFileAtomically(dir / "folder", "new"));
}

TEST(JsonErrorTest, NamesTheFileTheLineAndTheField) {
  // Each message must contain all of its fragments. 1e400 is beyond the largest double, about
  // 1.8e308. In the second text the stray comma follows the value 2, so the path names index 1.
  // The last text nests 300 arrays, above the limit of 256.
  const struct {
    std::string text;
    std::vector<std::string> says;
  } cases[] = {
      {"{\n  \"objects\": [\n    {\"name\": \"Sun\", \"fog\": 1e400}\n  ]\n}", {"a.scene", "line 3", "objects[0].fog", "overflow"}},
      {"{\n  \"a\": {\"b\": [1, 2,, 3]}\n}", {"a.scene", "line 2", "a.b[1]"}},
      {"{\"a\": 1", {"a.scene", "line 1"}},
      {"", {"a.scene", "line 1"}},
      {std::string(300, '[') + std::string(300, ']'), {"a.scene", "nested more than 256 levels"}},
  };
  for (const auto& c : cases) {
    // Cut to 40 characters so that the 600 brackets of the last case don't flood the output.
    SCOPED_TRACE(c.text.substr(0, 40));
    try {
      engine::ParseJson(c.text, "a.scene");
      ADD_FAILURE() << "parsed";
    } catch (const engine::ContentError& e) {
      const std::string message = e.what();
      for (const auto& part : c.says) EXPECT_NE(message.find(part), std::string::npos) << part << " in " << message;
      // The JSON library's own prefix must not show through in the message.
      EXPECT_EQ(message.find("[json.exception"), std::string::npos) << message;
    }
  }
  EXPECT_EQ(engine::ParseJson("// a comment\n{\"a\": [1, {\"b\": 2}]}", "a.scene")["a"][1]["b"], 2);
}

}  // namespace
