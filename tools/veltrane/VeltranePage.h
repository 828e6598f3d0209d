// VeltranePage: the self-contained HTML page of view: the page's markup, style and
// script (our own, and the three.js viewer bundled by the build), with the data it shows
// inlined as blocks of gzip-compressed, base64-encoded bytes that the page unpacks in the
// browser (DecompressionStream), so that it opens from disk with no network. Stateless.
#pragma once

#include <string>
#include <utility>
#include <vector>

class VeltranePage {
 public:
  // A block of data: the id of its element in the page (a class when it is one of a
  // numbered series: "answers 3"), and its bytes packed.
  using Block = std::pair<std::string, std::string>;

  // bytes compressed with gzip and encoded in base64.
  static std::string Packed(const std::string& bytes);
  // The page, titled title (escaped here), with the blocks in the order given.
  static std::string Html(const std::string& title, const std::vector<Block>& blocks);
  // Text escaped for HTML's text and attribute values.
  static std::string Escaped(const std::string& text);
};
