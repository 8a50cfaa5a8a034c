// The system's side of the contract on the web backend: in a page, the browser's events dispatched as a person's input makes them, the tab hidden, the canvas read back and drawn over, the alert answered by the test's driver; under node, no page.
#include "contract/probe.h"

#include <emscripten.h>

#include <cstdlib>


#include "platform/platform.h"

namespace {

bool gPage = false;

// Dispatches a key event as the browser does for a key of this code (the page reads e.code).
EM_JS(void, WebProbeKey, (int vk, int down), {
  var code = "";
  if (vk >= 65 && vk <= 90) code = 'Key' + String.fromCharCode(vk);
  else if (vk >= 48 && vk <= 57) code = 'Digit' + String.fromCharCode(vk);
  else if (vk >= 112 && vk <= 123) code = 'F' + (vk - 111);
  else code = {13: 'Enter', 27: 'Escape', 37: 'ArrowLeft', 38: 'ArrowUp', 39: 'ArrowRight', 40: 'ArrowDown', 32: 'Space'}[vk] || "";
  window.dispatchEvent(new KeyboardEvent(down ? 'keydown' : 'keyup', {code: code, bubbles: true}));
});

// The page position of frame pixel (x, y): the middle of the canvas's CSS pixels that show it.
EM_JS(void, WebProbeMouse, (const char* type, int x, int y, int button, int buttons), {
  var c = TavroWeb.canvas, r = c.getBoundingClientRect();
  var e = new MouseEvent(UTF8ToString(type), {clientX: r.left + (x + 0.5) * r.width / 800, clientY: r.top + (y + 0.5) * r.height / 600,
                                             button: button, buttons: buttons, bubbles: true});
  (UTF8ToString(type) === 'mousedown' ? c : window).dispatchEvent(e);
});

// The shown canvas, one device pixel per frame pixel, into `out` as 0xRRGGBB.
EM_JS(int, WebProbeRead, (uint32_t* out, int width, int height), {
  var W = TavroWeb, c = W.canvas;
  if (!c || !W.ctx || c.width < width * W.scale) return 0;
  var s = W.scale, d = W.ctx.getImageData(0, 0, width * s, height * s).data, row = width * s * 4;
  for (var y = 0; y < height; ++y)
    for (var x = 0; x < width; ++x) {
      var i = y * s * row + x * s * 4;
      HEAPU32[(out >> 2) + y * width + x] = (d[i] << 16) | (d[i + 1] << 8) | d[i + 2];
    }
  return 1;
});

EM_JS(void, WebProbeDamage, (), {
  var W = TavroWeb;
  W.ctx.fillStyle = '#00ff00';
  W.ctx.fillRect(0, 0, W.canvas.width, W.canvas.height);
});

// Another tab in front (the page hidden), or this one again.
EM_JS(void, WebProbeHide, (int hidden), {
  if (hidden) Object.defineProperty(document, 'hidden', {configurable: true, get: function() { return true; }});
  else delete document.hidden;
  document.dispatchEvent(new Event('visibilitychange'));
});

EM_JS(void, WebProbeFocus, (int ours), { window.dispatchEvent(new Event(ours ? 'focus' : 'blur')); });

EM_JS(int, WebProbePointerShown, (), { return TavroWeb.canvas.style.cursor === 'none' ? 0 : 1; });

// The test's driver answers the page's alert after Module.contractBoxMs and then leaves what it
// showed in Module.contractLastBox.
EM_JS(void, WebProbeBoxAfter, (int ms), {
  Module['contractBoxMs'] = ms;
  Module['contractLastBox'] = null;
});
EM_JS(int, WebProbeLastBox, (char* out, int capacity), {
  var m = Module['contractLastBox'];
  if (m === null || m === undefined) return 0;
  stringToUTF8(m, out, capacity);
  return 1;
});
EM_JS(int, WebProbeSound, (), { return Module['contractSound'] ? 1 : 0; });

}  // namespace

bool ProbeStart(int argc, char** argv) {
  gPage = EM_ASM_INT({ return typeof document !== 'undefined' && !!document.getElementById('tavro-canvas'); }) != 0;
  if (!gPage) {
    PlatformSetCommandLine(argc, argv);  // under node: no page to start in
    return false;
  }
  PlatformInit(argc, argv);
  if (!PlatformCreateWindow("Tavro:", WindowKind::Bordered, kProbeWidth, kProbeHeight)) return false;
  PlatformFocusWindow();
  return true;
}

[[noreturn]] void ProbeEnd(int code) {
  if (!gPage) std::exit(code);
  PlatformExit(code);
}

const char* ProbeName() { return gPage ? "web/page" : "web/node"; }
bool ProbeSoundExpected() { return gPage && WebProbeSound(); }

void ProbeSync() { emscripten_sleep(20); }

bool ProbeReadWindow(std::vector<uint32_t>* rgb) {
  if (!gPage) return false;
  rgb->assign(static_cast<size_t>(kProbeWidth) * kProbeHeight, 0);
  return WebProbeRead(rgb->data(), kProbeWidth, kProbeHeight) != 0;
}

bool ProbeDamageWindow() {
  WebProbeDamage();
  return true;
}
bool ProbeExpose() { return false; }  // a canvas keeps what it shows

bool ProbeFocus(bool ours) {
  WebProbeFocus(ours ? 1 : 0);
  return true;
}

bool ProbeMinimise(bool minimise) {
  WebProbeHide(minimise ? 1 : 0);
  return true;
}

bool ProbeClose() { return false; }

void ProbeKey(int vk, bool down) { WebProbeKey(vk, down ? 1 : 0); }

namespace {
int gButtons = 0, gX = 0, gY = 0;
}

void ProbePointer(int x, int y) {
  gX = x;
  gY = y;
  WebProbeMouse("mousemove", x, y, 0, gButtons);
}

// Where the pointer is: a press on the canvas, a release anywhere in the page.
void ProbeButton(int button, bool down) {
  gButtons = down ? gButtons | button : gButtons & ~button;
  WebProbeMouse(down ? "mousedown" : "mouseup", gX, gY, button == 1 ? 0 : 2, gButtons);
}

bool ProbePointerShown(bool* shown) {
  *shown = WebProbePointerShown() != 0;
  return true;
}

bool ProbeSpoken(std::vector<std::string>*) { return false; }  // the reader's voice is not read back

bool ProbeDismissNextBox(uint32_t afterMs) {
  if (!gPage) return false;
  WebProbeBoxAfter(static_cast<int>(afterMs));
  return true;
}

// The alert shows the caption, an empty line and the text.
ProbeBox ProbeLastBox() {
  for (int i = 0; i < 250; ++i) {  // the driver's report comes once the page runs again
    char m[2048];
    if (WebProbeLastBox(m, sizeof m)) {
      const std::string shown = m;
      const size_t cut = shown.find("\n\n");
      if (cut == std::string::npos) return ProbeBox{"", shown, true};
      return ProbeBox{shown.substr(0, cut), shown.substr(cut + 2), true};
    }
    emscripten_sleep(20);
  }
  return ProbeBox{};
}
