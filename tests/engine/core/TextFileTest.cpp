// Whole text files: a byte-order mark dropped, a missing file or a folder reported.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/TextFile.h"

namespace fs = std::filesystem;

// The three leading bytes EF BB BF are dropped, while the two-byte character at the end stays
// untouched. An empty file is a success with empty text, not a missing value.
TEST(TextFile, ReadsUtf8WithOrWithoutAByteOrderMark) {
  const fs::path dir = fs::temp_directory_path() / "ferrolune-textfile";
  fs::create_directories(dir);
  for (const auto& [content, expected] : {std::pair{std::string("\xEF\xBB\xBFHello\n\xC3\xA9"), std::string("Hello\n\xC3\xA9")},
                                          std::pair{std::string("plain"), std::string("plain")},
                                          std::pair{std::string(), std::string()}}) {
    // Binary mode keeps the newline as written, and the temporary stream is closed before the file
    // is read back.
    std::ofstream(dir / "README", std::ios::binary) << content;
    const auto file = engine::ReadTextFile(dir / "README");
    ASSERT_TRUE(file.text.has_value());
    EXPECT_EQ(*file.text, expected);
  }
  fs::remove_all(dir);
}

// On failure the text is absent and the error holds the system's own wording, here that of a POSIX
// platform.
TEST(TextFile, AMissingFileOrAFolderGivesTheReason) {
  const fs::path dir = fs::temp_directory_path() / "ferrolune-textfile-missing";
  fs::create_directories(dir);
  const auto missing = engine::ReadTextFile(dir / "README");
  EXPECT_FALSE(missing.text.has_value());
  EXPECT_EQ(missing.error, "No such file or directory");
  const auto folder = engine::ReadTextFile(dir);
  EXPECT_FALSE(folder.text.has_value());
  EXPECT_EQ(folder.error, "Is a directory");
  fs::remove_all(dir);
}
