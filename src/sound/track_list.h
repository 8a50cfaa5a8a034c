// The music tracks the chooser offers: which names fill NameList and which of them is playing.
#pragma once

// The game's own tracks in the music folder, made by the content generator; offered however many
// other files the folder holds.
constexpr const char* kOwnTracks[] = {"jazz.vag", "blues.vag", "waltz.vag", "lounge.wav"};
constexpr int kOwnTrackCount = int(sizeof kOwnTracks / sizeof kOwnTracks[0]);

// Fills NameList with the music folder's "*.wav" names and then its "*.vag" names, each group in
// name order: runs of digits by value ("track2" before "track10"), letters without regard to
// case, then byte order. When more than the list's 128 slots match,
// every one of the game's own tracks that is there is kept and the other names fill the remaining
// slots in list order. Reads the whole folder once; returns NameList.count.
int ListMusicTracks();
// The NameList index of the track the theme row plays: the one this run placed (ThemeTrackName),
// or else the first listed track whose copy or conversion is what the theme working copy holds
// (which is then remembered); -1 when none is listed.
int PlayingTrackIndex();
