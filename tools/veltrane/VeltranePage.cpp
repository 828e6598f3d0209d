#include "VeltranePage.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "VeltraneError.h"
#include "VeltranePageText.h"

namespace {

const char kTitleMark[] = "<!--veltrane:title-->";
const char kDataMark[] = "<!--veltrane:data-->";

std::string Gzip(const std::string& bytes) {
  z_stream stream{};
  // 15 bits of window, plus 16: a gzip header and trailer rather than zlib's.
  if (deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw VeltraneError(VeltraneError::kFailure, "gzip could not start");
  std::string packed;
  std::vector<unsigned char> out(std::size_t{1} << 18);
  // zlib counts in 32 bits: the input goes in in pieces.
  constexpr std::size_t kPiece = std::size_t{1} << 30;
  std::size_t offset = 0;
  int flush = Z_NO_FLUSH;
  do {
    const std::size_t now = std::min(bytes.size() - offset, kPiece);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + offset));
    stream.avail_in = static_cast<uInt>(now);
    offset += now;
    flush = offset == bytes.size() ? Z_FINISH : Z_NO_FLUSH;
    do {
      stream.next_out = out.data();
      stream.avail_out = static_cast<uInt>(out.size());
      deflate(&stream, flush);  // cannot fail on a stream set up as this one
      packed.append(reinterpret_cast<const char*>(out.data()), out.size() - stream.avail_out);
    } while (stream.avail_out == 0);
  } while (flush != Z_FINISH);
  deflateEnd(&stream);
  return packed;
}

std::string Base64(const std::string& bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  auto at = [&bytes](std::size_t k) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k]));
  };
  for (; i + 2 < bytes.size(); i += 3) {
    const std::uint32_t v = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
    for (int shift = 18; shift >= 0; shift -= 6) text += kDigits[v >> shift & 63];
  }
  if (i < bytes.size()) {
    const bool two = i + 1 < bytes.size();
    const std::uint32_t v = at(i) << 16 | (two ? at(i + 1) << 8 : 0);
    text += kDigits[v >> 18 & 63];
    text += kDigits[v >> 12 & 63];
    text += two ? kDigits[v >> 6 & 63] : '=';
    text += '=';
  }
  return text;
}

}  // namespace

std::string VeltranePage::Packed(const std::string& bytes) { return Base64(Gzip(bytes)); }

std::string VeltranePage::Escaped(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string VeltranePage::Html(const std::string& title, const std::vector<Block>& blocks) {
  const std::string page = kVeltranePageText;
  const std::size_t titleAt = page.find(kTitleMark);
  const std::size_t dataAt = page.find(kDataMark);
  std::size_t size = page.size() + title.size() * 2;
  for (const Block& block : blocks) size += block.second.size() + block.first.size() + 80;
  std::string html;
  html.reserve(size);
  html.append(page, 0, titleAt);
  html += Escaped(title);
  html.append(page, titleAt + sizeof kTitleMark - 1, dataAt - titleAt - (sizeof kTitleMark - 1));
  for (const auto& [name, packed] : blocks) {
    // A name of a series, "answers 3", is a class and a number; any other an id. The
    // packed text is base64 alone, which never closes the element.
    const std::size_t space = name.find(' ');
    html += "<script type=\"application/octet-stream\" ";
    if (space == std::string::npos)
      html += "id=\"" + Escaped(name) + "\">";
    else
      html += "class=\"" + Escaped(name.substr(0, space)) + "\" data-index=\"" +
              Escaped(name.substr(space + 1)) + "\">";
    html += packed;
    html += "</script>\n";
  }
  html.append(page, dataAt + sizeof kDataMark - 1, std::string::npos);
  return html;
}
