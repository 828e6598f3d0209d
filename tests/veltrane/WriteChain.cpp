// Writes a product structure that is one chain of references, DEPTH references below
// the root r0 (r0 holds i1 of r1, r1 holds i2 of r2, ...), to FILE.
//   veltrane_write_chain DEPTH FILE
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: veltrane_write_chain DEPTH FILE\n");
    return 2;
  }
  const long depth = std::strtol(argv[1], nullptr, 10);
  std::FILE* out = std::fopen(argv[2], "wb");
  if (depth < 1 || !out) {
    std::fprintf(stderr, "veltrane_write_chain: cannot write %s chain to %s\n", argv[1], argv[2]);
    return 2;
  }
  std::fputs(
      "{\"format\": \"veltrane-product-structure/1\", \"root\": \"r0\",\n\"references\": [\n"
      "{\"id\": \"r0\"}",
      out);
  for (long i = 1; i <= depth; ++i) std::fprintf(out, ",\n{\"id\": \"r%ld\"}", i);
  std::fputs("],\n\"instances\": [\n", out);
  for (long i = 1; i <= depth; ++i)
    std::fprintf(out, "%s{\"id\": \"i%ld\", \"father\": \"r%ld\", \"reference\": \"r%ld\"}",
                 i > 1 ? ",\n" : "", i, i - 1, i);
  std::fputs("]}\n", out);
  return std::fclose(out) == 0 ? 0 : 2;
}
