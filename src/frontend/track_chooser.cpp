// The music track list shown in the options panel: 16 names of NameList at a time in two columns,
// scrolled a row at a time by the wheel and the arrow keys, the playing track marked.
#include <cstdio>
#include <cstring>

#include "frontend/key_controls.h"
#include "frontend/options.h"
#include "games/menu_images.h"
#include "games/screen_layout.h"
#include "games/sentences.h"
#include "gfx/blitters.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "shell/app.h"
#include "shell/data_files.h"
#include "shell/input.h"
#include "sound/effects.h"
#include "sound/track_list.h"

namespace {

// Room for a label: from its start, 10 pixels into its column, to the right end of its row button.
constexpr int kTrackLabelInset = 10;
constexpr int kTrackLabelRoom = kPanelButtonLeft + kPanelWideRow - kPanelLabelLeft - kTrackLabelInset;
constexpr int kShownNames = 16;  // eight rows of two

// The scroll position (index of the first name shown, always even) and the playing track's index.
int FirstShown = 0;
int Playing = -1;

// One UTF-8 character at p (`left` bytes, at least 1): its code, and its length in *length; -1
// with length 1 for a byte that starts no well-formed character.
int DecodeUtf8(const unsigned char* p, size_t left, int* length) {
  *length = 1;
  const unsigned c = p[0];
  if (c < 0x80) return int(c);
  int extra, code;
  unsigned low = 0x80, high = 0xBF;  // the range of the second byte
  if (c >= 0xC2 && c <= 0xDF) extra = 1, code = int(c & 0x1F);
  else if (c >= 0xE0 && c <= 0xEF) {
    extra = 2, code = int(c & 0x0F);
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    extra = 3, code = int(c & 0x07);
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else
    return -1;
  if (left < size_t(extra) + 1) return -1;
  for (int k = 1; k <= extra; ++k) {
    const unsigned b = p[k];
    if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return -1;
    code = (code << 6) | int(b & 0x3F);
  }
  *length = extra + 1;
  return code;
}

// The text that draws character `code` in the current font: the byte itself for printable ASCII,
// else a "~" code whose four digits are its nibbles, each added to '0'; empty when no glyph of
// the font draws it (control codes never do).
void GlyphText(int code, char out[6]) {
  out[0] = 0;
  if (code < 32 || (code >= 127 && code < 160) || code > 0xFFFF || !FontHasGlyph(code)) return;
  if (code < 127 && code != '~') {
    out[0] = char(code);
    out[1] = 0;
    return;
  }
  std::snprintf(out, 6, "~%c%c%c%c", '0' + ((code >> 12) & 15), '0' + ((code >> 8) & 15), '0' + ((code >> 4) & 15),
                '0' + (code & 15));
}

// What stands in for a character no glyph draws: the font's stand-in glyph, or "?".
void StandInText(char out[6]) {
  std::snprintf(out, 6, "%s", FontHasGlyph(kStandInCode) ? "~0088" : "?");
}

// The label's next piece at name[*k] (advancing *k): the text drawing one character. False at the
// label's end (the first '.', the terminator or kNameLength bytes).
bool NextPiece(const char* name, size_t* k, char piece[6]) {
  const size_t at = *k;
  if (at >= size_t(kNameLength) || !name[at] || name[at] == '.') return false;
  const size_t left = strnlen(name + at, size_t(kNameLength) - at);
  int length;
  const int code = DecodeUtf8(reinterpret_cast<const unsigned char*>(name + at), left, &length);
  *k = at + size_t(length);
  GlyphText(code, piece);
  if (!piece[0]) StandInText(piece);
  return true;
}

// The mark before the playing track's label: the fonts' playing mark, or ">" without one.
void DrawPlayingMark(int row, int x) {
  SetFont(1, 240, 196, 96);
  const char* mark = FontHasGlyph(kPlayingMarkCode) ? "~0089" : ">";
  DrawText(mark, PanelOrigin.x + x + kPanelLabelLeft + kTrackLabelInset - 1 - MeasureText(mark),
           PanelOrigin.y + kPanelRowStep * row + kPanelLabelBaseline);
}

// "17-32 of 40" at the right end of the list's heading while not every name is shown.
void DrawScrollPosition() {
  if (NameList.count <= kShownNames) return;
  const int last = FirstShown + kShownNames < NameList.count ? FirstShown + kShownNames : NameList.count;
  char text[48];
  std::snprintf(text, sizeof text, "%d-%d of %d", FirstShown + 1, last, NameList.count);
  SetFont(1, 230, 200, 140);
  DrawText(text, PanelOrigin.x + kTrackPositionRight - MeasureText(text), PanelOrigin.y + kTrackPositionBaseline);
}

}  // namespace

int TrackLabel(const char* name, char* out, size_t capacity, int room) {
  if (capacity == 0) return 0;
  char piece[6];
  // The whole label's width first: a label that does not fit ends in "..." where it is cut.
  int whole = 0;
  for (size_t k = 0; NextPiece(name, &k, piece);) whole += MeasureText(piece);
  const int dots = MeasureText("...");
  const bool cut = whole > room;
  size_t n = 0;
  int width = 0;
  for (size_t k = 0; NextPiece(name, &k, piece);) {
    const size_t length = std::strlen(piece);
    const int w = MeasureText(piece);
    if (cut && width + w + dots > room) break;
    if (n + length + 3 + kTextCodePadding + 1 > capacity) break;
    std::memcpy(out + n, piece, length);
    n += length;
    width += w;
  }
  if (cut && n + 3 + kTextCodePadding + 1 <= capacity && width + dots <= room) {
    std::memcpy(out + n, "...", 3);
    n += 3;
    width += dots;
  }
  const size_t pad = capacity - n < size_t(kTextCodePadding) + 1 ? capacity - n : size_t(kTextCodePadding) + 1;
  std::memset(out + n, 0, pad);
  return width;
}

void OpenTrackList() {
  LoadTrackListBackground();
  ListMusicTracks();
  Playing = PlayingTrackIndex();
  // The first sixteen names, or the rows that show the playing track when it lies further on.
  FirstShown = 0;
  if (Playing >= kShownNames) FirstShown = Playing / 2 * 2 - (kShownNames - 2);
}

int ChooseMusicTrack() {
  if (TrackListBackground.pixels && !IsWindowMinimised() && TrackListBackground.width == MenuImages[MenuMain].width &&
      TrackListBackground.height == MenuImages[MenuMain].height)
    DrawImage(&TrackListBackground, PanelOrigin.x, PanelOrigin.y);

  // Wheel notches away from the user show earlier rows, towards the user later ones.
  const int rows = (NameList.count + 1) / 2;
  const int lastFirst = rows > kShownNames / 2 ? (rows - kShownNames / 2) * 2 : 0;
  FirstShown -= 2 * WheelTurned();
  if (FirstShown > lastFirst) FirstShown = lastFirst;
  if (FirstShown < 0) FirstShown = 0;

  const int left = NameList.count - FirstShown;
  const int shown = left < kShownNames ? (left > 0 ? left : 0) : kShownNames;
  int chosen = 0, focusedRow = -1;
  for (int k = 0; k < shown; ++k) {
    const int index = FirstShown + k;
    const int row = k / 2, x = (k % 2) * kPanelWideRow;
    SetTextShadow(0, 0, 0);
    SetTextBlend(1);
    if (index == Playing) DrawPlayingMark(row, x);
    SetFont(1, 250, 250, 250);
    const char* name = NameList.names[index];
    // Said as its label without the inline codes: the name up to its first '.'.
    const Sentence said = ControlSentence(TrackSentence(name, kNameLength).text,
                                          index == Playing ? ControlState::Playing : ControlState::Plain);
    const int boxLeft = PanelOrigin.x + x + kPanelButtonLeft, boxTop = PanelOrigin.y + kPanelRowStep * row + kPanelRowTop;
    if (index == Playing) KeyControlIsFirst();
    const int key = KeyControl(boxLeft, boxTop, boxLeft + kPanelWideRow, boxTop + kPanelRowHeight, said.text);
    if (key & KeyFocused) focusedRow = row;
    if (key & KeyActed) PlayEffect(1, EffectsLevel, EffectsLevel);
    const int hover = RowButtonHover(row, x, kPanelWideRow) || (key & KeyFocused);
    const int clicked = RowButtonClicked(row, x, kPanelWideRow) || (key & KeyActed);
    if (hover) SetFont(4, 240, 200, 180);
    if (clicked) SetFont(4, 250, 250, 250);
    char label[5 * kNameLength + 3 + kTextCodePadding + 1];
    TrackLabel(name, label, sizeof label, kTrackLabelRoom);
    RowLabel(label, row, x + kTrackLabelInset);
    if (clicked && !chosen) {
      char bounded[kNameLength];
      const size_t length = strnlen(name, kNameLength - 1);
      std::memcpy(bounded, name, length);
      bounded[length] = 0;
      if (PlayMusicTrack(bounded)) Playing = index;
      chosen = 1;
    }
  }
  // An arrow that would take the focus past the first or the last row shown scrolls the list
  // by a row instead; the focus keeps its place and says the name that comes to it.
  const int dy = CurrentScreenArrowDy();
  if (focusedRow == 0 && dy < 0 && FirstShown > 0) FirstShown -= 2;
  if (focusedRow == (shown - 1) / 2 && dy > 0 && FirstShown < lastFirst) FirstShown += 2;
  SetTextShadow(0, 0, 0);
  SetTextBlend(1);
  DrawScrollPosition();
  return chosen;
}
