// URL splitting: every part, the defaults, "#" before "?", user information, and the full path.
#include <gtest/gtest.h>

#include "net/net.h"

namespace {

struct UrlCase {
  const char* url;
  const char* scheme;
  const char* user;
  const char* password;
  const char* domain;
  int port;
  const char* path;
  const char* query;
  const char* fragment;
  const char* fullPath;
};

const UrlCase kCases[] = {
    {"http://h:8080/a/b?x=1#top", "http", "", "", "h", 8080, "/a/b", "x=1", "top", "/a/b?x=1#top"},
    {"example.org", "http", "", "", "example.org", 80, "/", "", "", "/"},
    {"http://h/p#f?x", "http", "", "", "h", 80, "/p", "", "f?x", "/p#f?x"},
    {"ftp://me:secret@host:21/files", "ftp", "me", "secret", "host", 21, "/files", "", "", "/files"},
    {"me@host/x", "http", "me", "", "host", 80, "/x", "", "", "/x"},
    {"host/a:b", "http", "", "", "host", 80, "/a:b", "", "", "/a:b"},          // colon in the path
    {"host:99", "http", "", "", "host", 99, "/", "", "", "/"},
    {"host:abc/x", "http", "", "", "host", 0, "/x", "", "", "/x"},            // no digits: port 0
    {"h?q=a@b:c/d", "http", "", "", "h", 80, "/", "q=a@b:c/d", "", "/?q=a@b:c/d"},  // query not searched
    {"x/y?u=://z", "http", "", "", "x", 80, "/y", "u=://z", "", "/y?u=://z"},  // "://" only before the query
    {"", "http", "", "", "", 80, "/", "", "", "/"},
};

TEST(Url, ParsesEachPart) {
  for (const UrlCase& c : kCases) {
    c_Url* u = (new c_Url)->m_new(String(c.url), String("http"), 80);
    SCOPED_TRACE(c.url);
    EXPECT_TRUE(u->m_Text == String(c.url));
    EXPECT_TRUE(u->m_Scheme == String(c.scheme));
    EXPECT_TRUE(u->m_Username == String(c.user));
    EXPECT_TRUE(u->m_Password == String(c.password));
    EXPECT_TRUE(u->p_Domain() == String(c.domain));
    EXPECT_EQ(u->p_Port(), c.port);
    EXPECT_TRUE(u->m_Path == String(c.path));
    EXPECT_TRUE(u->m_Query == String(c.query));
    EXPECT_TRUE(u->m_Fragment == String(c.fragment));
    EXPECT_TRUE(u->p_FullPath() == String(c.fullPath));
  }
}

TEST(Url, ReparsingResetsEveryPart) {
  c_Url* u = (new c_Url)->m_new(String("https://a:b@h:1/p?q#f"), String("http"), 80);
  u->p_Set2(String("other"));
  EXPECT_TRUE(u->m_Scheme == String("http"));
  EXPECT_EQ(u->m_Username.Length() + u->m_Password.Length() + u->m_Query.Length() + u->m_Fragment.Length(), 0);
  EXPECT_EQ(u->p_Port(), 80);
  EXPECT_TRUE(u->m_Path == String("/"));
}

}  // namespace
