// The browser glue of the web backend (tavro_web.js): the page, its events, the canvas, Web Audio, the saved files.
#pragma once
#include <cstdint>

extern "C" {
// Sets up the page for a frame of width x height: canvas, event listeners, menu button.
void tavro_web_open(int width, int height);
// Takes the oldest input event into out[0..4] (kind, x, y, buttons, key) as the page recorded
// it, positions in page pixels; 0 when none is waiting.
int tavro_web_next_event(int32_t* out);
// The page's size in CSS pixels into out[0], out[1] and its device pixels per CSS pixel (x1000) into out[2].
void tavro_web_page_size(int32_t* out);
// Places the picture at (x, y) with size w x h CSS pixels and sizes the canvas to `scale` times the frame.
void tavro_web_layout(int x, int y, int w, int h, int scale);
// Shows the rectangle (x, y, w, h) of the RGBA frame at `rgba` (frame width x height) on the canvas.
void tavro_web_put(const uint8_t* rgba, int width, int height, int x, int y, int w, int h);
// Shows or hides the system pointer over the canvas.
void tavro_web_show_pointer(int show);
// A modal message; returns once it is dismissed.
void tavro_web_message_box(const char* text, const char* caption);
// 1 while the page is visible and has the focus.
int tavro_web_active();
// 1 while the page is hidden (another tab in front, the window minimised).
int tavro_web_hidden();
// Writes the user's files to IndexedDB and replaces the page by the ended state.
void tavro_web_ended(int code);
// Opens Web Audio output (started at the first tap or click); its rate in Hz, 0 when the page has no sound.
int tavro_web_audio_open();
// Stops and closes the Web Audio output.
void tavro_web_audio_close();
// On the AudioWorklet path, mixes and posts blocks until the output is a few blocks ahead.
void tavro_web_audio_pump();
// Puts the UTF-8 `utterance` into the page's live region, where the player's screen reader reads
// it; with `asked` (the page's address holds "speak") also says it through the browser's speech.
void tavro_web_speak(const char* utterance, int asked);
// With `asked`, says the UTF-8 words of the alert about to show through the browser's speech;
// the live region is left alone, as a screen reader reads the alert itself.
void tavro_web_speak_box(const char* utterance, int asked);
// Reads the game controllers (the Gamepad API) and records what changed as key events.
void tavro_web_poll_pads();
}

// Called at each wait of the program (web_platform): keeps the sound output mixed ahead.
void WebAudioPump();
