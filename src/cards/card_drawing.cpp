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

// True when a draw through `look`'s outline mask copies its opaque runs in full: runs found
// for the mask and a picture that fills it.
bool CopiesRuns(const CardLook& look) {
  return MaskRunsFit(RunsOf(look.alpha), look.alpha) && look.image->width >= look.alpha->width &&
         look.image->height >= look.alpha->height;
}

}  // namespace

bool CardCoverOf(const CardPlace& place, MaskCover* out) {
  CardLook look;
  if (place.lift < 0 || !LookOf(place.card, &look) || !CopiesRuns(look)) return false;
  const int w = CardBack.width, h = CardBack.height;
  *out = {&RunsOf(look.alpha), place.x - w / 2 + 2 * place.lift, place.y - h / 2 - 2 * place.lift};
  return true;
}

void DrawCardCovered(Card card, int x, int y, int lift, int shadow, const CardPlace* covers, int count) {
  CardLook look;
  if (!LookOf(card, &look)) return;
  const int w = CardBack.width, h = CardBack.height;
  const int left = x - w / 2, top = y - h / 2;
  // The shadow leaves out what the card drawn here and the covers overwrite.
  constexpr int kMaxCovers = 4;
  MaskCover holes[kMaxCovers];
  int holeCount = 0;
  if (shadow >= 1 && shadow < 2 && lift >= 0 && CardCoverOf(CardPlace{card, x, y, lift}, &holes[0])) holeCount = 1;
  MaskCover first{nullptr, 0, 0};
  for (int k = 0; k < count && holeCount < kMaxCovers; k++) {
    MaskCover c;
    if (!CardCoverOf(covers[k], &c)) continue;
    if (k == 0) first = c;
    holes[holeCount++] = c;
  }
  if (shadow == 1) {
    ShadeThroughImageScaled(look.alpha, left - 1, top + 1, w, h, -6, holes, holeCount);
  } else if (shadow >= 2) {
    if (lift != 0) ShadeThroughImageScaled(look.alpha, left - 1, top - 2, w, h + shadow, -6, holes, holeCount);
    else ShadeThroughImageScaled(look.alpha, left - 3, top, w, h + shadow, -6, holes, holeCount);
  }
  // The card itself: the pixels under the first cover left out, its runs placed from the
  // card's drawn top-left.
  const MaskRuns* hole = first.runs;
  if (lift < 0)
    DrawImageBlendedRuns(look.image, look.trans, RunsOf(look.trans), left, top, hole, first.x - left, first.y - top);
  else if (shadow < 2)
    DrawImageBlendedRuns(look.image, look.alpha, RunsOf(look.alpha), left + 2 * lift, top - 2 * lift, hole,
                         first.x - left - 2 * lift, first.y - top + 2 * lift);
}

void DrawCard(Card card, int x, int y, int lift, int shadow) { DrawCardCovered(card, x, y, lift, shadow, nullptr, 0); }

void DrawCardUnder(Card card, int x, int y, int lift, int shadow, Card cover, int coverX, int coverY,
                   int coverLift) {
  const CardPlace place{cover, coverX, coverY, coverLift};
  DrawCardCovered(card, x, y, lift, shadow, &place, 1);
}
