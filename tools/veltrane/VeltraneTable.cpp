#include "VeltraneTable.h"

#include <algorithm>

namespace {

// The characters of a UTF-8 text, one per code point: every byte but a continuation
// byte (10xxxxxx) starts one. The cells are escaped text, without controls; a wide
// character counts as one too.
std::size_t Width(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  }));
}

}  // namespace

VeltraneTable::VeltraneTable(std::vector<std::string> header) {
  _rows.push_back({std::move(header), false});
}

void VeltraneTable::Add(std::vector<std::string> row) { _rows.push_back({std::move(row), false}); }

void VeltraneTable::AddLine(std::string line) { _rows.push_back({{std::move(line)}, true}); }

std::vector<std::string> VeltraneTable::Lines() const {
  std::vector<std::size_t> widths;
  for (const Row& row : _rows) {
    if (row.verbatim) continue;
    if (widths.size() < row.cells.size()) widths.resize(row.cells.size(), 0);
    for (std::size_t i = 0; i < row.cells.size(); ++i)
      widths[i] = std::max(widths[i], Width(row.cells[i]));
  }
  std::vector<std::string> lines;
  for (const Row& row : _rows) {
    if (row.verbatim) {
      lines.push_back(row.cells[0]);
      continue;
    }
    std::string line;
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
      line += row.cells[i];
      if (i + 1 < row.cells.size()) line += std::string(widths[i] - Width(row.cells[i]) + 2, ' ');
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

void VeltraneTable::Print(std::ostream& out) const {
  for (const std::string& line : Lines()) out << line << "\n";
}
