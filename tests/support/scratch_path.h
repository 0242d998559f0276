#pragma once
// Scratch files named after the running test and process, so neither tests that CTest runs side by side
// nor two runs of the suite on one machine ever share one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace tavrin::test_support {

// "<prefix>-<suite>-<test>-<pid><suffix>" in the temporary folder; "/" of parameterised names becomes "_".
inline std::filesystem::path TestScratchPath(const std::string& prefix, const std::string& suffix = {}) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = prefix + "-" + test->test_suite_name() + "-" + test->name() + "-" +
                     std::to_string(::getpid()) + suffix;
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return std::filesystem::temp_directory_path() / name;
}

}  // namespace tavrin::test_support
