// tavro-mkdata: renders note sequences offline with libfluidsynth and the General MIDI soundfont.
#include "fluid_render.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace {
std::mutex& SynthLock() {
  // A function-local static is built once on first use, even when several threads arrive together,
  // so the constructor and the destructor share one lock.
  static std::mutex m;
  return m;
}

const char* SoundfontPath() {
  static const char* const kCandidates[] = {"/usr/share/sounds/sf2/FluidR3_GM.sf2",
                                            "/usr/share/sounds/sf2/default-GM.sf2",
                                            "/usr/share/sounds/sf2/TimGM6mb.sf2"};
  // The first existing path wins, so the order above is the preference; null when none exists,
  // which the constructor turns into an exit.
  for (const char* p : kCandidates)
    if (std::filesystem::exists(p)) return p;
  return nullptr;
}

struct Event {
  long frame;
  int kind;  // 0 note off, 1 note on (offs first at equal frames, so repeated keys retrigger)
  int channel, key, velocity;
};
}  // namespace

// Each half of the beat is stretched linearly so that its midpoint lands at 0.5 + swing, while
// whole beats stay put. At 120 bpm with swing 1/6, beat 1.5 warps to 1.667 and gives 0.833 s
// instead of 0.75 s. Swing must stay within ±0.5 to keep time from running backwards, and bpm must
// not be zero.
double BeatToSeconds(const Score& s, double beat) {
  double whole = std::floor(beat), f = beat - whole;
  double off = 0.5 + s.swing;
  double warped = f < 0.5 ? f * off / 0.5 : off + (f - 0.5) * (1.0 - off) / 0.5;
  return (whole + warped) * 60.0 / s.bpm;
}

FluidRenderer::FluidRenderer() {
  // Creation and soundfont loading touch fluidsynth's global tables; render threads take turns.
  std::lock_guard<std::mutex> lock(SynthLock());
  // A null handler silences these levels; error messages still print.
  for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
  const char* sf = SoundfontPath();
  if (!sf) {
    std::fprintf(stderr, "tavro-mkdata: no General MIDI soundfont (install fluid-soundfont-gm)\n");
    std::exit(1);
  }
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", kSoundRate);
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
  fluid_settings_setint(settings, "synth.polyphony", 128);
  fluid_settings_setnum(settings, "synth.gain", 0.5);
  fluid_synth_t* synth = new_fluid_synth(settings);
  if (!synth || fluid_synth_sfload(synth, sf, 1) == FLUID_FAILED) {
    std::fprintf(stderr, "tavro-mkdata: cannot load the soundfont %s\n", sf);
    std::exit(1);
  }
  settings_ = settings;
  synth_ = synth;
}

FluidRenderer::~FluidRenderer() {
  std::lock_guard<std::mutex> lock(SynthLock());
  // The synth uses the settings object, so it has to go first.
  delete_fluid_synth(static_cast<fluid_synth_t*>(synth_));
  delete_fluid_settings(static_cast<fluid_settings_t*>(settings_));
}

Pcm RenderScore(const Score& s, int channels) {
  FluidRenderer r;
  return r.Render(s, channels);
}

Pcm FluidRenderer::Render(const Score& s, int channels) {
  fluid_synth_t* synth = static_cast<fluid_synth_t*>(synth_);
  // Clears what the previous score left sounding or set on the channels; it must precede the setup
  // below, which it would otherwise undo.
  fluid_synth_system_reset(synth);
  fluid_synth_set_reverb_group_roomsize(synth, -1, s.room);
  fluid_synth_set_reverb_group_level(synth, -1, s.reverbLevel);
  fluid_synth_set_reverb_group_damp(synth, -1, 0.4);
  fluid_synth_set_reverb_group_width(synth, -1, 0.8);
  for (const Part& p : s.parts) {
    fluid_synth_set_channel_type(synth, p.channel, p.bank == 128 ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
    fluid_synth_bank_select(synth, p.channel, unsigned(p.bank));
    // The bank chosen above takes effect only with this program change.
    fluid_synth_program_change(synth, p.channel, p.program);
    fluid_synth_cc(synth, p.channel, 7, p.volume);
    fluid_synth_cc(synth, p.channel, 10, p.pan);
    fluid_synth_cc(synth, p.channel, 91, p.reverb);
    fluid_synth_cc(synth, p.channel, 93, p.chorus);
  }

  std::vector<Event> events;
  long last = 0;
  for (const Note& n : s.notes) {
    // A negative start is moved to 0 and the note keeps its full length.
    long on = std::lround(BeatToSeconds(s, std::max(0.0, n.beat)) * kSoundRate);
    long off = std::lround(BeatToSeconds(s, std::max(0.0, n.beat) + n.length) * kSoundRate);
    // Even a zero-length note lasts one frame; otherwise its off would sort before its on and the
    // note would hang.
    off = std::max(off, on + 1);
    // Velocity 0 would act as a note off in MIDI, hence the minimum of 1.
    int vel = std::clamp(n.velocity, 1, 127);
    events.push_back({on, 1, n.channel, n.key, vel});
    events.push_back({off, 0, n.channel, n.key, 0});
    last = std::max(last, off);
  }
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.frame != b.frame ? a.frame < b.frame : a.kind < b.kind;
  });
  size_t total = size_t(last) + Secs(s.tailSeconds);
  std::vector<float> left(total), right(total);
  size_t at = 0;
  // Advances the output to `end` in blocks of at most 4096 frames; does nothing when already
  // there, so events on one frame follow each other without audio between them.
  auto renderTo = [&](size_t end) {
    while (at < end) {
      int n = int(std::min<size_t>(end - at, 4096));
      fluid_synth_write_float(synth, n, left.data() + at, 0, 1, right.data() + at, 0, 1);
      at += size_t(n);
    }
  };
  for (const Event& e : events) {
    renderTo(size_t(e.frame));
    if (e.kind) fluid_synth_noteon(synth, e.channel, e.key, e.velocity);
    else fluid_synth_noteoff(synth, e.channel, e.key);
  }
  renderTo(total);
  Pcm out = MakePcm(total, channels);
  if (channels == 1) {
    // Averaging rather than summing keeps the mix within the louder channel's peak: 0.6 and 0.2
    // give 0.4.
    for (size_t i = 0; i < total; ++i) out.ch[0][i] = 0.5f * (left[i] + right[i]);
  } else {
    out.ch[0] = std::move(left);
    out.ch[1] = std::move(right);
  }
  return out;
}
