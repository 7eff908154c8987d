/*
 * Builds the public board and each run's page as whole HTML documents from Store records, with no
 * script. Every stored or player-given text goes through HtmlEscape before it reaches markup, and
 * names are also wrapped in a bdi element with automatic direction. RenderBoard and RenderRunPage
 * build a body from small row helpers (Date, Length, Name) and pass it to Page, which adds the
 * shared head and inline stylesheet. The board's outer vector is indexed by difficulty minus one,
 * so its order sets the headings.
 */
#include "server/api/board.h"

#include <cstdio>
#include <ctime>

namespace scores {
namespace {

// Dark blue like the game's menus. Tables use a fixed layout so a cell's content never sets its width;
// names wrap anywhere (CJK and unbroken Latin alike). Below 560 px the date column goes away.
const char kStyle[] = R"(
:root { color-scheme: dark; }
* { box-sizing: border-box; }
body { margin: 0; padding: 12px; background: #0b1630; color: #dbe6ff;
       font: 15px/1.4 system-ui, sans-serif; }
h1 { margin: 0 0 12px; font-size: 1.5em; color: #8fc1ff; letter-spacing: .04em; }
h2 { margin: 0 0 6px; font-size: 1.15em; color: #ffd76a; }
a { color: #9fd0ff; }
.boards { display: grid; gap: 16px; grid-template-columns: repeat(auto-fit, minmax(min(100%, 380px), 1fr)); }
section { min-width: 0; background: #12224a; border: 1px solid #24407a; border-radius: 6px; padding: 8px; }
table { width: 100%; table-layout: fixed; border-collapse: collapse; }
th, td { padding: 3px 4px; text-align: left; vertical-align: top; overflow: hidden; }
th { color: #8fa8d8; font-weight: 600; border-bottom: 1px solid #24407a; }
tr:nth-child(even) td { background: #0f1d40; }
.rank { width: 3em; text-align: right; }
.score { width: 6.8em; text-align: right; font-variant-numeric: tabular-nums; }
.date { width: 6.6em; }
.len { width: 4em; text-align: right; font-variant-numeric: tabular-nums; }
.rank, .score, .date, .len { white-space: nowrap; }
.name { overflow-wrap: anywhere; word-break: break-word; }
.name a { text-decoration: none; }
.empty { color: #8fa8d8; }
dl { display: grid; grid-template-columns: max-content minmax(0, 1fr); gap: 4px 12px; max-width: 720px; }
dt { color: #8fa8d8; }
dd { margin: 0; overflow-wrap: anywhere; }
code { font-family: ui-monospace, monospace; }
@media (max-width: 560px) { .date { display: none; } body { padding: 6px; } }
)";

// Formats Unix seconds in UTC with strftime; the cast to time_t drops the fraction. If gmtime_r
// fails or the text does not fit 32 bytes (strftime returns 0), the result is empty, so the cell
// is left blank. Example: 86400.7 with "%Y-%m-%d" gives "1970-01-02".
std::string Date(double unixSeconds, const char* format) {
  const time_t t = time_t(unixSeconds);
  struct tm tm {};
  if (!gmtime_r(&t, &tm)) return "";
  char buf[32];
  return strftime(buf, sizeof buf, format, &tm) ? buf : "";
}

// Minutes and seconds, truncated to whole seconds. Negative values, zero and NaN (the comparison
// is false) all print "0:00". Minutes are not capped: 3725.9 gives s = 3725, which prints "62:05".
std::string Length(double seconds) {
  const long s = seconds > 0 ? long(seconds) : 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
  return buf;
}

// Only the title is escaped here. The body is inserted as it is, so callers must already have
// escaped every stored text inside it.
std::string Page(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
         "<title>" + HtmlEscape(title) + "</title><style>" + kStyle + "</style></head>\n<body>\n" + body +
         "</body></html>\n";
}

// The name is escaped before it is wrapped, so markup inside a name cannot close the bdi element.
std::string Name(const std::string& name) { return "<bdi dir=\"auto\">" + HtmlEscape(name) + "</bdi>"; }

}  // namespace

// Replaces the five characters that can end text or a quoted attribute value, whether single or
// double quoted. Every other byte, UTF-8 ones included, is copied unchanged. Example: a<b becomes
// a&lt;b. The reserve is only the smallest possible size; appends grow the string beyond it.
std::string HtmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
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

// Any value other than 1, 2 or 3, including 0, gives "Unknown" rather than failing.
const char* DifficultyName(int difficulty) {
  switch (difficulty) {
    case 1: return "Easy";
    case 2: return "Normal";
    case 3: return "Hard";
  }
  return "Unknown";
}

// Index d stands for difficulty d + 1. A difficulty with no runs still gets its section, with a
// placeholder line. The rank shown comes from each record, not from its position in the loop.
std::string RenderBoard(const std::vector<std::vector<RankedRun>>& byDifficulty) {
  std::string body = "<h1>Vextrallis world scores</h1>\n<div class=\"boards\">\n";
  for (size_t d = 0; d < byDifficulty.size(); ++d) {
    const char* title = DifficultyName(int(d) + 1);
    body += std::string("<section><h2>") + title + "</h2>\n";
    if (byDifficulty[d].empty()) {
      body += "<p class=\"empty\">No verified runs yet.</p></section>\n";
      continue;
    }
    body += "<table><thead><tr><th class=\"rank\">#</th><th class=\"name\">Name</th>"
            "<th class=\"score\">Score</th><th class=\"date\">Date</th><th class=\"len\">Time</th></tr></thead>"
            "<tbody>\n";
    for (const RankedRun& r : byDifficulty[d]) {
      // The run id is a number, so the link needs no escaping. Both the name and the score link to
      // the run's page.
      const std::string link = "/runs/" + std::to_string(r.run);
      body += "<tr><td class=\"rank\">" + std::to_string(r.rank) + "</td><td class=\"name\"><a href=\"" + link +
              "\">" + Name(r.player) + "</a></td><td class=\"score\"><a href=\"" + link + "\">" +
              std::to_string(r.score) + "</a></td><td class=\"date\">" + Date(r.filedAt, "%Y-%m-%d") +
              "</td><td class=\"len\">" + Length(r.seconds) + "</td></tr>\n";
    }
    body += "</tbody></table></section>\n";
  }
  body += "</div>\n";
  return Page("Vextrallis world scores", body);
}

std::string RenderRunPage(const RunPage& p) {
  const RankedRun& r = p.run;
  const std::string id = std::to_string(r.run);
  std::string body = "<p><a href=\"/\">&larr; World scores</a></p>\n<h1>Run " + id + "</h1>\n<dl>\n";
  auto row = [&](const char* label, const std::string& html) {
    body += std::string("<dt>") + label + "</dt><dd>" + html + "</dd>\n";
  };
  row("Player", Name(r.player));
  row("Difficulty", DifficultyName(r.difficulty));
  row("Score", std::to_string(r.score));
  row("Rank", std::to_string(r.rank));
  row("Run length", Length(r.seconds));
  row("Filed", Date(r.filedAt, "%Y-%m-%d %H:%M:%S UTC"));
  // The Game row is left out when the game is empty; the recording build is always shown, even if
  // it is empty.
  if (!p.game.empty()) row("Game", "<code>" + HtmlEscape(p.game) + "</code>");
  row("Recorded by", "build <code>" + HtmlEscape(p.build) + "</code>");
  // Another build of the same game (another platform's) may have replayed it; verdicts stored before the
  // server kept that have no replaying build, and were replayed by the recording one.
  if (!p.replayBuild.empty() && p.replayBuild != p.build) {
    row("Verified by", "build <code>" + HtmlEscape(p.replayBuild) + "</code>");
  }
  row("Frames replayed", std::to_string(p.frames));
  row("Draw-list hash", "<code>" + HtmlEscape(p.hash) + "</code>");
  row("Verified", Date(p.verifiedAt, "%Y-%m-%d %H:%M:%S UTC"));
  // Points at the journal download route for this run, named the same way as that route's
  // Content-Disposition.
  row("Journal", "<a href=\"/api/v1/runs/" + id + "/journal\" download>run-" + id + ".vxjournal.gz</a>");
  body += "</dl>\n";
  return Page("Vextrallis run " + id, body);
}

std::string RenderNotFoundPage() {
  return Page("Not found", "<h1>Not found</h1>\n<p><a href=\"/\">World scores</a></p>\n");
}

}  // namespace scores
