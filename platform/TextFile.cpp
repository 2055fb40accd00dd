#include "TextFile.h"

#include "SysUtils.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A failure a player can cause and fix (a missing, misnamed or locked file) gets a code and a
// message of its own; every other failure reports the system's errno as its code.
struct Failure {
    int code;
    const char* message; // null: "I/O error <code>"
};

Failure Classify(int systemErrorCode)
{
    switch (systemErrorCode) {
    case ENOENT:
        return {2, "File not found"};
    case ENOTDIR:
    case ENAMETOOLONG:
        return {3, "Invalid filename"};
    case EMFILE:
    case ENFILE:
        return {4, "Too many open files"};
    case EACCES:
    case EPERM:
    case EISDIR:
        return {5, "File access denied"};
    default:
        return {systemErrorCode, nullptr};
    }
}

// Reading, testing or closing a file that is not open: there is no system error for it.
constexpr int FileNotOpen = 103;

constexpr std::size_t BufferSize = 64 * 1024;

std::string OtherErrorMessage(int code)
{
    return "I/O error " + std::to_string(code);
}

[[noreturn]] void ThrowSystemError(int systemErrorCode)
{
    throw EInOutError(InOutErrorMessage(systemErrorCode), Classify(systemErrorCode).code);
}

[[noreturn]] void ThrowNotOpen()
{
    throw EInOutError(OtherErrorMessage(FileNotOpen), FileNotOpen);
}

} // namespace

struct TextFileState {
    std::string name;
    int fd = -1;
    std::vector<char> buffer;
    std::size_t position = 0; // next unread byte in buffer
    std::size_t filled = 0;   // bytes of buffer holding file data

    bool IsOpen() const { return fd >= 0; }

    void CloseSilently()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        position = filled = 0;
    }

    // Makes at least one unread byte available; false at the end of the file.
    bool Fill()
    {
        if (position < filled)
            return true;
        for (;;) {
            const ssize_t got = ::read(fd, buffer.data(), buffer.size());
            if (got >= 0) {
                position = 0;
                filled = static_cast<std::size_t>(got);
                return got > 0;
            }
            if (errno != EINTR)
                ThrowSystemError(errno);
        }
    }
};

TextFile::TextFile() : state_(std::make_unique<TextFileState>()) {}

TextFile::~TextFile()
{
    state_->CloseSilently();
}

void AssignFile(TextFile& file, const std::string& name)
{
    file.state_->name = name;
}

void Reset(TextFile& file)
{
    TextFileState& state = *file.state_;
    // Resetting an open file starts it over, as a fresh open would; the old descriptor must not
    // leak.
    state.CloseSilently();

    int fd;
    do {
        fd = ::open(state.name.c_str(), TORNAKEL_TEXT_FILE_FLAGS);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        ThrowSystemError(errno);

    // A folder opens fine for reading here, but holds no text: refuse it now rather than fail
    // later at the first read.
    struct stat info {};
    int error = 0;
    if (::fstat(fd, &info) != 0)
        error = errno;
    else if (S_ISDIR(info.st_mode))
        error = EISDIR;
    if (error != 0) {
        ::close(fd);
        ThrowSystemError(error);
    }

    state.fd = fd;
    if (state.buffer.empty())
        state.buffer.resize(BufferSize);
    state.position = state.filled = 0;
}

bool Eof(TextFile& file)
{
    TextFileState& state = *file.state_;
    if (!state.IsOpen())
        ThrowNotOpen();
    return !state.Fill();
}

void ReadLn(TextFile& file, std::string& line)
{
    TextFileState& state = *file.state_;
    if (!state.IsOpen())
        ThrowNotOpen();

    // Built aside so that a read failing halfway leaves the caller's string as it was.
    std::string text;
    while (state.Fill()) {
        const char* start = state.buffer.data() + state.position;
        const std::size_t available = state.filled - state.position;
        const void* found = std::memchr(start, '\n', available);
        if (found == nullptr) {
            text.append(start, available);
            state.position = state.filled;
            continue;
        }
        const auto length = static_cast<std::size_t>(static_cast<const char*>(found) - start);
        text.append(start, length);
        state.position += length + 1;
        // Only a carriage return right before the line feed belongs to the line end. A lone
        // carriage return elsewhere is an ordinary byte of the line: the text is read without
        // any conversion, so a file using carriage returns alone reads as one line.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        break;
    }
    // At the end of the file this is the last line without a line end, or the empty text when
    // nothing is left.
    line = std::move(text);
}

void CloseFile(TextFile& file)
{
    TextFileState& state = *file.state_;
    if (!state.IsOpen())
        ThrowNotOpen();
    const int fd = state.fd;
    // The descriptor is gone whatever close says; retrying could close another file's.
    state.fd = -1;
    state.position = state.filled = 0;
    if (::close(fd) != 0 && errno != EINTR)
        ThrowSystemError(errno);
}

std::string InOutErrorMessage(int systemErrorCode)
{
    const Failure failure = Classify(systemErrorCode);
    return failure.message != nullptr ? failure.message : OtherErrorMessage(failure.code);
}
