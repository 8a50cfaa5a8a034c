// Win32 speech: UI Automation notifications on the window while a screen reader runs, else SAPI when the player asked.
#include <ole2.h>
#include <sapi.h>
// The provider interface and the property ids; uiautomation.h itself, whose API header does not
// compile as C++ in this SDK, is left out (its calls are found at run time below).
#include <uiautomationclient.h>
#include <uiautomationcore.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win32/win32_backend.h"

namespace {

// Not in every SDK's headers (Windows 10 1709 brought them): the documented values.
enum NotificationKindValue { kNotificationOther = 4 };
enum NotificationProcessingValue { kProcessingMostRecent = 3 };
constexpr long kPaneControlTypeId = 50033;
constexpr long kUiaRootObjectId = -25;
using RaiseNotification = HRESULT(WINAPI*)(IRawElementProviderSimple*, int kind, int processing, BSTR text,
                                           BSTR activity);
using ReturnProvider = LRESULT(WINAPI*)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*);
using HostProvider = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
using ClientsListening = BOOL(WINAPI*)();

// SAPI's voice, by its documented identifiers.
constexpr GUID kClsidSpVoice = {0x96749377, 0x3391, 0x11d2, {0x9e, 0xe3, 0x00, 0xc0, 0x4f, 0x79, 0x73, 0x96}};
constexpr GUID kIidSpVoice = {0x6c44df74, 0x72b9, 0x4992, {0xa1, 0xec, 0xef, 0x99, 0x6e, 0x04, 0x22, 0xd4}};

struct Uia {
  bool tried = false;
  RaiseNotification raise = nullptr;
  ReturnProvider returnProvider = nullptr;
  HostProvider host = nullptr;
  ClientsListening listening = nullptr;
};
Uia gUia;

// Loads what UI Automation offers; a system without uiautomationcore.dll or without
// notifications (before Windows 10 1709, Wine) has none of it, and the game goes on.
void LoadUia() {
  if (gUia.tried) return;
  gUia.tried = true;
  HMODULE core = LoadLibraryW(L"uiautomationcore.dll");
  if (!core) return;
  auto find = [&](const char* name) { return reinterpret_cast<void*>(GetProcAddress(core, name)); };
  gUia.raise = reinterpret_cast<RaiseNotification>(find("UiaRaiseNotificationEvent"));
  gUia.returnProvider = reinterpret_cast<ReturnProvider>(find("UiaReturnRawElementProvider"));
  gUia.host = reinterpret_cast<HostProvider>(find("UiaHostProviderFromHwnd"));
  gUia.listening = reinterpret_cast<ClientsListening>(find("UiaClientsAreListening"));
}

// The window as UI Automation sees it: a pane named "Tavro" over the system's own provider of
// the window, the element the notifications are raised on. One object for the run, never freed.
class WindowProvider final : public IRawElementProviderSimple {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IRawElementProviderSimple)) {
      *out = static_cast<IRawElementProviderSimple*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* out) override {
    if (!out) return E_POINTER;
    *out = static_cast<ProviderOptions>(ProviderOptions_ServerSideProvider | ProviderOptions_UseComThreading);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID, IUnknown** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID id, VARIANT* out) override {
    if (!out) return E_POINTER;
    VariantInit(out);
    if (id == UIA_NamePropertyId) {
      out->vt = VT_BSTR;
      out->bstrVal = SysAllocString(L"Tavro");
    } else if (id == UIA_ControlTypePropertyId) {
      out->vt = VT_I4;
      out->lVal = kPaneControlTypeId;
    } else if (id == UIA_IsKeyboardFocusablePropertyId) {
      out->vt = VT_BOOL;
      out->boolVal = VARIANT_TRUE;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!gUia.host || !Win32Window.handle) return S_OK;
    return gUia.host(Win32Window.handle, out);
  }
};
WindowProvider gProvider;

struct Sapi {
  bool tried = false;
  ISpVoice* voice = nullptr;
};
Sapi gSapi;

// The test switch TAVRO_SPEECH_LOG=FILE: one line per utterance with what each path did.
void Log(const char* line, const char* text) {
  const char* path = std::getenv("TAVRO_SPEECH_LOG");
  if (!path || !*path) return;
  if (std::FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s\t%s\n", line, text);
    std::fclose(f);
  }
}

