// tavro-mkdata: the registry of content generators. Each generator writes one part of data/.
#pragma once
#include <string>

using GeneratorFn = void (*)(const std::string& dataRoot);

struct GeneratorRegistrar {
  // `order` fixes the run order of dependent generators; independent ones may run in parallel
  // when they share an order value.
  GeneratorRegistrar(const char* name, int order, GeneratorFn fn);
};
