// Panel colours: which value is drawn as selected, the hover colour and the risk amount shown over the pointer.
#include <gtest/gtest.h>

#include <string>

#include "frontend/options.h"
#include "games/solitaire.h"
#include "games/tavro.h"
#include "gfx/text.h"
#include "platform/headless/headless.h"
#include "shell/app.h"
#include "sound/effects.h"
#include "support/modal_screen.h"

namespace {

enum class Ink { None, Choice, Selected, Hover };

// The kind of text colour in the frame's box (x0..x0+w, y0..y0+h): the reddest pixel there (the
// panel is grey), told apart by the tints (170, 120, 0), (250, 250, 250) and (240, 200, 180).
Ink InkIn(int x0, int y0, int w, int h) {
  const HeadlessFrame& f = HeadlessLastFrame();
  int best = -1, br = 0, bg = 0, bb = 0;
  for (int y = y0; y <= y0 + h; ++y)
    for (int x = x0; x <= x0 + w; ++x) {
      const uint16_t v = f.pixels[static_cast<size_t>(y) * f.width + x];
      const int r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
      if (r > best) best = r, br = r, bg = g, bb = b;
    }
  if (br <= 14) return Ink::None;
  if (bb <= 3) return Ink::Choice;
  if (bg >= 28 && bb >= 28) return Ink::Selected;
  return Ink::Hover;
}

class PanelColours : public ModalScreenTest {
 protected:
  // Runs the Tavro panel for frames `events` leave it open, then closes it with Escape at `closeAt`.
  void Show(const std::string& events, int closeAt) {
    OptionsOpen = 1;
    PanelCallback = TavroPanel;
    Script(events + "\n" + Key(closeAt, 27));
    OptionsOverlay();
  }
  static int LabelWidth(const char* label) {
    SetFont(1, 250, 250, 250);
    return MeasureText(label);
  }
  // The ink of value i of a row whose values start at label width + first, 20 apart.
  Ink ValueInk(int row, const char* label, int first, int i, int firstTextOffset = 0) {
    const int x = PanelOrigin.x + 24 + LabelWidth(label) + (i == 0 && firstTextOffset ? firstTextOffset : first + 20 * i);
    const int baseline = PanelOrigin.y + 35 * row + 118;
    return InkIn(x, baseline - 8, 8, 7);
  }
};

TEST_F(PanelColours, SelectedValuesFollowTheSettings) {
  Tavro.RiskLevel = 500;
  MusicLevel = 16384;
  EnvironmentLevel = 10638;
  Show("@frame 1 move 5 5", 2);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ValueInk(1, "Point Risk Level:", 70, i), i == 7 ? Ink::Selected : Ink::Choice);
    EXPECT_EQ(ValueInk(2, "Music Volume", 100, i, 84), i == 9 ? Ink::Selected : Ink::Choice);
    EXPECT_EQ(ValueInk(3, "Environment Volume", 43, i, 27), i == 0 ? Ink::Selected : Ink::Choice);
  }
}

TEST_F(PanelColours, HoveringARiskValueShowsItsAmountAboveThePointer) {
  Tavro.RiskLevel = 10;
  const int px = RowX(LabelWidth("Point Risk Level:") + 70 + 180) + 4, py = RowY(1) + 10;
  Show("@frame 1 move " + std::to_string(px) + " " + std::to_string(py), 3);
  EXPECT_EQ(ValueInk(1, "Point Risk Level:", 70, 9), Ink::Hover);
  EXPECT_EQ(ValueInk(1, "Point Risk Level:", 70, 0), Ink::Selected);
  SetFont(1, 240, 200, 180);
  const int half = MeasureText("1000") / 2;
  EXPECT_EQ(InkIn(px - half, py - 16 - 8, 2 * half, 7), Ink::Hover);
  // Away from the values the space above the pointer stays plain.
  Show("@frame 1 move " + std::to_string(px) + " " + std::to_string(RowY(0) + 10), 3);
  EXPECT_EQ(InkIn(px - half, RowY(0) + 10 - 16 - 8, 2 * half, 7), Ink::None);
}

TEST_F(PanelColours, AClickedVolumeShowsAsSelectedFromTheNextFrame) {
  MusicLevel = 14256;
  const int px = RowX(LabelWidth("Music Volume") + 100 + 40) + 3, py = RowY(2) + 10;
  Show(Click(1, px, py), 6);  // the pointer stays on the value
  EXPECT_EQ(MusicLevel, 10638 + 2 * 638);
  EXPECT_EQ(ValueInk(2, "Music Volume", 100, 2, 84), Ink::Selected);
  EXPECT_EQ(ValueInk(2, "Music Volume", 100, 5, 84), Ink::Choice);
}

// In the frame of the click, a choice that closes the panel (a risk level) still shows the value
// the frame began with; one that stays open (the draw count) shows the new state in the values
// drawn after the one clicked.
TEST_F(PanelColours, TheFrameOfAChoiceClick) {
  struct Case {
    const char* what;
    int (*panel)();
    const char* label;
    int first, step, clicked, before, beforeInk;
    const int* setting;
    int settingAfter;
  };
  const Case cases[] = {
      {"risk level 3 over risk level 8", TavroPanel, "Point Risk Level:", 70, 20, 2, 7, int(Ink::Selected),
       &Tavro.RiskLevel, 50},
      {"draw one over draw three", SolitairePanel, "Number Of Cards To Draw", 120, 25, 0, 2, int(Ink::Choice),
       &Solitaire.DrawCount, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tavro.RiskLevel = RiskLevels[7];
    Solitaire.DrawCount = 3;
    const int x = RowX(LabelWidth(c.label) + c.first + c.step * c.clicked) + 3, y = RowY(1) + 10;
    OptionsOpen = 1;
    PanelCallback = c.panel;
    // Escape with the click: the last frame shown is the frame of the click.
    Script(Click(1, x, y) + Key(2, 27));
    OptionsOverlay();
    auto ink = [&](int i) {
      return InkIn(PanelOrigin.x + 24 + LabelWidth(c.label) + c.first + c.step * i, PanelOrigin.y + 35 + 118 - 8, 8, 7);
    };
    EXPECT_EQ(ink(c.clicked), Ink::Hover);
    EXPECT_EQ(ink(c.before), Ink(c.beforeInk));
    EXPECT_EQ(*c.setting, c.settingAfter);
  }
}

}  // namespace
