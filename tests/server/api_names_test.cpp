// Player names: which are accepted, and which count as the same name.
#include <gtest/gtest.h>

#include "api_fixture.h"
#include "server/api/names.h"

namespace {

// Concatenates s n times; n of 0 or less gives the empty string.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  while (n-- > 0) out += s;
  return out;
}

struct NameCase {
  const char* label;
  std::string name;
  bool ok;
};

TEST(ApiNames, AcceptsReadableNamesOnly) {
  // Length is counted in characters, not bytes, so sixteen three-byte characters pass while
  // seventeen one-byte ones fail. Invisible and format characters, direction controls, fillers,
  // edge or no-break spaces, noncharacters and every kind of malformed UTF-8 are refused.
  const NameCase cases[] = {
      {"ascii", "Ace Pilot", true},
      {"sixteen characters", "abcdefghijklmnop", true},
      {"sixteen wide characters", Repeat("\xE6\xBC\xA2", 16), true},  // U+6F22
      {"seventeen wide characters", Repeat("\xE6\xBC\xA2", 17), false},
      {"hebrew", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", true},
      {"emoji (four bytes)", "\xF0\x9F\x9A\x80 ace", true},
      {"empty", "", false},
      {"seventeen characters", "abcdefghijklmnopq", false},
      {"tab", "a\tb", false},
      {"newline", "a\nb", false},
      {"DEL", "a\x7F", false},
      {"C1 control U+0085", "a\xC2\x85", false},
      {"zero-width space", "a\xE2\x80\x8B" "b", false},
      {"zero-width joiner", "a\xE2\x80\x8D" "b", false},
      {"soft hyphen", "a\xC2\xAD" "b", false},
      {"byte order mark", "\xEF\xBB\xBF" "abc", false},
      {"word joiner", "a\xE2\x81\xA0" "b", false},
      {"tag character", "a\xF3\xA0\x80\x81", false},
      {"variation selector", "a\xEF\xB8\x8F", false},
      {"right-to-left override", "\xE2\x80\xAE" "abc", false},
      {"left-to-right embedding", "\xE2\x80\xAA" "abc", false},
      {"first strong isolate", "\xE2\x81\xA8" "abc", false},
      {"right-to-left mark", "abc\xE2\x80\x8F", false},
      {"arabic letter mark", "abc\xD8\x9C", false},
      {"hangul filler", "\xE3\x85\xA4", false},
      {"no-break space", "a\xC2\xA0" "b", false},
      {"leading space", " abc", false},
      {"trailing space", "abc ", false},
      {"only a space", " ", false},
      {"noncharacter U+FFFF", "a\xEF\xBF\xBF", false},
      {"noncharacter U+FDD0", "a\xEF\xB7\x90", false},
      {"encoded surrogate", "a\xED\xA0\x80", false},
      {"overlong slash", "a\xC0\xAF", false},
      {"truncated sequence", "a\xE6\xBC", false},
      {"stray continuation byte", "a\x80", false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false},
  };
  // Result and reason are checked together: every refusal must explain itself, and every
  // acceptance must leave reason empty.
  for (const NameCase& c : cases) {
    std::string reason;
    EXPECT_EQ(scores::ValidName(c.name, reason), c.ok) << c.label;
    EXPECT_EQ(reason.empty(), c.ok) << c.label << ": " << reason;
  }
}

TEST(ApiNames, KeysFoldCaseAcrossScripts) {
  // Each pair must reach one key across several scripts. The pairs include upper case against
  // lower case, the final form of a letter, and a compatibility sign against its plain letter.
  const std::pair<std::string, std::string> same[] = {
      {"ACE", "ace"},
      {"\xC3\x89MILE", "\xC3\xA9mile"},                   // Émile / émile
      {"\xC5\x81\xC3\x93" "D\xC5\xB9", "\xC5\x82\xC3\xB3" "d\xC5\xBA"},  // ŁÓDŹ / łódź
      {"\xC5\xB8", "\xC3\xBF"},                           // Ÿ / ÿ
      {"\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x99\xCE\x91", "\xCF\x83\xCE\xBF\xCF\x86\xCE\xB9\xCE\xB1"},  // ΣΟΦΙΑ
      {"\xCF\x83", "\xCF\x82"},                           // σ / final ς
      {"\xD0\x81\xD0\x96", "\xD1\x91\xD0\xB6"},           // ЁЖ / ёж
      {"\xE2\x84\xAA", "k"},                              // Kelvin sign
  };
  for (const auto& p : same) EXPECT_EQ(scores::NameKey(p.first), scores::NameKey(p.second)) << p.first;
  // Folding changes only case, so an extra letter keeps the keys apart.
  EXPECT_NE(scores::NameKey("ace"), scores::NameKey("aces"));
  EXPECT_NE(scores::NameKey("\xC3\x9F"), scores::NameKey("ss"));  // ß folds to itself (simple folding)
}

using ApiNamesTest = scores_test::ApiTest;

TEST_F(ApiNamesTest, RegistrationRefusesBadNamesAndCaseInsensitiveDuplicates) {
  // Registering the first name makes the later same-name case a duplicate; the secret handed out
  // is 64 characters long.
  const auto first = Register("Nova");
  EXPECT_EQ(first.secret.size(), 64u);
  const httplib::Headers json{{"Content-Type", "application/json"}};
  // A duplicate in another case gets 409, and every malformed name or body gets 400. Only a JSON
  // content type is accepted, and parameters after the media type are allowed.
  const struct {
    const char* label;
    std::string body;
    httplib::Headers headers;
    int status;
  } cases[] = {
      {"same name in other case", R"({"name":"NOVA"})", json, 409},
      {"zero-width space", "{\"name\":\"No\\u200bva\"}", json, 400},
      {"too long", R"({"name":"abcdefghijklmnopq"})", json, 400},
      {"not a string", R"({"name":7})", json, 400},
      {"no name", R"({})", json, 400},
      {"bad JSON", R"({"name":)", json, 400},
      {"JSON but not an object", R"(["Nova2"])", json, 400},
      {"wrong content type", R"({"name":"Nova2"})", {{"Content-Type", "text/plain"}}, 400},
      {"no content type", R"({"name":"Nova2"})", {}, 400},
      {"content type with charset", R"({"name":"Nova3"})", {{"Content-Type", "application/json; charset=utf-8"}}, 201},
  };
  for (const auto& c : cases) {
    const auto res = Call("POST", "/api/v1/players", c.body, c.headers);
    EXPECT_EQ(res.status, c.status) << c.label << ": " << res.body;
    // Every response must be JSON, whatever its status, and each refusal must carry its error as a
    // string.
    const auto j = Json(res);
    if (c.status != 201) {
      EXPECT_TRUE(j.contains("error") && j["error"].is_string()) << c.label;
    }
  }
  scores::Player found;
  // The raw secret is passed where a hash is expected, so a match here would mean the secret
  // itself was stored.
  EXPECT_FALSE(store_->FindPlayerBySecretHash(first.secret, found)) << "the store keeps a hash, not the secret";
}

}  // namespace
