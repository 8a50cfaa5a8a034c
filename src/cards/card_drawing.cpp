// Card drawing: one card face up or face down, lifted or flat, with its shadow.
#include "cards/cards.h"
#include "gfx/blitters.h"
#include "gfx/mask_runs.h"

namespace {

// Runs of the outline and translucency masks and of their mirrors.
MaskRuns AlphaRuns, TransRuns, AlphaMirrorRuns, TransMirrorRuns;

const MaskRuns& RunsOf(const Image* mask) {
  if (mask == &CardAlpha) return AlphaRuns;
  if (mask == &CardTrans) return TransRuns;
  if (mask == &CardAlphaMirror) return AlphaMirrorRuns;
  return TransMirrorRuns;
}

}  // namespace

void FindCardMaskRuns() {
  BuildMaskRuns(CardAlpha, &AlphaRuns);
  BuildMaskRuns(CardTrans, &TransRuns);
  BuildMaskRuns(CardAlphaMirror, &AlphaMirrorRuns);
  BuildMaskRuns(CardTransMirror, &TransMirrorRuns);
}

namespace {

// The picture and masks of a card as drawn: the face or the mirrored back.
struct CardLook {
  Image* image;
  const Image* alpha;
  const Image* trans;
};

bool LookOf(Card card, CardLook* look) {
  if (card & CardFaceDown) {
    *look = {&CardBackMirror, &CardAlphaMirror, &CardTransMirror};
  } else {
    if (card < 0 || card >= kCardCount) return false;
    *look = {&CardFaces[card], &CardAlpha, &CardTrans};
  }
  // A deck without a translucency mask draws flat cards through the outline mask.
  if (!look->trans->pixels) look->trans = look->alpha;
  return look->image->pixels && look->alpha->pixels;
}

// The card's picture: the shadow, then the card through its mask; `cover` as for
// DrawImageBlendedRuns.
void Draw(Card card, int x, int y, int lift, int shadow, const MaskRuns* cover, int coverDx, int coverDy) {
  CardLook look;
  if (!LookOf(card, &look)) return;
  const int w = CardBack.width, h = CardBack.height;
  const int left = x - w / 2, top = y - h / 2;
  if (shadow == 1) {
    ShadeThroughImageScaled(look.alpha, left - 1, top + 1, w, h, -6);
  } else if (shadow >= 2) {
    if (lift != 0) ShadeThroughImageScaled(look.alpha, left - 1, top - 2, w, h + shadow, -6);
    else ShadeThroughImageScaled(look.alpha, left - 3, top, w, h + shadow, -6);
  }
  if (lift < 0) DrawImageBlendedRuns(look.image, look.trans, RunsOf(look.trans), left, top, cover, coverDx, coverDy);
  else if (shadow < 2)
    DrawImageBlendedRuns(look.image, look.alpha, RunsOf(look.alpha), left + 2 * lift, top - 2 * lift, cover,
                         coverDx - 2 * lift, coverDy + 2 * lift);
}

}  // namespace

void DrawCard(Card card, int x, int y, int lift, int shadow) { Draw(card, x, y, lift, shadow, nullptr, 0, 0); }

void DrawCardUnder(Card card, int x, int y, int lift, int shadow, Card cover, int coverX, int coverY,
                   int coverLift) {
  CardLook look;
  // Only a cover whose runs belong to its mask and whose picture fills the mask leaves pixels out.
  if (coverLift < 0 || !LookOf(cover, &look) || !MaskRunsFit(RunsOf(look.alpha), look.alpha) ||
      look.image->width < look.alpha->width || look.image->height < look.alpha->height) {
    Draw(card, x, y, lift, shadow, nullptr, 0, 0);
    return;
  }
  // Where the covering card's picture lands, from this card's centre position.
  const int dx = coverX + 2 * coverLift - x, dy = coverY - 2 * coverLift - y;
  Draw(card, x, y, lift, shadow, &RunsOf(look.alpha), dx, dy);
}
