// The verification's steps, each refusing with the reason a player can act on.
#include "server/verify/verification.h"

#include <algorithm>
#include <cstdio>

namespace scores {
namespace {

Verdict Refused(std::string reason) {
  Verdict v;
  v.reason = std::move(reason);
  return v;
}

std::string OneDecimal(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", s);
  return text;
}

}  // namespace

Verdict Verify(const Claim& claim, const GameBuilds& builds, const ReplayLimits& limits,
               const std::string& scratchRoot, const ClockMargin& margin, bool* serverFault) {
  if (serverFault) *serverFault = false;
  std::string journal, error;
  if (!Gunzip(claim.journalGz, limits.journalBytes, journal, error)) {
    if (error.rfind("larger than", 0) == 0) return Refused("the journal is " + error);
    return Refused("the upload is damaged: " + error);
  }
  JournalOrigin origin;
  if (!JournalBuild(journal, origin, error)) return Refused("the upload is " + error);
  // From here on a refusal names who recorded the journal, and after a replay that matched what the
  // replay saw, for the run's record.
  auto Recorded = [&origin](std::string reason) {
    Verdict v = Refused(std::move(reason));
    v.build = origin.build;
    v.game = origin.game;
    return v;
  };
  const std::string replayer = builds.Choose(origin);
  if (replayer.empty()) return Recorded(NotHeldReason(origin));

  const ReplayOutcome replay = Replay(builds.Find(replayer), journal, limits, scratchRoot);
  if (!replay.matched) {
    if (serverFault) *serverFault = replay.notStarted;
    return Recorded(replay.reason);
  }
  const ReplayReport& report = replay.report;
  auto Replayed = [&](std::string reason) {
    Verdict v = Recorded(std::move(reason));
    v.replayBuild = report.build;
    v.frames = report.frames;
    v.hash = report.hash;
    return v;
  };
  // The replay must have been of the journal's game: for a journal that names it, the game the replaying
  // build reports (whichever build that was); for an older journal, or a build without a game identity,
  // the very build that recorded it.
  if (!origin.game.empty() && !report.game.empty()) {
    if (report.game != origin.game) {
      return Replayed("the replay reported game " + report.game + ", not the journal's " + origin.game);
    }
  } else if (report.build != origin.build) {
    return Replayed("the replay reported build " + report.build + ", not the journal's " + origin.build);
  }

  const std::string tokenText = "token " + claim.session.token;
  const auto token = std::find_if(report.messages.begin(), report.messages.end(),
                                  [&](const ReportMessage& m) { return m.text == tokenText; });
  if (claim.session.token.empty() || token == report.messages.end()) {
    return Replayed("the journal does not carry this session's token");
  }
  if (report.runs.empty()) return Replayed("the journal holds no filed run");

  // A run filed before the token reached the game was played before this session could vouch for it:
  // it is not ranked, and it takes no notice (a player may play offline first and turn online scores on
  // later in the same start). Every run after the token must have had its notice, in order.
  std::vector<ReportRun> vouched;
  for (const ReportRun& run : report.runs) {
    if (run.frame >= token->frame) vouched.push_back(run);
  }
  if (vouched.empty()) return Replayed("the journal holds no run filed after the session's token reached the game");
  std::vector<double> notices = claim.filedNotices;
  std::sort(notices.begin(), notices.end());
  for (size_t i = 0; i < vouched.size(); ++i) {
    const ReportRun& run = vouched[i];
    const std::string which = "run " + std::to_string(i + 1);
    if (i >= notices.size()) return Replayed("no run-filed notice came in for " + which + " after the token");
    const double gameTime = run.clock - token->clock;
    const double realTime = notices[i] - claim.session.issuedAt;
    if (gameTime < realTime - (margin.seconds + margin.share * realTime)) {
      return Replayed("the journal's clock ran " + OneDecimal(gameTime) + " s between the token and " + which +
                     ", but " + OneDecimal(realTime) + " s passed on the server: the game ran slow");
    }
  }

  Verdict v = Replayed("");
  v.verified = true;
  for (const ReportRun& run : vouched) v.runs.push_back(FiledRun{run.difficulty, run.score, run.frame, run.seconds});
  return v;
}

}  // namespace scores
