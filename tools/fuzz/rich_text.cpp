// Label texts come from the language tables and from players' names: the colour tags split any
// text into runs that keep every character that is not part of a matched tag, in order.
#include "engine/ui/rich_text.h"
#include "tools/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  const engine::Color base{0.2f, 0.4f, 0.6f, 0.5f};
  const std::vector<engine::TextRun> runs = engine::ParseColorTags(text, base);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    fuzz::Check(!runs[i].text.empty());
    fuzz::Check(i == 0 || !(runs[i].color == runs[i - 1].color));
    fuzz::Check(runs[i].color.a <= base.a);
    kept += runs[i].text.size();
  }
  fuzz::Check(kept <= text.size());
  // Without a '<' there is no tag: the text comes back whole, in the base colour.
  if (text.find('<') == std::string_view::npos && !text.empty()) {
    fuzz::Check(runs.size() == 1 && runs[0].text == text && runs[0].color == base);
  }
  return 0;
}
