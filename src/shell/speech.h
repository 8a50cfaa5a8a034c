// Speech: what the game says in a frame, gathered into one utterance for the platform's speech, and the last one kept.
#pragma once

// Adds `sentence` to what this frame says, after what it said before (joined by ". ", or by a
// blank after a sentence that ends with '.', '!', '?' or ':').
// Bytes below 32 become blanks and bytes that are not UTF-8 become '?'; null or empty is
// ignored; what does not fit the frame's 2,000 bytes is left out at a word's end.
void Say(const char* sentence);
// Say of a printf-style text (at most 511 bytes).
void SayFormat(const char* format, ...);
// Hands what this frame gathered to PlatformSpeak as one utterance (with --speak's wish) and
// keeps it as the last one; nothing when the frame said nothing. PumpMessages calls it.
void FlushSpeech();
// Hands a message box's caption and text, about to be shown, to the speech at once as one
// utterance (PlatformSpeakBox, with --speak's wish), cleaned as Say cleans a sentence; a caption
// with no letter or digit ("...") is left out. What the frame gathered so far stays for the next
// FlushSpeech; the box's words become the last utterance, for the repeat key.
void SayMessageBox(const char* caption, const char* text);
// Says the last utterance again at the end of this frame (the repeat key); nothing before the first.
void SayAgain();
// The last utterance handed to the platform, "" before the first.
const char* LastUtterance();
// Forgets the frame's sentences and the last utterance (tests, and a new start).
void ResetSpeech();
