#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/runtime/runtime.h"

namespace {

// Every test runs on a runtime of its own, made before its fixture and let go after it: clocks,
// stores, services, folders, frame time and routines start at their defaults, and nothing a test
// installs reaches the next one.
class FreshRuntimePerTest final : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    runtime_ = std::make_unique<engine::Runtime>();
    bound_.emplace(*runtime_);
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    bound_.reset();
    runtime_.reset();
  }

 private:
  std::unique_ptr<engine::Runtime> runtime_;
  std::optional<engine::Runtime::Scope> bound_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRuntimePerTest);
  return RUN_ALL_TESTS();
}