bool toldMissing = false;
void TellOnce(const char* why) {
  if (toldMissing) return;
  toldMissing = true;
  std::fprintf(stderr, "tavro: no speech: %s; the game goes on silent\n", why);
}

bool ScreenReaderRunning() {
  BOOL on = FALSE;
  return SystemParametersInfoW(SPI_GETSCREENREADER, 0, &on, 0) && on;
}

// The utterance as UTF-16, in `out` of `capacity` characters; false when it does not convert.
bool Wide(const char* text, wchar_t* out, int capacity) {
  return MultiByteToWideChar(CP_UTF8, 0, text, -1, out, capacity) > 0;
}

// A UI Automation notification on the window; the reader says it. Returns what was done for the log.
const char* Notify(const wchar_t* text) {
  LoadUia();
  if (!gUia.raise || !gUia.host) return "uia missing";
  if (gUia.listening && !gUia.listening()) return "uia no listener";
  BSTR display = SysAllocString(text);
  BSTR activity = SysAllocString(L"Tavro");
  const HRESULT hr = gUia.raise(&gProvider, kNotificationOther, kProcessingMostRecent, display, activity);
  SysFreeString(display);
  SysFreeString(activity);
  return SUCCEEDED(hr) ? "uia raised" : "uia failed";
}

// SAPI's voice, made at the first use on this (the window's) thread, says the text at once,
// cutting off what it said before. Returns what was done for the log.
const char* SayAloud(const wchar_t* text) {
  if (!gSapi.tried) {
    gSapi.tried = true;
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (SUCCEEDED(init) || init == RPC_E_CHANGED_MODE) {
      void* voice = nullptr;
      if (SUCCEEDED(CoCreateInstance(kClsidSpVoice, nullptr, CLSCTX_ALL, kIidSpVoice, &voice)))
        gSapi.voice = static_cast<ISpVoice*>(voice);
    }
    if (!gSapi.voice) TellOnce("SAPI has no voice here");
  }
  if (!gSapi.voice) return "sapi missing";
  const HRESULT hr = gSapi.voice->Speak(text, SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_NOT_XML, nullptr);
  if (FAILED(hr)) TellOnce("SAPI's voice could not speak");
  return SUCCEEDED(hr) ? "sapi spoken" : "sapi failed";
}

}  // namespace

void PlatformSpeak(const char* utterance, bool asked) {
  if (!utterance) return;
  wchar_t text[2048];
  if (!Wide(utterance, text, 2048)) return;
  const bool reader = ScreenReaderRunning();
  const char* uia = "uia off";
  const char* sapi = "sapi off";
  if (reader) uia = Notify(text);
  const bool notified = std::strcmp(uia, "uia raised") == 0;
  // Aloud where no reader takes it: none runs, or the system cannot notify it.
  if (asked && !notified) sapi = SayAloud(text);
  else if (reader && !notified && std::strcmp(uia, "uia no listener") != 0)
    TellOnce("UI Automation cannot notify the screen reader here");
  char line[96];
  std::snprintf(line, sizeof line, "reader %d\t%s\t%s", reader ? 1 : 0, uia, sapi);
  Log(line, utterance);
}

// A MessageBox is a real dialog, which a running screen reader reads itself: only SAPI, asked
// for and with no reader running, says its words.
void PlatformSpeakBox(const char* utterance, bool asked) {
  if (!utterance) return;
  wchar_t text[2048];
  if (!Wide(utterance, text, 2048)) return;
  const bool reader = ScreenReaderRunning();
  const char* sapi = asked && !reader ? SayAloud(text) : "sapi off";
  char line[96];
  std::snprintf(line, sizeof line, "box reader %d\tuia off\t%s", reader ? 1 : 0, sapi);
  Log(line, utterance);
}

bool Win32SpeechGetObject(HWND window, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (static_cast<long>(lParam) != kUiaRootObjectId || window != Win32Window.handle) return false;
  LoadUia();
  if (!gUia.returnProvider) return false;
  *result = gUia.returnProvider(window, wParam, lParam, &gProvider);
  return true;
}

void Win32SpeechWindowGone(HWND window) {
  if (gUia.returnProvider) gUia.returnProvider(window, 0, 0, nullptr);
}
