// VeltraneTable: rows of text printed in columns padded to their widest cell.
#pragma once

#include <ostream>
#include <string>
#include <vector>

class VeltraneTable {
 public:
  explicit VeltraneTable(std::vector<std::string> header);
  void Add(std::vector<std::string> row);
  // Two blanks between columns; the last column is not padded.
  void Print(std::ostream& out) const;

 private:
  std::vector<std::vector<std::string>> _rows;
};
