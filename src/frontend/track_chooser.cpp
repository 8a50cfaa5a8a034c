// The music track list shown in the options panel: up to 16 names of NameList in two columns.
#include <cstring>

#include "frontend/options.h"
#include "gfx/text.h"
#include "shell/data_files.h"
#include "sound/effects.h"

int ChooseMusicTrack() {
  const int shown = NameList.count < 16 ? (NameList.count > 0 ? NameList.count : 0) : 16;
  int chosen = 0;
  for (int k = 0; k < shown; ++k) {
    const int row = k / 2, x = (k % 2) * 228;
    SetTextShadow(0, 0, 0);
    SetTextBlend(1);
    SetFont(1, 250, 250, 250);
    const int hover = RowButtonHover(row, x, 228);
    const int clicked = RowButtonClicked(row, x, 228);
    if (hover) SetFont(4, 240, 200, 180);
    if (clicked) SetFont(4, 250, 250, 250);
    const char* name = NameList.names[k];
    char label[kNameLength + kTextCodePadding] = {};
    const size_t length = strnlen(name, kNameLength - 1);
    const char* dot = static_cast<const char*>(std::memchr(name, '.', length));
    const size_t cut = dot != nullptr ? static_cast<size_t>(dot - name) : length;
    std::memcpy(label, name, cut);
    label[cut] = 0;
    RowLabel(label, row, x + 10);
    if (clicked && !chosen) {
      char bounded[kNameLength];
      std::memcpy(bounded, name, length);
      bounded[length] = 0;
      PlayMusicTrack(bounded);
      chosen = 1;
    }
  }
  return chosen;
}
