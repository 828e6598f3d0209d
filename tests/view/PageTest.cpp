// The page of view: its data blocks packed (gzip, then base64) so that the browser's
// DecompressionStream gives the bytes back, and put in the page with its title.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

#include "VeltranePage.h"

namespace {

// Gathers six bits per character and gives out a byte whenever eight are held. "QUJD" is 16, 20,
// 9, 3: after U twelve bits are held and 0x41 goes out, after J 0x42, after D 0x43, which makes
// "ABC".
std::string Unbase64(const std::string& text) {
  std::string bytes;
  std::uint32_t bits = 0;
  int held = 0;
  for (char c : text) {
    if (c == '=') break;
    const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::size_t value = digits.find(c);
    EXPECT_NE(value, std::string::npos) << c;
    // Used bits are not cleared: they move up and off the top, and the mask below picks the byte
    // that is wanted.
    bits = bits << 6 | static_cast<std::uint32_t>(value);
    held += 6;
    if (held >= 8) {
      held -= 8;
      bytes += static_cast<char>(bits >> held & 0xFF);
    }
  }
  return bytes;
}

std::string Gunzip(const std::string& packed) {
  z_stream stream{};
  // 15 is the largest window and 16 asks for a gzip header, so plain zlib data is refused.
  EXPECT_EQ(inflateInit2(&stream, 15 + 16), Z_OK);  // gzip only
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  std::string bytes;
  char out[4096];
  int result = Z_OK;
  // Also ends on input cut short: inflate then returns Z_BUF_ERROR for want of progress, and the
  // check for Z_STREAM_END fails.
  while (result == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(out);
    stream.avail_out = sizeof out;
    result = inflate(&stream, Z_NO_FLUSH);
    bytes.append(out, sizeof out - stream.avail_out);
  }
  EXPECT_EQ(result, Z_STREAM_END);
  EXPECT_EQ(stream.avail_in, 0u);  // nothing after the gzip member
  inflateEnd(&stream);
  return bytes;
}

}  // namespace

TEST(Page, PacksBytesSoThatGunzipGivesThemBack) {
  std::string every;
  for (int c = 0; c < 256; ++c) every += static_cast<char>(c);
  // A fixed seed, so each run packs the same noise. Noise hardly shrinks while the run of one byte
  // shrinks greatly, which tries both ends of the packing.
  std::mt19937 random(7);
  std::string noise(1 << 20, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"empty", ""},
               {"one byte", "a"},
               {"two", "ab"},
               {"three", "abc"},
               {"four", "abcd"},
               {"every byte value", every},
               {"a MiB of noise", noise},
               {"a MiB of one byte", std::string(1 << 20, 'x')}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string packed = VeltranePage::Packed(c.bytes);
    // Base64 is padded with "=" to whole groups of four; the cases of one to four bytes vary the
    // input length around a group of three.
    EXPECT_EQ(packed.size() % 4, 0u);
    EXPECT_EQ(packed.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(Gunzip(Unbase64(packed)), c.bytes);
  }
}

TEST(Page, HoldsItsTitleEscapedAndItsBlocks) {
  const std::string html = VeltranePage::Html(
      "a <b> & \"c\"", {{"scene", "QUJD"}, {"answers 0", "REVG"}, {"answers 1", "R0g="}});
  EXPECT_NE(html.find("<title>a &lt;b&gt; &amp; &quot;c&quot;</title>"), std::string::npos);
  EXPECT_NE(html.find("<script type=\"application/octet-stream\" id=\"scene\">QUJD</script>"),
            std::string::npos);
  // "answers 1" is split into a class and an index, whereas "scene" became an id.
  EXPECT_NE(html.find("<script type=\"application/octet-stream\" class=\"answers\" "
                      "data-index=\"1\">R0g=</script>"),
            std::string::npos);
  // No placeholder of the page's template may be left unfilled.
  EXPECT_EQ(html.find("<!--veltrane:"), std::string::npos);
  EXPECT_EQ(html.find("@STYLE@"), std::string::npos);
  // The data comes before the scripts that read it, in the order given.
  EXPECT_LT(html.find("id=\"scene\""), html.find("data-index=\"0\""));
  EXPECT_LT(html.find("data-index=\"1\""), html.find("window.veltraneView"));
  // "</html>\n" is 8 characters long, so the page has to end with it.
  EXPECT_EQ(html.rfind("</html>\n"), html.size() - 8);
}
