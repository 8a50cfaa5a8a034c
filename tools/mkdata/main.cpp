// tavro-mkdata: builds the default data folder by running every registered generator.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>
#include "generators.h"

namespace {
// Static registrars fill the registry before main starts, and main sorts a copy of it by order,
// then name. Generators of equal order each get a thread, and the group is joined before the next
// order begins.
struct Generator { const char* name; int order; GeneratorFn fn; };
std::vector<Generator>& Registry() {
  // Built on first use, so registrars in other source files can add entries whatever the order of
  // static initialisation.
  static std::vector<Generator> r;
  return r;
}
}  // namespace

GeneratorRegistrar::GeneratorRegistrar(const char* name, int order, GeneratorFn fn) {
  Registry().push_back({name, order, fn});
}

int main(int argc, char** argv) {
  std::string root = "data";
  std::string only;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::printf("usage: tavro-mkdata [--out DIR] [--only NAME]\n"
                  "Writes the default data folder (default: ./data). Generators:\n");
      for (auto& g : Registry()) std::printf("  %s%s\n", g.name, g.order < 0 ? "  (build-time art: only with --only)" : "");
      return 0;
    }
    if (!std::strcmp(argv[i], "--out") && i + 1 < argc) root = argv[++i];
    else if (!std::strcmp(argv[i], "--only") && i + 1 < argc) only = argv[++i];
    else { std::fprintf(stderr, "tavro-mkdata: unknown argument %s (see --help)\n", argv[i]); return 2; }
  }
  if (!only.empty() && std::none_of(Registry().begin(), Registry().end(),
                                    [&](const Generator& g) { return only == g.name; })) {
    std::fprintf(stderr, "tavro-mkdata: no generator '%s' (see --help)\n", only.c_str());
    return 2;
  }
  std::filesystem::create_directories(root);
  auto gens = Registry();
  std::stable_sort(gens.begin(), gens.end(), [](auto& a, auto& b) {
    return a.order != b.order ? a.order < b.order : std::strcmp(a.name, b.name) < 0;
  });
  // Generators of one order value run side by side; each writes only its own files.
  for (size_t i = 0; i < gens.size();) {
    size_t j = i;
    std::vector<std::thread> group;
    while (j < gens.size() && gens[j].order == gens[i].order) {
      // A negative order marks build-time art that is no part of data/: run only when named.
      if (only.empty() ? gens[j].order >= 0 : only == gens[j].name) {
        auto g = gens[j];
        group.emplace_back([g, root] { g.fn(root); });
      }
      ++j;
    }
    for (auto& t : group) t.join();
    i = j;
  }
  return 0;
}
