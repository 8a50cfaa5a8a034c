// Start-up wiring: the one place that names every subsystem and plugs it into the shell.
#include "app/wiring.h"
#include "shell/app.h"

void InstallAppHooks() {
  // Each subsystem adds its entry points here as it lands.
}
