#include "net/http_wire.h"

#include <gtest/gtest.h>

#include <string>

#include "net/base64.h"

namespace kes {
namespace {

TEST(HttpWire, AddressesDirectAndThroughAProxy) {
  HttpTarget t = ParseHttpAddress("HTTP://server/dir/a.kes", "");
  EXPECT_EQ(t.connectHost, "server");
  EXPECT_EQ(t.port, 80);
  EXPECT_EQ(t.host, "server");
  EXPECT_EQ(t.target, "/dir/a.kes");
  EXPECT_FALSE(t.viaProxy);
  // without "http://" the same; no path gives "/"
  EXPECT_EQ(ParseHttpAddress("server/dir/a.kes", "").target, "/dir/a.kes");
  EXPECT_EQ(ParseHttpAddress("server", "").target, "/");
  // a port in the address stays in the host name
  t = ParseHttpAddress("http://server:8080/x", "");
  EXPECT_EQ(t.connectHost, "server:8080");
  EXPECT_EQ(t.port, 80);
  // the proxy prefix makes three fields
  t = ParseHttpAddress("http://server/dir/a.kes", "proxy:8080:");
  EXPECT_EQ(t.connectHost, "proxy");
  EXPECT_EQ(t.port, 8080);
  EXPECT_EQ(t.host, "server");
  EXPECT_EQ(t.target, "http://server/dir/a.kes");
  EXPECT_TRUE(t.viaProxy);
  // host:port behind a proxy gives four fields: not a proxy form
  t = ParseHttpAddress("server:81/x", "proxy:8080:");
  EXPECT_FALSE(t.viaProxy);
  EXPECT_EQ(t.connectHost, "proxy:8080:server:81");
  EXPECT_EQ(ParseHttpAddress("a:99999:b/", "").port, 0);
}

TEST(HttpWire, RequestsByteForByte) {
  const HttpTarget direct = ParseHttpAddress("srv/d/f.bin", "");
  const HttpTarget proxied = ParseHttpAddress("srv/d/f.bin", "px:3128:");
  EXPECT_EQ(GetRequest(direct, ""),
            "GET /d/f.bin HTTP/1.1\r\nHost: srv\r\nAccept: */*\r\nAccept-Language: en-us\r\n\r\n");
  EXPECT_EQ(GetRequest(proxied, "Authorization: Basic eDp5"),
            "GET http://srv/d/f.bin HTTP/1.1\r\nHost: srv\r\nProxy-connection: Keep-Alive\r\nPragma: no-cache\r\n"
            "Accept: */*\r\nAccept-Language: en-us\r\nAuthorization: Basic eDp5\r\n\r\n");
  EXPECT_EQ(DeleteRequest(direct, ""), "DELETE /d/f.bin HTTP/1.1\r\nHost: srv\r\n\r\n");
  EXPECT_EQ(FolderPutRequest(direct),
            "PUT /d/ HTTP/1.1\r\nHost: srv\r\nContent-Type: text/html\r\nContent-Length: 0\r\n\r\n");
  EXPECT_EQ(FolderPutRequest(ParseHttpAddress("srv/f.bin", "px:1:")).substr(0, 22), "PUT http://srv/ HTTP/1");
  EXPECT_EQ(FilePutRequest(direct, 12345, "Proxy-Authorization: Basic eDp5"),
            "PUT /d/f.bin HTTP/1.1\r\nHost: srv\r\nCache-Control: no-cache\r\nAccept: application/octet-stream\r\n"
            "Accept-Charset: ASCII\r\nAccept-Encoding: identity\r\nContent-Encoding: identity\r\n"
            "Content-Length:  12345\r\nContent-Type: application/octet-stream\r\nExpect: 100-continue\r\n"
            "Proxy-Authorization: Basic eDp5\r\n\r\n");
  EXPECT_EQ(AuthorizationLine("Aladdin", "open sesame", false), "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
  EXPECT_EQ(AuthorizationLine("", "", true), "Proxy-Authorization: Basic Og==");
}

TEST(HttpWire, StatusRules) {
  EXPECT_EQ(ResponseStatus("HTTP/1.1 200 OK\r\n\r\n"), 200);
  EXPECT_EQ(ResponseStatus("HTTP/1.0 404 Not Found\r\n"), 404);
  EXPECT_EQ(ResponseStatus(""), 400);
  EXPECT_EQ(ResponseStatus("garbage without a status"), 400);
  EXPECT_EQ(ResponseStatus("HTTP/1.1 abc"), 400);
  EXPECT_EQ(ResponseStatus("HTTP/1.1 2"), 2);
  EXPECT_EQ(ResponseStatus("HTTP/1.1 20012"), 200);  // characters 9 to 12 only
  EXPECT_EQ(ResponseStatus("HTTP/1.120012"), 2001);
  // a refusal after an interim response
  EXPECT_EQ(ResponseStatus("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 403 Forbidden\r\n\r\n"), 403);
  EXPECT_EQ(ResponseStatus("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\n\r\n"), 100);
  EXPECT_EQ(ResponseStatus("HTTP/1.1 200 OK\r\nX: 1\nHTTP/1.1 403\r\n\r\n"), 403);
  // a body that mentions a 403 status line is no refusal
  EXPECT_EQ(ResponseStatus("HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\nline\nHTTP/1.1 403 x\r\n"), 200);
  EXPECT_EQ(FinalStatus(""), -1);
  EXPECT_EQ(FinalStatus("HTTP/1.1 100 Continue\r\n\r\n"), -1);
  EXPECT_EQ(FinalStatus("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\n\r\n"), 201);
  EXPECT_EQ(FinalStatus("HTTP/1.1 507 Insufficient Storage\r\n"), 507);
  EXPECT_EQ(FinalStatus("this is no HTTP answer"), 400);
  EXPECT_EQ(HeaderExtent("HTTP/1.1 100 Continue\r\n\r\n"), 25u);
  EXPECT_EQ(HeaderExtent("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 2"), 35u);
}

TEST(HttpWire, HeadersAndBody) {
  const std::string r =
      "HTTP/1.1 200 OK\r\nX-Content-Length: 9\r\ncontent-LENGTH:  42 \r\nLast-Modified: Sun, 06 Nov 1994 08:49:37 "
      "GMT\r\nTransfer-Encoding: Chunked\r\n\r\nbody";
  const size_t b = BodyStart(r);
  ASSERT_NE(b, std::string::npos);
  EXPECT_EQ(r.substr(b), "body");
  const std::string_view h = std::string_view(r).substr(0, b);
  EXPECT_EQ(HeaderValue(h, "content-length:"), "42");
  EXPECT_EQ(HeaderValue(h, "etag:"), "");
  EXPECT_TRUE(IsChunked(h));
  EXPECT_FALSE(IsChunked("HTTP/1.1 200 OK\r\n\r\n"));
  EXPECT_EQ(BodyStart("HTTP/1.1 200 OK\r\nA: b\r\n"), std::string::npos);
  uint64_t n = 0;
  EXPECT_TRUE(ParseContentLength(" 42 ", n));
  EXPECT_EQ(n, 42u);
  EXPECT_TRUE(ParseContentLength("0", n));
  EXPECT_EQ(n, 0u);
  EXPECT_FALSE(ParseContentLength("", n));
  EXPECT_FALSE(ParseContentLength("-1", n));
  EXPECT_FALSE(ParseContentLength("12x", n));
  EXPECT_FALSE(ParseContentLength("99999999999999999999", n));
}

TEST(HttpWire, LastModifiedStamps) {
  EXPECT_EQ(LastModifiedStamp("Sun, 06 Nov 1994 08:49:37 GMT"), "1994/11/06_08:49:37");
  EXPECT_EQ(LastModifiedStamp("Mon,  6 dec 2021 23:00:01 GMT"), "2021/12/06_23:00:01");
  EXPECT_EQ(LastModifiedStamp("Sunday, 06-Nov-94 08:49:37 GMT"), "");
  EXPECT_EQ(LastModifiedStamp("Sun, 06 Now 1994 08:49:37 GMT"), "");
  EXPECT_EQ(LastModifiedStamp(""), "");
  StampParts p;
  ASSERT_TRUE(ParseStamp("1994/11/06_08:49:37", p));
  EXPECT_EQ(p.year, 1994);
  EXPECT_EQ(p.second, 37);
  EXPECT_EQ(StampText(p), "1994/11/06_08:49:37");
  EXPECT_FALSE(ParseStamp("1994/13/06_08:49:37", p));
  EXPECT_FALSE(ParseStamp("1994/11/06 08:49:37", p));
  EXPECT_TRUE(StampsMatch("1994/11/06_08:49:36", "1994/11/06_08:49:37"));
  EXPECT_FALSE(StampsMatch("1994/11/06_08:49:40", "1994/11/06_08:49:39"));
  EXPECT_FALSE(StampsMatch("", ""));  // no stamp never matches
}

std::string Decode(std::string_view in, bool* done = nullptr, bool* ok = nullptr) {
  ChunkDecoder d;
  std::string out;
  const bool good = d.Feed(in, out);
  if (done) *done = d.Done();
  if (ok) *ok = good;
  return out;
}

TEST(HttpWire, ChunkedBodies) {
  bool done = false, ok = false;
  EXPECT_EQ(Decode("4\r\nWiki\r\n5;ext=1\r\npedia\r\nE\r\n in\r\n\r\nchunks.\r\n0\r\n\r\n", &done, &ok),
            "Wikipedia in\r\n\r\nchunks.");
  EXPECT_TRUE(done);
  EXPECT_TRUE(ok);
  // trailers, bare LF line ends, and bytes after the end are ignored
  EXPECT_EQ(Decode("3\nabc\n0\nX-T: 1\n\nextra", &done, &ok), "abc");
  EXPECT_TRUE(done);
  // byte by byte gives the same
  const std::string enc = "a\r\n0123456789\r\n1\r\nZ\r\n0\r\n\r\n";
  ChunkDecoder d;
  std::string out;
  for (char c : enc) ASSERT_TRUE(d.Feed(std::string_view(&c, 1), out));
  EXPECT_TRUE(d.Done());
  EXPECT_EQ(out, "0123456789Z");
  // broken encodings
  EXPECT_EQ(Decode("zz\r\n", &done, &ok), "");
  EXPECT_FALSE(ok);
  Decode("3\r\nabcX", &done, &ok);
  EXPECT_FALSE(ok);
  Decode("1234567890123456\r\n", &done, &ok);
  EXPECT_FALSE(ok);
  // incomplete: not done, not failed
  EXPECT_EQ(Decode("5\r\nab", &done, &ok), "ab");
  EXPECT_FALSE(done);
  EXPECT_TRUE(ok);
}

TEST(HttpWire, TimeOutSplit) {
  long s = 0, us = 0;
  SplitTimeout(10000, s, us);
  EXPECT_EQ(s, 9);
  EXPECT_EQ(us, 802816);  // 784 x 1,024: about 9.8 seconds in all
  EXPECT_EQ(TimeoutMicros(10000), 9802816u);
  EXPECT_EQ(TimeoutMicros(1023), 1047552u);
  EXPECT_EQ(NetTimeoutValue(""), 10000u);
  EXPECT_EQ(NetTimeoutValue(" 2500 "), 2500u);
  EXPECT_EQ(NetTimeoutValue("0"), 10000u);
  EXPECT_EQ(NetTimeoutValue("-5"), 10000u);
  EXPECT_EQ(NetTimeoutValue("x"), 10000u);
}

TEST(HttpWire, ProxySettings) {
  EXPECT_EQ(ProxyPrefixFromSetting("http=proxy:8080;ftp=other:21"), "proxy:8080:");
  EXPECT_EQ(ProxyPrefixFromSetting("ftp=other:21; HTTP = proxy2 :3128"), "proxy2:3128:");
  EXPECT_EQ(ProxyPrefixFromSetting("proxy:8080"), "proxy:8080:");
  EXPECT_EQ(ProxyPrefixFromSetting("proxy:8080;ftp=other:21"), "");  // not the only entry
  EXPECT_EQ(ProxyPrefixFromSetting("proxy"), "");                    // no port
  EXPECT_EQ(ProxyPrefixFromSetting("proxy:0"), "");
  EXPECT_EQ(ProxyPrefixFromSetting("proxy:32768"), "");
  EXPECT_EQ(ProxyPrefixFromSetting("proxy:32767"), "proxy:32767:");
  EXPECT_EQ(ProxyPrefixFromSetting("http=:80"), "");
  EXPECT_EQ(ProxyPrefixFromSetting("a:1=http"), "");  // "=" after ":"
  EXPECT_EQ(ProxyPrefixFromSetting("http=bad:x;http=good:81"), "good:81:");
  EXPECT_EQ(ProxyPrefixFromSetting(""), "");
}

TEST(HttpWire, LogRecords) {
  EXPECT_EQ(HttpLogRecord("SEND", "x"), "\r\nSEND" + std::string(128, '*') + "x");
  EXPECT_EQ(OpenLogText(80, "srv", 10000), "OPEN 80 srv TIMEOUT 10000");
  EXPECT_EQ(CloseLogText(3128, "px"), "CLOSE 3128 px");
  EXPECT_EQ(BlankNumber(0), " 0");
  EXPECT_EQ(BlankNumber(-3), "-3");
}

TEST(HttpWire, CacheNames) {
  EXPECT_EQ(CacheNameChecksum("server/scripts/logon.kes"), "0082ADC9");
  EXPECT_EQ(CacheNameChecksum("a"), "00000070");
  EXPECT_EQ(CacheNameChecksum("Ab/c"), "00000115");
  EXPECT_EQ(CacheNameChecksum("ab/c"), CacheNameChecksum("AB/c"));  // the host is upper-cased
  EXPECT_NE(CacheNameChecksum("ab/c"), CacheNameChecksum("ab/C"));  // the path is not
  // a long text: the sum wraps in 32 bits
  EXPECT_EQ(CacheNameChecksum(std::string(200, 'z')).size(), 8u);
  EXPECT_EQ(CacheFileKey("http://server/scripts/logon.kes"), "BFF56B19");  // CRC-32 of SERVER/scripts/logon.kes
  EXPECT_EQ(CacheFileKey("Server/scripts/logon.kes"), "BFF56B19");
}

TEST(HttpWire, SettingsFiles) {
  const std::string text =
      "; comment\r\nA = 1\r\n\r\n[Paris]\r\nB=x=y\r\nnoequals\r\n =nameless\r\n\t[ lyon ]\nC=\nA=2";
  auto all = SettingsFromText(text, "");
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].name, "A");
  EXPECT_EQ(all[0].value, "1");
  EXPECT_EQ(all[1].name, "B");
  EXPECT_EQ(all[1].value, "x=y");
  EXPECT_EQ(all[2].name, "C");
  EXPECT_EQ(all[2].value, "");
  auto lyon = SettingsFromText(text, "LYON");
  ASSERT_EQ(lyon.size(), 2u);
  EXPECT_EQ(lyon[1].value, "2");
  EXPECT_TRUE(SettingsFromText(text, "nowhere").empty());
}

TEST(HttpWire, Base64Padding) {
  EXPECT_EQ(Base64Encode(std::string(57, 'x')).size(), 76u);
  EXPECT_EQ(Base64Encode(std::string(43, 'x')).substr(56), "eA==");
}

}  // namespace
}  // namespace kes
