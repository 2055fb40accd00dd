#pragma once

// Line-by-line reading of a single-byte text file, each step followed by the I/O check: a failed
// step raises EInOutError at once, with the message for the system's error.

#include <memory>
#include <string>

struct TextFileState;

class TextFile {
public:
    TextFile();
    ~TextFile();                       // closes a file still open, silently
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

private:
    friend void AssignFile(TextFile&, const std::string&);
    friend void Reset(TextFile&);
    friend bool Eof(TextFile&);
    friend void ReadLn(TextFile&, std::string&);
    friend void CloseFile(TextFile&);
    std::unique_ptr<TextFileState> state_;
};

// Names the file; a name without a folder is looked up in the current directory at Reset.
void AssignFile(TextFile& file, const std::string& name);
// Opens the named file for reading; it must exist and be a file (a folder is access denied).
void Reset(TextFile& file);
// True at the end of the file.
bool Eof(TextFile& file);
// Reads one line (ending at CR LF or LF alone, the line end not included) and moves past it.
// The last line counts without a line end; lines of any length are read whole.
void ReadLn(TextFile& file, std::string& line);
void CloseFile(TextFile& file);

// The message for a system error code ("File not found", "File access denied", "I/O error 22").
std::string InOutErrorMessage(int systemErrorCode);
