/*
 * Collects rows in the order they are added and does no layout until Lines() is called, which
 * measures the columns in a first pass and builds the strings in a second. Print() only writes
 * those strings out.
 */
#include "VeltraneTable.h"

#include <algorithm>

VeltraneTable::VeltraneTable(std::vector<std::string> header) {
  _rows.push_back({std::move(header), false});
}

void VeltraneTable::Add(std::vector<std::string> row) { _rows.push_back({std::move(row), false}); }

void VeltraneTable::AddLine(std::string line) { _rows.push_back({{std::move(line)}, true}); }

std::vector<std::string> VeltraneTable::Lines() const {
  std::vector<std::size_t> widths;
  for (const Row& row : _rows) {
    if (row.verbatim) continue;
    // Rows may differ in length; an empty one adds no column.
    if (widths.size() < row.cells.size()) widths.resize(row.cells.size(), 0);
    for (std::size_t i = 0; i < row.cells.size(); ++i)
      widths[i] = std::max(widths[i], row.cells[i].size());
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
      // A three-byte cell in a column five wide gets four blanks.
      if (i + 1 < row.cells.size()) line += std::string(widths[i] - row.cells[i].size() + 2, ' ');
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

void VeltraneTable::Print(std::ostream& out) const {
  for (const std::string& line : Lines()) out << line << "\n";
}
