// wide_document_generator N FILE: writes the wide assembly of BenchStructures::Wide(N) (one
// root holding N instances, each with a placement, of N/10 leaf references, each with two
// attributes) as a document of the command's JSON format, one object per line, without
// ever holding the document: at N = 10^7 the file is about 1.4 GB. Prints the file's size
// in bytes. The command's benchmark (veltrane_command_bench.sh) reads it.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Writes to file, or ends the program with the reason.
class Output {
 public:
  explicit Output(const char* path) : _path(path), _file(std::fopen(path, "wb")) {
    if (!_file) Fail("cannot open");
  }
  ~Output() {
    if (_file) std::fclose(_file);
  }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void Write(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), _file) != text.size()) Fail("cannot write");
    _bytes += text.size();
  }
  unsigned long long Close() {
    std::FILE* file = _file;
    _file = nullptr;
    if (std::fclose(file) != 0) Fail("cannot write");
    return _bytes;
  }

 private:
  [[noreturn]] void Fail(const char* what) const {
    std::fprintf(stderr, "wide_document_generator: %s %s\n", what, _path);
    std::exit(1);
  }

  const char* _path;
  std::FILE* _file;
  unsigned long long _bytes = 0;
};

// A number as the document writes it: integers without a fraction.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: wide_document_generator N FILE\n");
    return 2;
  }
  const long long n = std::atoll(argv[1]);
  if (n < 1) {
    std::fprintf(stderr, "wide_document_generator: N must be at least 1\n");
    return 2;
  }
  const long long leaves = n / 10 > 0 ? n / 10 : 1;
  Output out(argv[2]);
  out.Write(
      "{\"format\": \"veltrane-product-structure/1\", \"root\": \"root\",\n"
      "\"references\": [\n{\"id\": \"root\", \"name\": \"Root\"}");
  std::string line;
  for (long long i = 0; i < leaves; ++i) {
    const std::string leaf = std::to_string(i);
    line = ",\n{\"id\": \"leaf" + leaf + "\", \"attributes\": {\"PLM_ExternalID\": \"P-" + leaf +
           "\", \"V_usage\": \"3DPart\"}}";
    out.Write(line);
  }
  out.Write("],\n\"instances\": [");
  for (long long i = 0; i < n; ++i) {
    const double x = static_cast<double>(i);
    line = std::string(i ? ",\n" : "\n") + "{\"id\": \"i" + std::to_string(i) +
           "\", \"father\": \"root\", \"reference\": \"leaf" + std::to_string(i % leaves) +
           "\", \"placement\": {\"rotation\": [1, 0, 0, 0, 1, 0, 0, 0, 1], \"translation\": [" +
           Number(x) + ", " + Number(0.5 * x) + ", 1]}}";
    out.Write(line);
  }
  out.Write("]}\n");
  std::printf("%llu\n", out.Close());
  return 0;
}
