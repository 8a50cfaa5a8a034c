// Start-up wiring: the one place that names every subsystem and plugs it into the shell.
#include "app/wiring.h"

#include "display/display.h"
#include "display/timer_display.h"
#include "frontend/options.h"
#include "games/high_scores.h"
#include "shell/app.h"

void InstallAppHooks() {
  // Each subsystem adds its entry points here as it lands.
  Hooks.optionsOverlay = OptionsOverlay;
  Hooks.loadHighScores = LoadHighScores;
  Hooks.clearPendingScore = [] { PendingScore = 0; };
  Hooks.drawTimerDisplay = DrawTimerDisplay;
  TavroPanelRoutine = TavroPanel;
  SolitairePanelRoutine = SolitairePanel;
  Hooks.openDisplay = [] { OpenDisplay(800, 600, 16); };
  Hooks.clearFrame = ClearFrame;
  Hooks.presentFrame = PresentFrame;
  Hooks.onReactivate = RestoreDisplay;
  Hooks.releaseDisplay = ReleaseDisplay;
}
