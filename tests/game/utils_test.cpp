/*
 * Checks money text, an XML round trip with its failure paths, and a two-key table against fixed
 * expectations. Prize carries the XML cases: its XmlTraits specialization tells the Utils
 * templates how to write and read it, so it has to stand before the first test that uses them with
 * Prize. The file-based case writes its inputs to a scratch folder and removes it at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/log.h"
#include "game/core/multi_key_dictionary.h"
#include "game/core/utils.h"
#include "support/scratch_path.h"

namespace tavrin {

struct Prize {
  std::string name;
  int pieces = 0;
};

template <>
struct XmlTraits<Prize> {
  static constexpr const char* kElement = "Prize";
  static void Write(const Prize& prize, pugi::xml_node& node) {
    node.append_child("name").text().set(prize.name.c_str());
    node.append_child("pieces").text().set(prize.pieces);
  }
  // Both children are looked for before prize is touched, so a failed read leaves it unchanged and
  // sets only error. Presence is all that is required: pugixml's as_int gives 0 for text that is
  // no number.
  static bool Read(const pugi::xml_node& node, Prize& prize, std::string& error) {
    if (!node.child("name") || !node.child("pieces")) {
      error = "a Prize needs name and pieces";
      return false;
    }
    prize.name = node.child("name").text().as_string();
    prize.pieces = node.child("pieces").text().as_int();
    return true;
  }
};

namespace {

TEST(UtilsTest, CashShowTextHasTwoDecimalsAndNoSign) {
  const std::pair<int, const char*> cases[] = {
      {0, "0.00"},    {7, "0.07"},       {9, "0.09"},        {10, "0.10"},     {42, "0.42"},
      {99, "0.99"},   {100, "1.00"},     {123456, "1234.56"}, {-250, "2.50"},  {-5, "0.05"},
      {2147483647, "21474836.47"}, {-2147483647 - 1, "21474836.48"},
  };
  // Values are hundredths, so 123456 reads 1234.56 and 7 is padded to 0.07. The lowest int has no
  // positive counterpart in int, which is why it is among the cases.
  for (const auto& [value, text] : cases) EXPECT_EQ(Utils::Get_CashShowText(value), text) << value;
}

TEST(UtilsTest, XmlRoundTripAndItsErrors) {
  const Prize prize{"Phone <Pro> & co", 7};
  const std::string xml = Utils::XmlSerialize(prize);
  const XmlResult<Prize> back = Utils::XmlDeserialize<Prize>(xml);
  ASSERT_TRUE(back.value) << back.error;
  EXPECT_EQ(back.value->name, prize.name);
  EXPECT_EQ(back.value->pieces, 7);

  EXPECT_FALSE(Utils::XmlDeserialize<Prize>("<Prize><name>x</name>").value);
  const XmlResult<Prize> other = Utils::XmlDeserialize<Prize>("<Ticket/>");
  EXPECT_FALSE(other.value);
  EXPECT_NE(other.error.find("invalid cast"), std::string::npos);
}

TEST(UtilsTest, DeserializeXmlLogsAndGivesNoneOnEveryFailure) {
  const auto dir = test_support::TestScratchPath("tavrin-utils-xml");
  std::filesystem::create_directories(dir);
  // Each temporary stream closes at the end of its statement, so the contents are on disk before
  // they are read.
  std::ofstream(dir / "bad.xml") << "<Prize><name>";
  std::ofstream(dir / "empty.xml") << "";
  std::ofstream(dir / "good.xml") << Utils::XmlSerialize(Prize{"P30", 3});
  engine::LogCapture log;
  EXPECT_FALSE(Utils::DeserializeXml<Prize>((dir / "missing.xml").string()));
  EXPECT_FALSE(Utils::DeserializeXml<Prize>((dir / "bad.xml").string()));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
  EXPECT_FALSE(Utils::DeserializeXml<Prize>((dir / "empty.xml").string()));
  EXPECT_EQ(Utils::DeserializeXml<Prize>((dir / "good.xml").string())->pieces, 3);
  std::filesystem::remove_all(dir);
}

TEST(MultiKeyDictionaryTest, ReadingAddsContainsKeyDoesNot) {
  MultiKeyDictionary<int, std::string, float> table;
  EXPECT_FALSE(table.ContainsKey(2, "x"));
  EXPECT_TRUE(table.empty());
  // Indexing with a new outer key inserts an empty inner table, hence the size of 1 below.
  EXPECT_TRUE(table[1].empty());
  EXPECT_EQ(table.size(), 1u);
  table[1]["a"] = 0.5f;
  EXPECT_TRUE(table.ContainsKey(1, "a"));
  EXPECT_FALSE(table.ContainsKey(1, "b"));
}

}  // namespace
}  // namespace tavrin
