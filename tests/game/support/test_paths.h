#pragma once
// Scratch files named after the running test, so tests that CTest runs side by side never share one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tavrin::test_support {

// "<prefix>-<suite>-<test>" in the temporary folder; "/" of parameterised names becomes "_".
inline std::filesystem::path TestScratchPath(const std::string& prefix, const std::string& suffix = {}) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = prefix + "-" + test->test_suite_name() + "-" + test->name() + suffix;
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return std::filesystem::temp_directory_path() / name;
}

}  // namespace tavrin::test_support
