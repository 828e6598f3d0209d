// VeltraneTable: rows of text printed in columns padded to their widest cell, in
// characters (UTF-8 code points), with lines printed as they are between them (a nested
// table, say).
#pragma once

#include <ostream>
#include <string>
#include <vector>

class VeltraneTable {
 public:
  explicit VeltraneTable(std::vector<std::string> header);
  void Add(std::vector<std::string> row);
  // A line printed as it is after the rows added so far; it takes no part in the widths.
  void AddLine(std::string line);
  // Two blanks between columns; the last column is not padded.
  void Print(std::ostream& out) const;
  // The printed rows, one string per line, without line ends.
  std::vector<std::string> Lines() const;

 private:
  struct Row {
    std::vector<std::string> cells;
    bool verbatim = false;  // cells[0] is a line of its own
  };
  std::vector<Row> _rows;
};
