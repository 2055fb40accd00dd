#pragma once

// The run-time pieces the game leans on: its exception classes, the integer conversion, and the
// rules that turn a program name into the application's title and a message into an error box's
// text.

#include <cstdint>
#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// A text that is no integer where one is needed.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A failed text-file operation; the message names the failure ("File not found", ...).
class EInOutError : public Exception {
public:
    EInOutError(const std::string& message, int errorCode) : Exception(message), ErrorCode(errorCode) {}
    int ErrorCode;
};

// A media device that could not be opened or driven.
class EMCIDeviceError : public Exception {
public:
    using Exception::Exception;
};

// Reads leading spaces, at most one sign and one or more decimal digits whose value fits in a
// signed 32-bit integer; anything else raises EConvertError with
// "'<text>' is not a valid integer value", the text exactly as given.
std::int32_t StrToInt(const std::string& text);

// The application's title from the program file's path: no folder, nothing from the first full
// stop on, every character after the first in lower case ("C:/x/MYGAME.EXE" gives "Mygame").
// The first character keeps its case ("tornakel" stays "tornakel"); '/' and '\\' both end a
// folder, and only ASCII letters are lowered.
std::string TitleFromProgramPath(const std::string& path);

// The text an error box shows for an exception's message: a full stop is added unless the
// message is empty or already ends in a character at or before '.' in code order.
std::string ErrorBoxText(const std::string& message);
