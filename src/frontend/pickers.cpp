// The deck and location pickers: scans of the numbered folders, scaled previews, dimming and choice.
#include "frontend/pickers.h"

#include <cstdio>

#include "cards/cards.h"
#include "frontend/key_controls.h"
#include "frontend/options.h"
#include "games/menu_images.h"
#include "games/screen_layout.h"
#include "games/sentences.h"
#include "gfx/blitters.h"
#include "gfx/screen.h"
#include "scene/location.h"
#include "shell/app.h"
#include "shell/blocks.h"
#include "shell/input.h"
#include "sound/effects.h"

// Runs the two modal pickers: a scan loads the pictures that exist into PickerEntries, RunPicker
// redraws the grid until a choice or a cancel, and the deck or location is loaded only if its
// number changed. The grid lies over MenuSnapshot, so both pickers need the overlay to be holding
// its pixels. Entries are packed without gaps; the folder number travels in `number`, not in the
// index.
PickerEntry PickerEntries[20];
int PickerCount = 0;

namespace {

void FreeEntry(PickerEntry& e) {
  FreeBlock(&e.preview.pixels);
  FreeBlock(&e.mask.pixels);
  // Clears the sizes and the number too, so a slot that failed half-way can be filled again.
  e = PickerEntry{};
}

// Loads `name` into image; 1 when it gave pixels (an unsupported depth gives none).
int LoadInto(const char* name, Image& image) {
  image = Image{};
  return LoadImageFile(name, &image) != nullptr && image.pixels != nullptr;
}

struct PickerLayout {
  Image* background;
  PickerGrid grid;
  int masked;
  const char* title;  // said when the picker opens
  const char* item;   // an entry is said as item and number: "Deck 3"
};

// Draws the entry scaled at its grid place; 1 when the left button went down on it, or Enter
// acts on it. The entry under the key focus is lit as the one under the pointer.
int DrawEntry(PickerEntry& e, int index, const PickerLayout& layout, int current) {
  const PickerGrid& g = layout.grid;
  const int w = e.preview.width * g.percent / 100;
  const int h = e.preview.height * g.percent / 100;
  const int x = PanelOrigin.x + (index % g.columns) * g.dx - w / 2 + g.left;
  const int y = PanelOrigin.y + (index / g.columns) * g.dy - h / 2 + g.top;
  const Sentence entry = PickerEntrySentence(layout.item, e.number);
  const int key = KeyControl(x, y, x + w - 1, y + h - 1,
                             ControlSentence(entry.text, e.number == current ? ControlState::InUse : ControlState::Plain).text);
  if (layout.masked)
    DrawImageBlendedScaled(&e.preview, &e.mask, x, y, w, h);
  else
    DrawImageScaled(&e.preview, x, y, w, h);
  const int over = IsMouseOver(x, y, x + w, y + h);
  if (!over && !(key & KeyFocused)) ShadeThroughImageScaled(layout.masked ? &e.mask : &e.preview, x, y, w, h, -6);
  return (over && IsMouseClicked(0, 0, Screen.width, Screen.height, 1)) || (key & KeyActed);
}

// The picker loop over the filled entries; returns the chosen number (or `current`).
int RunPicker(const PickerLayout& layout, int current) {
  int choice = current;
  int chosen = 0;
  KeyScreen keys;
  OpenKeyScreen(keys, layout.title);
  PumpMessages();
  for (;;) {
    SelectModalCursor();
    PlaceCentred(*layout.background);
    DrawImage(&MenuSnapshot, 0, 0);
    DrawImage(layout.background, PanelOrigin.x, PanelOrigin.y);
    BeginKeyScreen(keys);
    for (int i = 0; i < PickerCount; ++i) {
      if (PickerEntries[i].number == current) KeyControlIsFirst();
      if (!DrawEntry(PickerEntries[i], i, layout, current)) continue;
      PlayEffect(8, EffectsLevel, EffectsLevel);
      choice = PickerEntries[i].number;
      chosen = 1;
    }
    EndKeyScreen(keys);
    RunModalFrameTail();
    if (chosen || IsMouseClicked(0, 0, Screen.width, Screen.height, 2) || WasKeyPressed(VK_ESCAPE)) break;
  }
  return choice;
}

void FreePickerEntries() {
  for (PickerEntry& e : PickerEntries) FreeEntry(e);
  PickerCount = 0;
}

}  // namespace

void ScanDecks() {
  FreePickerEntries();
  char back[64], mask[64];
  for (int n = 1; n <= 20 && PickerCount < 20; ++n) {
    std::snprintf(back, sizeof back, "data\\decks\\deck%02d\\cardback.tga", n);
    if (ImageFileSize(back) == 0) continue;
    std::snprintf(mask, sizeof mask, "data\\decks\\deck%02d\\cardalfa.tga", n);
    // The slot counts only once both pictures are in; a failed deck leaves PickerCount alone and
    // the next one takes its place. With only decks 1, 2 and 5 present, deck 5 sits at index 2.
    PickerEntry& e = PickerEntries[PickerCount];
    if (!LoadInto(back, e.preview) || !LoadInto(mask, e.mask)) {
      FreeEntry(e);
      continue;
    }
    e.number = n;
    ++PickerCount;
  }
}

void ScanLocations() {
  FreePickerEntries();
  char name[64];
  for (int n = 1; n <= 10 && PickerCount < 20; ++n) {
    std::snprintf(name, sizeof name, "data\\bkdrops\\back%02d\\bkdrop.tga", LocationFolder(n));
    if (ImageFileSize(name) == 0) continue;
    PickerEntry& e = PickerEntries[PickerCount];
    if (!LoadInto(name, e.preview)) {
      FreeEntry(e);
      continue;
    }
    e.number = n;
    ++PickerCount;
  }
}

void DeckPicker() {
  const int current = CurrentDeck;
  PlayEffect(4, EffectsLevel, EffectsLevel);
  ScanDecks();
  const int choice = RunPicker({&MenuImages[MenuDecks], kDeckPickerGrid, 1, "Card Decks", "Deck"}, current);
  if (choice != CurrentDeck) LoadDeck(choice);
  PlayEffect(4, EffectsLevel, EffectsLevel);
  FreePickerEntries();
}

void LocationPicker() {
  const int current = CurrentLocation;
  PlayEffect(4, EffectsLevel, EffectsLevel);
  ScanLocations();
  const int choice = RunPicker({&MenuImages[MenuLocs], kLocationPickerGrid, 0, "Locations", "Location"}, current);
  if (choice != CurrentLocation) LoadLocation(choice);
  PlayEffect(4, EffectsLevel, EffectsLevel);
  FreePickerEntries();
}
