// The music track list shown in the options panel: up to 16 names of NameList in two columns.
#include <cstring>

#include "frontend/key_controls.h"
#include "frontend/options.h"
#include "games/screen_layout.h"
#include "gfx/text.h"
#include "shell/data_files.h"
#include "sound/effects.h"

namespace {

// Room for a label: from its start, 10 pixels into its column, to the right end of its row button.
constexpr int kTrackLabelInset = 10;
constexpr int kTrackLabelRoom = kPanelButtonLeft + kPanelWideRow - kPanelLabelLeft - kTrackLabelInset;

}  // namespace

int TrackLabel(const char* name, char* out, size_t capacity, int room) {
  if (capacity == 0) return 0;
  size_t n = 0;
  int width = 0;
  for (size_t k = 0; k < size_t(kNameLength) && name[k] && name[k] != '.'; ++k) {
    const unsigned char c = static_cast<unsigned char>(name[k]);
    // A byte that would be an inline code draws as a blank; '~' draws its own glyph through the
    // "~" code, whose four digits are the nibbles of 0x007E, each added to '0'.
    char piece[6] = {char(c), 0};
    if (c < 32 || c >= 127) piece[0] = ' ';
    else if (c == '~') std::memcpy(piece, "~007>", 6);
    const size_t length = std::strlen(piece);
    const int w = MeasureText(piece);
    if (width + w > room || n + length + kTextCodePadding + 1 > capacity) break;
    std::memcpy(out + n, piece, length);
    n += length;
    width += w;
  }
  std::memset(out + n, 0, capacity - n < size_t(kTextCodePadding) + 1 ? capacity - n : size_t(kTextCodePadding) + 1);
  return width;
}

int ChooseMusicTrack() {
  const int shown = NameList.count < 16 ? (NameList.count > 0 ? NameList.count : 0) : 16;
  int chosen = 0;
  for (int k = 0; k < shown; ++k) {
    const int row = k / 2, x = (k % 2) * kPanelWideRow;
    SetTextShadow(0, 0, 0);
    SetTextBlend(1);
    SetFont(1, 250, 250, 250);
    const char* name = NameList.names[k];
    // Said as its label without the inline codes: the name up to its first '.'.
    char said[kNameLength];
    size_t n = 0;
    while (n + 1 < sizeof said && name[n] && name[n] != '.') {
      said[n] = name[n];
      ++n;
    }
    said[n] = '\0';
    const int left = PanelOrigin.x + x + kPanelButtonLeft, top = PanelOrigin.y + kPanelRowStep * row + kPanelRowTop;
    const int key = KeyControl(left, top, left + kPanelWideRow, top + kPanelRowHeight, said);
    if (key & KeyActed) PlayEffect(1, EffectsLevel, EffectsLevel);
    const int hover = RowButtonHover(row, x, kPanelWideRow) || (key & KeyFocused);
    const int clicked = RowButtonClicked(row, x, kPanelWideRow) || (key & KeyActed);
    if (hover) SetFont(4, 240, 200, 180);
    if (clicked) SetFont(4, 250, 250, 250);
    char label[5 * kNameLength + kTextCodePadding + 1];
    TrackLabel(name, label, sizeof label, kTrackLabelRoom);
    RowLabel(label, row, x + kTrackLabelInset);
    if (clicked && !chosen) {
      char bounded[kNameLength];
      const size_t length = strnlen(name, kNameLength - 1);
      std::memcpy(bounded, name, length);
      bounded[length] = 0;
      PlayMusicTrack(bounded);
      chosen = 1;
    }
  }
  return chosen;
}
