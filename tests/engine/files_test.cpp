// The one file layer every content read goes through (SDL's RWops): whole files, bounded reads,
// headers, folders mistaken for files, and folder listings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/res/files.h"
#include "support/scratch_path.h"

namespace {

using engine::IsReadableFile;
using engine::ListFolderFiles;
using engine::ReadFileStart;
using engine::ReadFileText;
using engine::ReadFileTextUpTo;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = tavrin::test_support::TestScratchPath("tavrin-files");
    std::filesystem::create_directories(dir_ / "sub");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return dir_ / name;
  }
  std::filesystem::path dir_;
};

// Reads cross the layer's 64 KiB pieces, keep NUL bytes, and stop where they are told to.
TEST_F(FilesTest, ReadsWholeFilesAndStopsAtTheirBounds) {
  std::string big(200 * 1024 + 7, 'x');
  big[5] = '\0';
  big[big.size() - 1] = 'z';
  const std::filesystem::path file = Write("big.bin", big);
  EXPECT_EQ(ReadFileText(file), big);
  EXPECT_EQ(ReadFileText(Write("empty", "")), "");
  EXPECT_EQ(ReadFileStart(file, 70 * 1024), big.substr(0, 70 * 1024));
  EXPECT_EQ(ReadFileStart(Write("short", "abc"), 24), "abc");

  struct Case {
    std::filesystem::path path;
    std::size_t limit;
    bool read, tooLarge;
  };
  for (const Case& c : {Case{file, big.size(), true, false}, Case{file, big.size() - 1, false, true},
                        Case{"/dev/zero", 100000, false, true}, Case{dir_ / "missing", 10, false, false}}) {
    bool tooLarge = !c.tooLarge;
    const std::optional<std::string> text = ReadFileTextUpTo(c.path, c.limit, tooLarge);
    EXPECT_EQ(text.has_value(), c.read) << c.path << " up to " << c.limit;
    EXPECT_EQ(tooLarge, c.tooLarge) << c.path << " up to " << c.limit;
  }
}

// A folder opens as a stream on Linux and every read of it fails: it is no file, and never reads
// as an empty one.
TEST_F(FilesTest, AFolderOrAMissingFileIsNoFile) {
  for (const std::filesystem::path& path : {dir_ / "sub", dir_ / "missing", std::filesystem::path("no-such-relative")}) {
    EXPECT_FALSE(IsReadableFile(path)) << path;
    EXPECT_EQ(ReadFileText(path), std::nullopt) << path;
    EXPECT_EQ(ReadFileStart(path, 8), std::nullopt) << path;
  }
  EXPECT_EQ(engine::OpenFileStream(dir_ / "missing"), nullptr);
  EXPECT_TRUE(IsReadableFile(Write("here.json", "{}")));
}

TEST_F(FilesTest, ListsAFoldersFilesSortedAndNothingForAMissingFolder) {
  Write("b.svg", "b");
  Write("a.png", "a");
  Write("c.txt", "c");
  std::string error;
  const auto files = ListFolderFiles(dir_, error);
  ASSERT_TRUE(files.has_value()) << error;
  EXPECT_EQ(*files, (std::vector<std::filesystem::path>{dir_ / "a.png", dir_ / "b.svg", dir_ / "c.txt"}));

  EXPECT_EQ(ListFolderFiles(dir_ / "missing", error), std::nullopt);
  EXPECT_EQ(error, "folder not found");
  EXPECT_EQ(ListFolderFiles(dir_ / "a.png", error), std::nullopt);
}

}  // namespace
