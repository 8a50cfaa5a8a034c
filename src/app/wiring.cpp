// Start-up wiring: the one place that names every subsystem and plugs it into the shell.
#include "app/wiring.h"

#include "app/games.h"

#include "display/cursors.h"
#include "display/display.h"
#include "cards/cards.h"
#include "cards/random.h"
#include "display/timer_display.h"
#include "frontend/options.h"
#include "games/high_scores.h"
#include "games/menu_images.h"
#include "gfx/text.h"
#include "scene/location.h"
#include "scene/scene_objects.h"
#include "shell/app.h"
#include "sound/channels.h"
#include "sound/effects.h"

// Stores entry points in Hooks for the shell to call later. Functions whose signature already fits
// are assigned directly; captureless lambdas wrap those that need fixed arguments, several calls
// in a set order, or a plain assignment.
void InstallAppHooks() {
  // Each subsystem adds its entry points here as it lands.
  Hooks.optionsOverlay = OptionsOverlay;
  Hooks.loadHighScores = LoadHighScores;
  Hooks.clearPendingScore = [] { PendingScore = 0; };
  Hooks.drawTimerDisplay = DrawTimerDisplay;
  Hooks.loadMenuImages = LoadMenuImages;
  Hooks.freeMenuImages = FreeMenuImages;
  // Unlike the assignments around it, this acts at once: it registers the game records and sets
  // RunGamePanel, which is not a field of Hooks.
  InstallGameTable();
  Hooks.openDisplay = OpenFrameDisplay;
  Hooks.clearFrame = ClearFrame;
  Hooks.presentFrame = PresentFrame;
  Hooks.skipPresent = SkipPresent;
  Hooks.onReactivate = RestoreDisplay;
  Hooks.releaseDisplay = ReleaseDisplay;
  Hooks.loadFontLookup = LoadFontLookup;
  Hooks.loadFonts = [] {
    const char* const names[5] = {"data\\fonts\\font1.tga", "data\\fonts\\font2.tga", "data\\fonts\\font3.tga",
                                  "data\\fonts\\font4.tga", "data\\fonts\\font5.tga"};
    // Slots count from 0 but file names from 1, so slot 0 gets font1.tga and slot 4 gets
    // font5.tga.
    for (int slot = 0; slot < 5; slot++) LoadFont(slot, names[slot]);
  };
  Hooks.setDefaultText = [] {
    SetFont(0, 255, 255, 255);
    SetTextBlend(1);
    SetTextShadow(1, 1, 1);
  };
  Hooks.createCursors = [] {
    ClearCursorShapes();
    LoadAllCursors();
  };
  Hooks.nextCursorSet = NextCursorSet;
  Hooks.selectCursorZero = [] { SelectCursor(0); };
  Hooks.drawCursor = DrawCursor;
  Hooks.soundInit = SoundInit;
  Hooks.ensureThemeFile = EnsureThemeFile;
  Hooks.loadEffects = LoadEffects;
  Hooks.keepStreams = [] {
    KeepThemePlaying(kThemeWorkingCopy, 0);
    KeepAmbiencePlaying(kAmbienceWorkingCopy, 1);
  };
  Hooks.soundUpdate = SoundUpdate;
  Hooks.soundShutdown = [] {
    SoundShutdown();
    FreeEffects();
    FreeStandIns();
  };
  Hooks.seedRandom = SeedRandom;
  // Needs the fonts loaded first, since a card piece without an image is drawn as text. It
  // releases the previous deck itself, so switching decks needs no releaseDeck call.
  Hooks.loadDeck = LoadDeck;
  Hooks.updateScene = UpdateScene;
  Hooks.drawLogo = DrawLogo;
  Hooks.frameDrawn = RunFrameEndHighScoreOffer;
  Hooks.releaseDeck = ReleaseDeck;
  Hooks.freeLocation = FreeLocation;
  Hooks.loadLocation = LoadLocation;
  Hooks.drawBackdrop = DrawBackdrop;
}
