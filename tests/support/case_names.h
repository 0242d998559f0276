#pragma once
// Names for the cases of parameterised suites. A case gtest cannot print shows as a dump of its bytes,
// pointers included, so its name would change on every run and `ctest -R` could not pick it. A case type
// with a `name` member takes its test name and its printout from it:
//   using test_support::PrintTo;  // beside the case type, where gtest looks for it
//   INSTANTIATE_TEST_SUITE_P(Kinds, Suite, ::testing::Values(...), test_support::CaseName());
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tavrin::test_support {

template <class Case>
concept NamedCase = requires(const Case& c) { std::string(c.name); };

template <NamedCase Case>
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

struct CaseName {
  template <NamedCase Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

}  // namespace tavrin::test_support
