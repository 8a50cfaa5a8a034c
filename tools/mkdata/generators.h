// tavro-mkdata: the registry of content generators. Each generator writes one part of data/.
#pragma once
#include <string>

using GeneratorFn = void (*)(const std::string& dataRoot);

struct GeneratorRegistrar {
  // `order` fixes the run order of dependent generators; independent ones may run in parallel
  // when they share an order value. A negative order marks a generator of build-time art
  // (the SDL window's icon, the installer's pictures): it runs only when --only names it.
  GeneratorRegistrar(const char* name, int order, GeneratorFn fn);
};
