// Entry point: wires the subsystems into the shell and hands over to it.
#include "app/wiring.h"
#include "shell/app.h"

int main(int argc, char** argv) {
  InstallAppHooks();
  return TavroMain(argc, argv);
}
