// Card drawing: one card face up or face down, lifted or flat, with its shadow.
#include "cards/cards.h"
#include "gfx/blitters.h"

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
  if (lift < 0) DrawImageBlended(image, trans, left, top);
  else if (shadow < 2) DrawImageBlended(image, alpha, left + 2 * lift, top - 2 * lift);
}
