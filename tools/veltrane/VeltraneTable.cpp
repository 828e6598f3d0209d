#include "VeltraneTable.h"

#include <algorithm>

VeltraneTable::VeltraneTable(std::vector<std::string> header) {
  _rows.push_back(std::move(header));
}

void VeltraneTable::Add(std::vector<std::string> row) { _rows.push_back(std::move(row)); }

void VeltraneTable::Print(std::ostream& out) const {
  std::vector<std::size_t> widths;
  for (const auto& row : _rows) {
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
  }
  for (const auto& row : _rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      line += row[i];
      if (i + 1 < row.size()) line += std::string(widths[i] - row[i].size() + 2, ' ');
    }
    out << line << "\n";
  }
}
