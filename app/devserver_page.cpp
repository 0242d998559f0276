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

// The settings' descriptions and networks may be Chinese: the CJK fonts come after the Latin ones.
const char* const kDevServerPageStyle = R"(
body{font-family:"Liberation Sans","WenQuanYi Micro Hei","Noto Sans CJK SC",sans-serif;margin:16px;background:#f6f3ea;color:#222}
h1{font-size:20px} h2{font-size:16px;margin-top:20px}
table{border-collapse:collapse;width:100%;font-size:13px}
th,td{border:1px solid #ccc;padding:3px 6px;text-align:left;vertical-align:top}
th{background:#e8e1cc} tr.attributed td{background:#dff3d8}
.mark{font-weight:bold;color:#1b7f1b} form{display:inline-block;margin:4px 12px 4px 0}
code{font-size:12px} .name{font-weight:bold} .pager a{margin-right:12px} .quiet{color:#777}
)";

// Every second and a half it asks whether anything changed and, if so, swaps in the new contents
// of the live part, unless the tester is typing in it.
const char* const kDevServerPageScript = R"(
"use strict";
(function () {
  const live = () => document.getElementById("live");
  let busy = false;
  async function refresh() {
    if (busy || !live()) return;
    busy = true;
    try {
      const state = await (await fetch("/revision.json", {cache: "no-store"})).json();
      const shown = live().dataset.revision;
      if (String(state.revision) !== shown && !live().contains(document.activeElement)) {
        const text = await (await fetch(location.href, {cache: "no-store"})).text();
        const fresh = new DOMParser().parseFromString(text, "text/html").getElementById("live");
        if (fresh) live().replaceWith(document.importNode(fresh, true));
      }
    } catch (error) {
      // The server is away (stopped, restarting): try again on the next tick.
    } finally {
      busy = false;
    }
  }
  setInterval(refresh, 1500);
})();
)";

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

std::string Hidden(const std::string& name, const std::string& value) {
  return "<input type=\"hidden\" name=\"" + name + "\" value=\"" + HtmlEscape(value) + "\">";
}

// A form that posts to `action` with the page's token and the given fields.
std::string Form(const PageView& view, const std::string& action, const std::string& fields, const std::string& button) {
  return "<form method=\"post\" action=\"" + action + "\">" + Hidden("form_token", view.formToken) + fields + " <button>" +
         button + "</button></form>";
}

std::string PageLink(const PageView& view, std::int64_t page, const std::string& text) {
  std::string query = "?page=" + std::to_string(page);
  if (!view.token.empty()) query += "&token=" + engine::UrlEncode(view.token);
  return "<a href=\"/" + HtmlEscape(query) + "\">" + text + "</a>";
}

std::string EventName(const std::map<std::string, std::string>& names, const std::string& token) {
  const auto name = names.find(token);
  return (name != names.end() ? "<span class=\"name\">" + HtmlEscape(name->second) + "</span> " : std::string()) +
         "<code>" + HtmlEscape(token) + "</code>";
}

}  // namespace

std::string DevServerPage(DevServerStore& store, const std::map<std::string, std::string>& names, const PageView& view) {
  const std::int64_t revision = store.Revision();  // before reading: a change while reading shows up next time
  const auto attributed = store.Attributed();
  const auto reviews = store.Reviews();
  std::map<std::string, std::string> networkOf(attributed.begin(), attributed.end());
  const std::int64_t total = store.CountEvents(view.token);
  const std::int64_t pages = std::max<std::int64_t>(1, (total + kEventsPerPage - 1) / kEventsPerPage);
  const std::int64_t page = std::min(view.page, pages);
  const std::vector<ReceivedEvent> events = store.Events(view.token, true, kEventsPerPage, (page - 1) * kEventsPerPage);

  std::string out = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Tavrin devserver</title>"
                    "<link rel=\"stylesheet\" href=\"/page.css\"><script src=\"/page.js\" defer></script>"
                    "</head><body><h1>Tavrin devserver</h1>";
  out += Form(view, "/reset", "", "reset: forget every event and mark");

  // What the tester types into stays out of the live part, so an update never wipes it.
  out += "<h2>Mark by hand</h2>";
  out += Form(view, "/mark/attributed",
              "advertising id <input name=\"ifa\" size=\"38\"> network <input name=\"network\" value=\"devserver\" size=\"12\">",
              "mark attributed");
  out += Form(view, "/mark/review", "package <input name=\"package\" size=\"24\"> version <input name=\"version\" size=\"8\">",
              "mark under review");

  out += "<div id=\"live\" data-revision=\"" + std::to_string(revision) + "\">";
  out += "<h2>Players seen</h2><table id=\"players\"><tr><th>advertising id</th><th>events</th><th>last (UTC)</th><th></th></tr>";
  for (const DevServerStore::Player& player : store.Players()) {
    const auto network = networkOf.find(player.ifa);
    out += std::string("<tr") + (network != networkOf.end() ? " class=\"attributed\"" : "") + "><td><code>" +
           HtmlEscape(player.ifa) + "</code></td><td>" + std::to_string(player.events) + "</td><td>" +
           TimeText(player.lastReceivedAtMs) + "</td><td>" +
           (network != networkOf.end()
                ? "<span class=\"mark\">&#10003; attributed to " + HtmlEscape(network->second) + "</span>"
                : Form(view, "/mark/attributed", Hidden("ifa", player.ifa) + Hidden("network", "devserver"),
                       "mark this player attributed")) +
           "</td></tr>";
  }
  out += "</table>";

  out += "<h2>Attributed advertising ids</h2><ul id=\"attributed\">";
  for (const auto& [ifa, network] : attributed) {
    out += "<li><span class=\"mark\">&#10003; attributed</span> <code>" + HtmlEscape(ifa) + "</code> to " +
           HtmlEscape(network) + " " + Form(view, "/mark/attributed", Hidden("ifa", ifa) + Hidden("remove", "1"), "unmark") +
           "</li>";
  }
  out += "</ul><h2>Versions under review</h2><ul id=\"reviews\">";
  for (const auto& [package, version] : reviews) {
    out += "<li><span class=\"mark\">&#9888; under review</span> <code>" + HtmlEscape(package) + "</code> " +
           HtmlEscape(version) + " " +
           Form(view, "/mark/review", Hidden("package", package) + Hidden("version", version) + Hidden("remove", "1"), "unmark") +
           "</li>";
  }
  out += "</ul>";

  const std::int64_t first = total == 0 ? 0 : (page - 1) * kEventsPerPage + 1;
  out += "<h2>Received events (" + std::to_string(total) + ", newest first";
  if (pages > 1) {
    out += "; " + std::to_string(first) + "-" + std::to_string(first + static_cast<std::int64_t>(events.size()) - 1) +
           " on page " + std::to_string(page) + " of " + std::to_string(pages);
  }
  out += ")</h2><form method=\"get\" action=\"/\">token <input name=\"token\" value=\"" + HtmlEscape(view.token) +
         "\" size=\"10\"> <button>filter</button> <a href=\"/\">all</a></form>";
  std::string pager;
  if (page > 1) pager += PageLink(view, page - 1, "&larr; newer");
  if (page < pages) pager += PageLink(view, page + 1, "older &rarr;");
  if (!pager.empty()) out += "<p class=\"pager\">" + pager + "</p>";
  out += "<table id=\"events\"><tr><th>#</th><th>received (UTC)</th><th>event</th><th>parameters</th>"
         "<th>advertising id</th><th>event id</th></tr>";
  for (const ReceivedEvent& event : events) {
    const bool marked = networkOf.count(event.ifa) > 0;
    std::string pairs;
    for (const auto& [key, value] : event.parameters) {
      if (!pairs.empty()) pairs += ", ";
      pairs += HtmlEscape(key) + "=" + HtmlEscape(value);
    }
    out += std::string("<tr") + (marked ? " class=\"attributed\"" : "") + "><td>" + std::to_string(event.seq) + "</td><td>" +
           TimeText(event.receivedAtMs) + "</td><td><a href=\"/?token=" + HtmlEscape(engine::UrlEncode(event.token)) +
           "\">" + EventName(names, event.token) + "</a></td><td>" + pairs + "</td><td><code>" + HtmlEscape(event.ifa) +
           "</code>" + (marked ? " <span class=\"mark\">&#10003;</span>" : "") + "</td><td><code>" +
           HtmlEscape(event.id) + "</code></td></tr>";
  }
  out += "</table>";
  if (!pager.empty()) out += "<p class=\"pager\">" + pager + "</p>";
  out += "</div></body></html>";
  return out;
}

}  // namespace tavrin::app
