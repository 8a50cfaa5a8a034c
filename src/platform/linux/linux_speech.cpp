// Speech on Linux: speech-dispatcher through libspeechd, loaded at run time, and GNOME's screen-reader setting.
#include "platform/linux/linux_speech.h"

#include <dlfcn.h>
#include <signal.h>
#include <speech-dispatcher/libspeechd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

// libspeechd's calls, found in the library at run time (the header gives their types only).
struct Speechd {
  decltype(&spd_open2) open2 = nullptr;
  decltype(&spd_say) say = nullptr;
  decltype(&spd_cancel) cancel = nullptr;
  decltype(&spd_close) close = nullptr;
};

// GIO's calls for reading one boolean setting, with GLib's opaque types as void.
struct Gio {
  void* (*sourceDefault)() = nullptr;
  void* (*lookup)(void* source, const char* id, int recursive) = nullptr;
  int (*hasKey)(void* schema, const char* key) = nullptr;
  void* (*newFull)(void* schema, void* backend, const char* path) = nullptr;
  int (*getBoolean)(void* settings, const char* key) = nullptr;
  void (*schemaUnref)(void* schema) = nullptr;
};

constexpr size_t kUtteranceBytes = 2000;
constexpr auto kRetry = std::chrono::seconds(10);
constexpr char kReaderSchema[] = "org.gnome.desktop.a11y.applications";
constexpr char kReaderKey[] = "screen-reader-enabled";

// Kept for the whole run and never destroyed: the thread may still be inside a call of the
// library when the process ends.
struct SpeechState {
  std::mutex lock;
  std::condition_variable wake;
  char pending[kUtteranceBytes + 1] = {};
  bool waiting = false;  // pending holds an utterance not yet taken
  bool pendingAsked = false;
  // Touched by the speech thread only:
  Speechd spd;
  bool spdLoaded = false, spdMissing = false;
  SPDConnection* connection = nullptr;
  std::chrono::steady_clock::time_point nextTry{};
  Gio gio;
  bool gioTried = false;
  void* readerSettings = nullptr;  // GSettings of the schema, when GNOME's schema is installed
  bool told = false;               // the one line on stderr was written
};

SpeechState* gSpeech = nullptr;

// The one line of the run about speech not working.
void TellOnce(SpeechState& s, const char* why, const char* detail) {
  if (s.told) return;
  s.told = true;
  std::fprintf(stderr, "tavro: no speech: %s%s%s; the game goes on silent\n", why, detail ? ": " : "",
               detail ? detail : "");
}

template <typename T>
bool Find(void* library, const char* name, T* out) {
  *out = reinterpret_cast<T>(dlsym(library, name));
  return *out != nullptr;
}

// GNOME's screen-reader-enabled setting; false without a session bus (no desktop session, where
// reading it could start one), without GIO or without GNOME's schema.
bool ReaderOn(SpeechState& s) {
  if (!s.gioTried) {
    s.gioTried = true;
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    void* gio = bus && *bus ? dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL) : nullptr;
    Gio& g = s.gio;
    if (gio && Find(gio, "g_settings_schema_source_get_default", &g.sourceDefault) &&
        Find(gio, "g_settings_schema_source_lookup", &g.lookup) && Find(gio, "g_settings_schema_has_key", &g.hasKey) &&
        Find(gio, "g_settings_new_full", &g.newFull) && Find(gio, "g_settings_get_boolean", &g.getBoolean) &&
        Find(gio, "g_settings_schema_unref", &g.schemaUnref)) {
      void* source = g.sourceDefault();
      void* schema = source ? g.lookup(source, kReaderSchema, 1) : nullptr;
      if (schema && g.hasKey(schema, kReaderKey)) s.readerSettings = g.newFull(schema, nullptr, nullptr);
      if (schema) g.schemaUnref(schema);
    }
  }
  // dconf answers from its database file, which it checks anew at each read: no main loop needed.
  return s.readerSettings && s.gio.getBoolean(s.readerSettings, kReaderKey) != 0;
}

// A connection to speech-dispatcher, made when there is none and a try is due.
bool Connect(SpeechState& s) {
  if (s.connection) return true;
  if (s.spdMissing || std::chrono::steady_clock::now() < s.nextTry) return false;
  if (!s.spdLoaded) {
    // The test switch TAVRO_TEST_SPEECHD_LIBRARY names another library, as where it is missing.
    const char* name = std::getenv("TAVRO_TEST_SPEECHD_LIBRARY");
    void* lib = dlopen(name && *name ? name : "libspeechd.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib || !Find(lib, "spd_open2", &s.spd.open2) || !Find(lib, "spd_say", &s.spd.say) ||
        !Find(lib, "spd_cancel", &s.spd.cancel) || !Find(lib, "spd_close", &s.spd.close)) {
      s.spdMissing = true;
      TellOnce(s, "libspeechd.so.2 could not be loaded (install speech-dispatcher)", lib ? nullptr : dlerror());
      return false;
    }
    s.spdLoaded = true;
  }
  char* error = nullptr;
  // SPEECHD_ADDRESS, when set, says where to ask, and only there; otherwise the user's socket,
  // the service started on demand.
  const char* address = std::getenv("SPEECHD_ADDRESS");
  const int autospawn = address && *address ? 0 : 1;
  s.connection = s.spd.open2("tavro", "main", nullptr, SPD_MODE_SINGLE, nullptr, autospawn, &error);
  if (!s.connection) {
    s.nextTry = std::chrono::steady_clock::now() + kRetry;
    TellOnce(s, "speech-dispatcher did not answer", error);
    std::free(error);
    return false;
  }
  return true;
}

void SayNow(SpeechState& s, const char* text) {
  if (!Connect(s)) return;
  s.spd.cancel(s.connection);
  if (s.spd.say(s.connection, SPD_TEXT, text) >= 0) return;
  // The service went away: dropped now, made again at a later utterance.
  TellOnce(s, "speech-dispatcher stopped answering", nullptr);
  s.spd.close(s.connection);
  s.connection = nullptr;
  s.nextTry = std::chrono::steady_clock::now() + kRetry;
}

void SpeechThread(SpeechState* state) {
  // A write to a service that went away raises SIGPIPE in this thread: blocked here, the write
  // fails instead of ending the game.
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
  SpeechState& s = *state;
  char text[kUtteranceBytes + 1];
  for (;;) {
    bool asked;
    {
      std::unique_lock<std::mutex> hold(s.lock);
      s.wake.wait(hold, [&] { return s.waiting; });
      std::memcpy(text, s.pending, sizeof text);
      asked = s.pendingAsked;
      s.waiting = false;
    }
    if (asked || ReaderOn(s)) SayNow(s, text);
  }
}

}  // namespace

void LinuxSpeak(const char* utterance, bool asked) {
  if (!utterance) return;
  if (!gSpeech) {
    gSpeech = new SpeechState;
    try {
      std::thread(SpeechThread, gSpeech).detach();
    } catch (...) {
      std::fputs("tavro: no speech: no thread could be started; the game goes on silent\n", stderr);
      gSpeech->told = true;
      return;
    }
  }
  {
    std::lock_guard<std::mutex> hold(gSpeech->lock);
    std::strncpy(gSpeech->pending, utterance, kUtteranceBytes);
    gSpeech->pending[kUtteranceBytes] = '\0';
    gSpeech->pendingAsked = asked;
    gSpeech->waiting = true;
  }
  gSpeech->wake.notify_one();
}
