#include "TextFile.h"

#include "SysUtils.h"

#include <algorithm>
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
        fd = ::open(state.name.c_str(), O_RDONLY | O_CLOEXEC);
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

// ---- the text as shown ----

namespace {

// Windows-1252 gives 0x80 to 0x9F printable characters where Latin-1 has control codes; the five
// bytes it leaves undefined show as the replacement character.
constexpr char32_t Cp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

constexpr char32_t NoBreakBox = 0x25AF;

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Strict UTF-8: no overlong forms, no encoded surrogates, nothing above U+10FFFF, no sequence cut
// off (at the end of the text, too: a line is all there is).
bool IsUtf8(const std::string& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        std::size_t length;
        unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (static_cast<std::size_t>(end - p) < length || p[1] < low || p[1] > high)
            return false;
        for (std::size_t i = 2; i < length; ++i)
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        p += length;
    }
    return true;
}

std::string FromWindows1252(const std::string& bytes)
{
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        AppendUtf8(text, value >= 0x80 && value < 0xA0 ? Cp1252High[value - 0x80] : value);
    }
    return text;
}

// In UTF-8, so the breaks are found by their bytes: CR, LF, and E2 80 A8 / E2 80 A9.
std::string WithoutBreaks(std::string text)
{
    std::string box;
    AppendUtf8(box, NoBreakBox);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += box;
        } else if (text.compare(i, 3, "\xE2\x80\xA8") == 0 || text.compare(i, 3, "\xE2\x80\xA9") == 0) {
            out += box;
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

std::string DisplayText(const std::string& bytes)
{
    return IsUtf8(bytes) ? bytes : FromWindows1252(bytes);
}

std::vector<std::string> DisplayRows(const std::vector<std::string>& lines)
{
    const bool utf8 = std::all_of(lines.begin(), lines.end(), IsUtf8);
    std::vector<std::string> rows;
    rows.reserve(lines.size());
    for (const std::string& line : lines)
        rows.push_back(WithoutBreaks(utf8 ? line : FromWindows1252(line)));
    return rows;
}
