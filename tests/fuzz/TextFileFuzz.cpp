// The text-file reader on arbitrary bytes (carriage returns, line feeds, NULs, broken multibyte
// sequences), against a plain splitter: the lines must be exactly the file's lines, CR LF and LF
// ending a line, a lone CR staying in it, the last line counting without a line end.

#include "FuzzCheck.h"
#include "SysUtils.h"
#include "TextFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Lines = std::vector<std::string>;

Lines ReferenceLines(const std::string& bytes)
{
    Lines lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t feed = bytes.find('\n', start);
        if (feed == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        std::string line = bytes.substr(start, feed - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = feed + 1;
    }
    return lines;
}

// One scratch file for the whole run, rewritten for each input.
const std::string& ScratchPath()
{
    static const std::string path = [] {
        char pattern[] = "/tmp/tornakel-textfile-fuzz-XXXXXX";
        const int fd = ::mkstemp(pattern);
        FUZZ_CHECK(fd >= 0, "no scratch file");
        ::close(fd);
        std::atexit([] { std::remove(ScratchPath().c_str()); });
        return std::string(pattern);
    }();
    return path;
}

// The reader takes 64 KiB at a time; a first byte with its top bit set moves the input so that it
// starts just short of that boundary, and a line end, a CR LF pair or a long line may straddle it.
std::string FileBytes(const std::uint8_t* data, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (size > 0 && (data[0] & 0x80) != 0) {
        const std::size_t shortBy = data[0] & 0x0f;
        bytes = std::string(64 * 1024 - 1 - shortBy, 'x') + bytes.substr(1);
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes = FileBytes(data, size);
    {
        std::FILE* out = std::fopen(ScratchPath().c_str(), "wb");
        FUZZ_CHECK(out != nullptr, "cannot write the scratch file");
        FUZZ_CHECK(std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size(), "short write");
        FUZZ_CHECK(std::fclose(out) == 0, "cannot close the scratch file");
    }

    Lines read;
    TextFile file;
    AssignFile(file, ScratchPath());
    Reset(file);
    while (!Eof(file)) {
        std::string line = "left over";
        ReadLn(file, line);
        read.push_back(line);
        FUZZ_CHECK(read.size() <= bytes.size(), "more lines than bytes");
    }
    // At the end a further read gives the empty line and changes nothing.
    std::string after = "left over";
    ReadLn(file, after);
    FUZZ_CHECK(after.empty(), "a read past the end gave '" + Visible(after) + "'");
    CloseFile(file);

    const Lines expected = ReferenceLines(bytes);
    FUZZ_CHECK(read.size() == expected.size(),
               std::to_string(read.size()) + " lines, not " + std::to_string(expected.size()));
    for (std::size_t i = 0; i < read.size(); ++i)
        FUZZ_CHECK(read[i] == expected[i], "line " + std::to_string(i + 1) + " is '" + Visible(read[i]) +
                                               "', not '" + Visible(expected[i]) + "'");
    return 0;
}
