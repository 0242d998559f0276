/*
 * Builds the whole page as one string from three store reads: attributed ids, versions under
 * review, and the events that match the token filter. The two lists come first, each entry with a
 * form that unmarks it and each list followed by a form that adds to it, then the event table. The
 * ids from the first read also decide which event rows are highlighted. Text from the store or the
 * request passes through HtmlEscape before it is appended.
 */
#include "app/devserver_page.h"

#include <ctime>
#include <set>

#include "engine/platform/url.h"

namespace tavrin::app {

// Both kinds of quote are escaped too, since results are also placed inside quoted attributes.
// Each input character is handled once, so the ampersand of an entity just written is not escaped
// again. The bytes of multi-byte UTF-8 characters pass through unchanged.
std::string HtmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

namespace {

// Drops the milliseconds and formats in UTC, as the column heading says: 1500 gives 1970-01-01
// 00:00:01.
std::string TimeText(std::int64_t ms) {
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  // Fills a local tm instead of the static one gmtime shares, because pages can be built on
  // several threads at once.
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
  return text;
}

constexpr const char* kStyle = R"(<style>
body{font-family:sans-serif;margin:16px;background:#f6f3ea;color:#222}
h1{font-size:20px} h2{font-size:16px;margin-top:20px}
table{border-collapse:collapse;width:100%;font-size:13px}
th,td{border:1px solid #ccc;padding:3px 6px;text-align:left;vertical-align:top}
th{background:#e8e1cc} tr.attributed td{background:#dff3d8}
.mark{font-weight:bold;color:#1b7f1b} form{display:inline-block;margin:4px 12px 4px 0}
code{font-size:12px}
</style>)";

}  // namespace

std::string DevServerPage(DevServerStore& store, const std::string& tokenFilter) {
  // The reads lock the store one at a time, so a change arriving between them may show in one
  // section and not yet in another.
  const auto attributed = store.Attributed();
  const auto reviews = store.Reviews();
  std::set<std::string> attributedIds;
  for (const auto& [ifa, network] : attributed) attributedIds.insert(ifa);
  const std::vector<ReceivedEvent> events = store.Events(tokenFilter, true);

  std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Tavrin devserver</title>";
  page += kStyle;
  page += "</head><body><h1>Tavrin devserver</h1>";

  page += "<h2>Attributed advertising ids</h2><ul id=\"attributed\">";
  for (const auto& [ifa, network] : attributed) {
    // The hidden remove=1 field turns the mark route into an unmark, with the id sent back as the
    // key.
    page += "<li><span class=\"mark\">&#10003; attributed</span> <code>" + HtmlEscape(ifa) + "</code> to " +
            HtmlEscape(network) +
            " <form method=\"post\" action=\"/mark/attributed\"><input type=\"hidden\" name=\"ifa\" value=\"" +
            HtmlEscape(ifa) + "\"><input type=\"hidden\" name=\"remove\" value=\"1\"><button>unmark</button></form></li>";
  }
  page += "</ul><form method=\"post\" action=\"/mark/attributed\">advertising id <input name=\"ifa\" size=\"38\"> "
          "network <input name=\"network\" value=\"devserver\" size=\"12\"> <button>mark attributed</button></form>";

  page += "<h2>Versions under review</h2><ul id=\"reviews\">";
  for (const auto& [package, version] : reviews) {
    // Package and version are both sent back, because an entry is identified by the pair.
    page += "<li><span class=\"mark\">&#9888; under review</span> <code>" + HtmlEscape(package) + "</code> " +
            HtmlEscape(version) +
            " <form method=\"post\" action=\"/mark/review\"><input type=\"hidden\" name=\"package\" value=\"" +
            HtmlEscape(package) + "\"><input type=\"hidden\" name=\"version\" value=\"" + HtmlEscape(version) +
            "\"><input type=\"hidden\" name=\"remove\" value=\"1\"><button>unmark</button></form></li>";
  }
  page += "</ul><form method=\"post\" action=\"/mark/review\">package <input name=\"package\" size=\"24\"> version "
          "<input name=\"version\" size=\"8\"> <button>mark under review</button></form>";

  // Counts the events left after the token filter, not all that are stored.
  page += "<h2>Received events (" + std::to_string(events.size()) + ", newest first)</h2>";
  // A GET form puts the token in the page address, so a reload keeps the filter.
  page += "<form method=\"get\" action=\"/\">token <input name=\"token\" value=\"" + HtmlEscape(tokenFilter) +
          "\" size=\"10\"> <button>filter</button> <a href=\"/\">all</a></form>";
  page += "<table id=\"events\"><tr><th>#</th><th>received (UTC)</th><th>token</th><th>parameters</th>"
          "<th>advertising id</th><th>event id</th></tr>";
  for (const ReceivedEvent& event : events) {
    // Looked up when the page is built, so marking an id also highlights events received before
    // the mark.
    const bool marked = attributedIds.count(event.ifa) > 0;
    std::string pairs;
    for (const auto& [key, value] : event.parameters) {
      // The separator goes in only once something precedes it: two parameters read as a=1, b=2.
      if (!pairs.empty()) pairs += ", ";
      pairs += HtmlEscape(key) + "=" + HtmlEscape(value);
    }
    // Starting from a std::string is needed: the two operands after it are plain character
    // pointers, which cannot be added together.
    page += std::string("<tr") + (marked ? " class=\"attributed\"" : "") + "><td>" + std::to_string(event.seq) +
            "</td><td>" + TimeText(event.receivedAtMs) + "</td><td><a href=\"/?token=" + HtmlEscape(event.token) +
            "\">" + HtmlEscape(event.token) + "</a></td><td>" + pairs + "</td><td><code>" + HtmlEscape(event.ifa) +
            "</code>" + (marked ? " <span class=\"mark\">&#10003;</span>" : "") + "</td><td><code>" +
            HtmlEscape(event.id) + "</code></td></tr>";
  }
  page += "</table></body></html>";
  return page;
}

}  // namespace tavrin::app
