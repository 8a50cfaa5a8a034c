// Speech on Linux: speech-dispatcher through libspeechd, loaded at run time, and GNOME's screen-reader setting.
#pragma once

// Hands `utterance` to a speech thread of its own (started at the first call) and returns at
// once; an utterance not yet taken is replaced by the newer one. The thread says it through
// speech-dispatcher, cutting off what it said before, when `asked` or while GNOME's
// screen-reader-enabled setting (org.gnome.desktop.a11y.applications) is on; otherwise it drops
// it. libspeechd.so.2 and libgio-2.0.so.0 are loaded when first needed: where either is missing,
// or speech-dispatcher does not answer, the game goes on silent and one line in the whole run
// says why on stderr. SPEECHD_ADDRESS, when set, is the one place asked (nothing is started
// then); otherwise the user's service is asked and started on demand. A lost connection is made
// again at a later utterance, at most every 10 s. The test switch TAVRO_TEST_SPEECHD_LIBRARY
// names the library to load instead of libspeechd.so.2.
void LinuxSpeak(const char* utterance, bool asked);
