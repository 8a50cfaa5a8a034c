// Folder listings inside the file layer: the case-insensitive entry lookup and its remembered listings.
#pragma once

// Copies into `out` (room for strlen(want) + 1) the entry of `folder` equal to `want` without
// regard to case: the first such entry in name order. False when the folder holds none or
// cannot be read. Recently searched folders are remembered while they do not change, so that
// looking up names that do not exist reads each folder once.
bool FindEntryNoCase(const char* folder, const char* want, char* out);

// Drops every remembered listing; called before each write of this process.
void ForgetListings();
