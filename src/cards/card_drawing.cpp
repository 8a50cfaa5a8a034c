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

void DrawCard(Card card, int x, int y, int lift, int shadow) {
  Image* image;
  const Image* alpha;
  const Image* trans;
  if (card & CardFaceDown) {
    image = &CardBackMirror;
    alpha = &CardAlphaMirror;
    trans = &CardTransMirror;
  } else {
    if (card < 0 || card >= kCardCount) return;
    image = &CardFaces[card];
    alpha = &CardAlpha;
    trans = &CardTrans;
  }
  // A deck without a translucency mask draws flat cards through the outline mask.
  if (!trans->pixels) trans = alpha;
  if (!image->pixels || !alpha->pixels) return;

  const int w = CardBack.width, h = CardBack.height;
  const int left = x - w / 2, top = y - h / 2;
  if (shadow == 1) {
    ShadeThroughImageScaled(alpha, left - 1, top + 1, w, h, -6);
  } else if (shadow >= 2) {
    if (lift != 0) ShadeThroughImageScaled(alpha, left - 1, top - 2, w, h + shadow, -6);
    else ShadeThroughImageScaled(alpha, left - 3, top, w, h + shadow, -6);
  }
  if (lift < 0) DrawImageBlendedRuns(image, trans, RunsOf(trans), left, top);
  else if (shadow < 2) DrawImageBlendedRuns(image, alpha, RunsOf(alpha), left + 2 * lift, top - 2 * lift);
}
