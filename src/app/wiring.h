// Start-up wiring: fills the shell's hooks with every subsystem's entry points.
#pragma once

void InstallAppHooks();
