// Who may do what: secrets, sessions and submissions belong to one player.
#include <gtest/gtest.h>

#include "api_fixture.h"

namespace {

using ApiAuthTest = scores_test::ApiTest;

TEST_F(ApiAuthTest, RefusesMissingOrWrongSecretsWithBearerChallenge) {
  const auto player = Register("Vega");
  const std::string wrong(64, 'a');
  // The header sets are: no header, an unknown secret, the right secret one character short, the
  // right secret under another scheme, and no scheme at all. Each must get 401 with a Bearer
  // challenge and a JSON error.
  const httplib::Headers cases[] = {
      {},
      {{"Authorization", "Bearer " + wrong}},
      {{"Authorization", "Bearer " + player.secret.substr(1)}},
      {{"Authorization", "Basic " + player.secret}},
      {{"Authorization", player.secret}},
  };
  for (const auto& headers : cases) {
    const auto res = Call("POST", "/api/v1/sessions", "", headers);
    EXPECT_EQ(res.status, 401) << (headers.empty() ? "" : headers.begin()->second);
    EXPECT_EQ(res.get_header_value("WWW-Authenticate"), "Bearer");
    EXPECT_TRUE(Json(res).contains("error"));
  }
  // The scheme name is matched without regard to case, so lowercase "bearer" with the right secret
  // still opens a session.
  EXPECT_EQ(Call("POST", "/api/v1/sessions", "", {{"Authorization", "bearer " + player.secret}}).status, 201);
}

TEST_F(ApiAuthTest, SessionsAndSubmissionsAreTheirPlayersOnly) {
  const auto owner = Register("Owner");
  const auto other = Register("Other");
  const std::string session = NewSession(owner);
  EXPECT_EQ(session.size(), 32u);

  scores::Session stored;
  ASSERT_TRUE(store_->FindSession(session, stored));
  EXPECT_EQ(stored.player, owner.id);
  EXPECT_EQ(stored.issuedAt, clock_);
  EXPECT_EQ(stored.token.size(), 64u);

  // Another player's secret on the owner's session gives 403. An unknown or malformed session id
  // gives 404 even for the owner.
  EXPECT_EQ(Upload(other, session, "journal").status, 403);
  EXPECT_EQ(Call("POST", "/api/v1/sessions/" + session + "/filed", "", Bearer(other.secret)).status, 403);
  EXPECT_EQ(Upload(owner, std::string(32, '0'), "journal").status, 404);
  EXPECT_EQ(Upload(owner, "not-a-session", "journal").status, 404);
  EXPECT_EQ(Upload(owner, session, "journal", "").status, 202);
  EXPECT_EQ(Call("GET", "/api/v1/submissions/1", "", Bearer(other.secret)).status, 403);
  // Without any Authorization header the read is refused with 401 before ownership comes into it.
  EXPECT_EQ(Call("GET", "/api/v1/submissions/1", "").status, 401);
  EXPECT_EQ(Call("GET", "/api/v1/submissions/99", "", Bearer(owner.secret)).status, 404);
}

TEST_F(ApiAuthTest, FiledNoticesAreKeptAtTheServerClock) {
  const auto player = Register("Filer");
  const std::string session = NewSession(player);
  // The fake clock moves 42 s after the session was issued. The stored notice must equal the clock
  // at the call, not the session's issue time.
  clock_ += 42;
  const auto res = Call("POST", "/api/v1/sessions/" + session + "/filed", "", Bearer(player.secret));
  EXPECT_EQ(res.status, 204);
  EXPECT_EQ(Upload(player, session, "journal").status, 202);
  scores::Claim claim;
  ASSERT_TRUE(store_->ClaimNext("w", clock_, 10, claim));
  ASSERT_EQ(claim.filedNotices.size(), 1u);
  EXPECT_EQ(claim.filedNotices[0], clock_);
}

}  // namespace
