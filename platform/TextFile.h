#pragma once

// Line-by-line reading of a single-byte text file, each step followed by the I/O check: a failed
// step raises EInOutError at once, with the message for the system's error. Eof, ReadLn and
// CloseFile on a file that is not open raise EInOutError "I/O error 103", code 103.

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
// A file already open stays open until Reset or CloseFile.
void AssignFile(TextFile& file, const std::string& name);
// Opens the named file for reading; it must exist and be no folder (a folder is access denied).
// A file already open is closed first, so reading starts over.
void Reset(TextFile& file);
// True at the end of the file.
bool Eof(TextFile& file);
// Reads one line (ending at CR LF or LF alone, the line end not included) and moves past it.
// The last line counts without a line end; lines of any length are read whole. The bytes are
// kept as they are: a carriage return not followed by a line feed, a NUL or a byte of an
// invalid multibyte sequence stays in the line. At the end of the file the line is empty.
// When the read fails the line is left as it was.
void ReadLn(TextFile& file, std::string& line);
void CloseFile(TextFile& file);

// The message for a system error code (an errno value): "File not found" (ENOENT), "Invalid
// filename" (ENOTDIR, ENAMETOOLONG), "Too many open files" (EMFILE, ENFILE), "File access
// denied" (EACCES, EPERM, EISDIR), and "I/O error <n>" for any other code n. The error a failed
// step raises carries code 2, 3, 4 or 5 for those four messages and n itself otherwise.
std::string InOutErrorMessage(int systemErrorCode);
