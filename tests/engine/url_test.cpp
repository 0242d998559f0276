/*
 * Checks that query values are percent-encoded byte by byte, with é as two UTF-8 bytes, and that
 * host and path join with exactly one slash.
 */
#include <gtest/gtest.h>

#include "engine/platform/url.h"

namespace engine {
namespace {

TEST(UrlTest, QueryValuesCannotAddParametersOrChangeThePath) {
  EXPECT_EQ(UrlEncode("com.Corvale.Prizes"), "com.Corvale.Prizes");
  EXPECT_EQ(UrlEncode("a b&c=d/../?#é"), "a%20b%26c%3Dd%2F..%2F%3F%23%C3%A9");
  EXPECT_EQ(BuildUrl("https://h.example/", "/event/switch", {{"package", "p&x=1"}, {"version", "1.0"}}),
            "https://h.example/event/switch?package=p%26x%3D1&version=1.0");
  EXPECT_EQ(BuildUrl("https://h.example", "/redeem/", {}), "https://h.example/redeem/");
}

}  // namespace
}  // namespace engine
