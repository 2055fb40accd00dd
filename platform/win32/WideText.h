#pragma once

// Where text crosses into Windows: the platform keeps its text in UTF-8 and Windows takes it in
// UTF-16 through its wide-character calls. Every crossing goes through these.

#include <windows.h>

#include <string>
#include <string_view>

// UTF-8 to UTF-16. A byte that starts no valid sequence becomes U+FFFD; NUL stays a character.
std::wstring Widen(std::string_view utf8);

// UTF-16 to UTF-8. A lone surrogate becomes U+FFFD.
std::string Narrow(std::wstring_view utf16);

// Lines end in CR LF in the system's controls and boxes, and in a line feed everywhere else.
std::wstring WithCrLf(std::wstring_view text);
std::wstring WithoutCrLf(std::wstring_view text);

// A window's text (a control's, a caption) as the system holds it.
std::wstring WindowText(HWND hwnd);

// Single-byte text (the game's text file) as the system shows it: each byte read in the
// system's ANSI code page, the way programs of that kind read their text files.
std::wstring WidenAnsi(std::string_view bytes);
