// The outside peer of the whole-process benchmark (bench/whole_process_bench.cpp):
// a program linked to FLINT alone that does what pelqcli does with the same
// input, as a whole process: reads the polynomials as text from a file,
// parses them (fmpz_mpoly_set_str_pretty, variables x, y, z, t, lex
// order), computes, and writes the result as text (fmpz_mpoly_get_str_pretty)
// to the output file.
//
//   flint_peer gcd INPUT OUTPUT      two lines a, b: gcd(a, b)
//   flint_peer factor INPUT OUTPUT   one line p: its content and its
//                                    irreducible factors with multiplicities
//   flint_peer product INPUT OUTPUT  one line f: f and f*(f+1)
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <flint/flint.h>
#include <flint/fmpz_mpoly.h>
#include <flint/fmpz_mpoly_factor.h>

namespace {

const char* variables[] = {"x", "y", "z", "t"};

bool write_text(std::FILE* out, const fmpz_mpoly_t p, const fmpz_mpoly_ctx_t ctx) {
  char* s = fmpz_mpoly_get_str_pretty(p, variables, ctx);
  const bool ok = std::fputs(s, out) >= 0 && std::fputc('\n', out) != EOF;
  flint_free(s);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: flint_peer gcd|factor|product INPUT OUTPUT\n");
    return 2;
  }
  const std::string op = argv[1];
  std::ifstream in(argv[2], std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  std::FILE* out = std::fopen(argv[3], "w");
  if (!out || lines.empty()) return 1;
  fmpz_mpoly_ctx_t ctx;
  fmpz_mpoly_ctx_init(ctx, 4, ORD_LEX);
  std::vector<fmpz_mpoly_struct> polys(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    fmpz_mpoly_init(&polys[i], ctx);
    if (fmpz_mpoly_set_str_pretty(&polys[i], lines[i].c_str(), variables, ctx) != 0) return 1;
  }
  int status = 0;
  if (op == "gcd" && lines.size() == 2) {
    fmpz_mpoly_t g;
    fmpz_mpoly_init(g, ctx);
    if (!fmpz_mpoly_gcd(g, &polys[0], &polys[1], ctx) || !write_text(out, g, ctx)) status = 1;
    fmpz_mpoly_clear(g, ctx);
  } else if (op == "factor" && lines.size() == 1) {
    fmpz_mpoly_factor_t f;
    fmpz_mpoly_factor_init(f, ctx);
    if (!fmpz_mpoly_factor(f, &polys[0], ctx)) status = 1;
    char* c = fmpz_get_str(nullptr, 10, f->constant);
    std::fprintf(out, "%s\n", c);
    flint_free(c);
    for (slong i = 0; i < f->num && status == 0; ++i) {
      std::fprintf(out, "(");
      if (!write_text(out, f->poly + i, ctx)) status = 1;
      std::fprintf(out, ")^%ld\n", static_cast<long>(fmpz_get_si(f->exp + i)));
    }
    fmpz_mpoly_factor_clear(f, ctx);
  } else if (op == "product" && lines.size() == 1) {
    fmpz_mpoly_t g, h;
    fmpz_mpoly_init(g, ctx);
    fmpz_mpoly_init(h, ctx);
    fmpz_mpoly_add_ui(g, &polys[0], 1, ctx);
    fmpz_mpoly_mul(h, &polys[0], g, ctx);
    if (!write_text(out, &polys[0], ctx) || !write_text(out, h, ctx)) status = 1;
    fmpz_mpoly_clear(g, ctx);
    fmpz_mpoly_clear(h, ctx);
  } else {
    status = 2;
  }
  for (auto& p : polys) fmpz_mpoly_clear(&p, ctx);
  fmpz_mpoly_ctx_clear(ctx);
  if (std::fclose(out) != 0) status = 1;
  return status;
}
