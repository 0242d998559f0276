// Stored date-times come back from the player's store and the lucky-draw record: whatever parses
// must be a real calendar moment that prints back to the same text.
#include "engine/time/date_time.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  if (const auto parsed = engine::DateTime::Parse(text)) {
    fuzz::Check(engine::DateTime::Parse(parsed->ToString()) == parsed);
    // The bare date and the 'T' form are accepted spellings of the same stamp, not the stored one.
    if (text.size() == 19 && text[10] == ' ') fuzz::Check(parsed->ToString() == text);
  }
  if (const auto parsed = engine::DateTime::ParseMonthDayYear(text)) {
    fuzz::Check(parsed->ToMonthDayYearString() == text);
  }
  return 0;
}
