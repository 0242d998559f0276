#pragma once
// A copy of the shipped assets made of symbolic links, leaving out one file, so a suite can run the
// game with that file missing (or written afresh in its place).
#include <filesystem>

namespace tavrin::test_support {

// Links every entry of `from` into `to`, except `left_out` (a path below `from`); the folders on
// the way to it are made real and filled the same way.
inline void LinkAssetsWithout(const std::filesystem::path& from, const std::filesystem::path& to,
                              const std::filesystem::path& left_out) {
  std::filesystem::create_directories(to);
  const std::filesystem::path first = *left_out.begin();
  for (const auto& entry : std::filesystem::directory_iterator(from)) {
    const std::filesystem::path name = entry.path().filename();
    if (name != first) {
      std::filesystem::create_symlink(entry.path(), to / name);
    } else if (entry.is_directory()) {
      LinkAssetsWithout(entry.path(), to / name, left_out.lexically_relative(first));
    }
  }
}

}  // namespace tavrin::test_support
