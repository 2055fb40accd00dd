#pragma once

// How the bytes of a single-byte text (a caption, a line of the text file) are shown.

#include <string>
#include <vector>

// Bytes read from a single-byte text file as the desktop reads them (on Windows: in the system's
// ANSI code page); where it has no reading of its own, as UTF-8 where they are valid UTF-8 and as
// Windows-1252 otherwise, so no file makes unreadable text.
std::string DisplayText(const std::string& bytes);

// A text box's lines as the rows it shows, one row a line. A desktop with a reading of its own
// reads every line so; otherwise the choice of DisplayText is made once for all of them: UTF-8
// when every line is valid UTF-8, Windows-1252 for every line otherwise, so the same bytes never
// show two ways in one box. A character a row would break on
// (carriage return, line feed, the Unicode line and paragraph separators) shows as U+25AF, the
// box an edit box draws for a character it does not break on.
std::vector<std::string> DisplayRows(const std::vector<std::string>& lines);

// The rows of DisplayRows one under the other, as a text box shows them: joined by line feeds.
std::string DisplayLines(const std::vector<std::string>& lines);
