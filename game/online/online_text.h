// Texts from the score server as the game's font can draw them. The font holds the printable ASCII
// characters (space to tilde) and nothing else: an ellipsis becomes three full stops, any other
// character a question mark, and control characters (a tab, a line end) a space.
#pragma once

// Writes the drawable form of `length` bytes of UTF-8 into `out` (room for `room` characters and the
// terminating 0), cut at `room`; returns the characters written. Bytes that are not UTF-8 count as one
// unknown character each.
int online_DrawableText(const char* utf8, int length, char* out, int room);

// True for a character the player may type into a name: one the font draws.
inline bool online_Typable(int c) { return c >= 32 && c <= 126; }
