#include "TextFileFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace textfiletest;

// A line whose bytes change along its length, so a lost or repeated piece shows.
std::string Pattern(std::size_t length)
{
    std::string text(length, ' ');
    for (std::size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>('a' + i % 26);
    return text;
}

struct ContentCase {
    const char* what;
    std::string content;
    Lines lines;
};

TEST_F(TextFileTest, EachLineOfTheFileBecomesOneLineByteForByte)
{
    const std::string thousand = Pattern(1000);
    const std::string million = Pattern(1'000'000);
    // Lengths around the reader's 64 KiB block put a CR LF across two reads.
    const std::string block = Pattern(65535);
    const std::string blockAndOne = Pattern(65536);
    const ContentCase cases[] = {
        {"CR LF, last line without end", "eerste\r\ntweede\r\nderde", {"eerste", "tweede", "derde"}},
        {"CR LF, last line with end", "eerste\r\ntweede\r\nderde\r\n", {"eerste", "tweede", "derde"}},
        {"LF alone", "eerste\ntweede\nderde\n", {"eerste", "tweede", "derde"}},
        {"LF alone, last line without end", "eerste\ntweede\nderde", {"eerste", "tweede", "derde"}},
        {"mixed line ends", "a\r\nb\nc\r\n", {"a", "b", "c"}},
        {"empty lines in the middle", "a\n\n\r\n\nb\n", {"a", "", "", "", "b"}},
        {"empty first line", "\nb", {"", "b"}},
        {"empty file", "", {}},
        {"a lone LF", "\n", {""}},
        {"a lone CR LF", "\r\n", {""}},
        {"two line ends at the end", "a\n\n", {"a", ""}},
        {"spaces and tabs kept", "  a \t\n\t", {"  a \t", "\t"}},
        // Only CR LF and LF end a line: a carriage return of its own is text, so a file with
        // carriage returns alone is a single line.
        {"CR alone is no line end", "a\rb\rc", {"a\rb\rc"}},
        {"CR at the very end", "a\r", {"a\r"}},
        {"CR before CR LF", "a\r\r\nb", {"a\r", "b"}},
        {"CR after LF", "a\n\rb", {"a", "\rb"}},
        {"NUL bytes", std::string("a\0b\n\0\n\0", 7), {std::string("a\0b", 3), std::string(1, '\0'), std::string(1, '\0')}},
        {"invalid UTF-8", "\xFF\xFE caf\xE9\r\n\xC3\x28\n\x80", {"\xFF\xFE caf\xE9", "\xC3\x28", "\x80"}},
        {"end-of-file mark is text", "a\x1A" "b\n\x1A", {"a\x1A" "b", "\x1A"}},
        {"1,000-character line", thousand + "\r\nnext", {thousand, "next"}},
        {"1,000,000-character line", "x\n" + million + "\r\n" + million, {"x", million, million}},
        {"CR LF split over two reads", block + "\r\nnext\r\n", {block, "next"}},
        {"LF starting the second read", blockAndOne + "\nnext", {blockAndOne, "next"}},
    };
    for (const ContentCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Lines got = ReadAll(Write("File1.txt", c.content));
        ASSERT_EQ(got.size(), c.lines.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            // Compared by size first, so a failing million-byte line does not flood the output.
            ASSERT_EQ(got[i].size(), c.lines[i].size()) << "line " << i;
            EXPECT_TRUE(got[i] == c.lines[i]) << "line " << i;
        }
    }
}

TEST_F(TextFileTest, AfterTheLastLineEofHoldsAndReadLnGivesTheEmptyLine)
{
    TextFile file;
    AssignFile(file, Write("File1.txt", "only\n"));
    Reset(file);
    EXPECT_FALSE(Eof(file));
    std::string line;
    ReadLn(file, line);
    EXPECT_EQ(line, "only");
    EXPECT_TRUE(Eof(file));
    EXPECT_TRUE(Eof(file));
    line = "stale";
    ReadLn(file, line);
    EXPECT_EQ(line, "");
    EXPECT_TRUE(Eof(file));
    CloseFile(file);
}

TEST_F(TextFileTest, ResetOnAnOpenFileStartsOver)
{
    TextFile file;
    AssignFile(file, Write("File1.txt", "one\ntwo\n"));
    Reset(file);
    std::string line;
    ReadLn(file, line);
    const int descriptors = OpenDescriptors();
    Reset(file);
    EXPECT_EQ(OpenDescriptors(), descriptors);
    ReadLn(file, line);
    EXPECT_EQ(line, "one");
    CloseFile(file);
}

TEST_F(TextFileTest, AFailedOpenRaisesTheMessageForItsCause)
{
    fs::create_directory(PathOf("File1.txt"));
    const OpenErrorCase cases[] = {
        {"missing file", PathOf("missing.txt"), "File not found", 2},
        {"missing folder on the way", PathOf("no/such/File1.txt"), "File not found", 2},
        {"no name", "", "File not found", 2},
        {"a folder in place of the file", PathOf("File1.txt"), "File access denied", 5},
    };
    for (const OpenErrorCase& c : cases)
        ExpectRefused(c);
}

TEST_F(TextFileTest, AFileNotOpenRaisesIOError103)
{
    const std::string path = Write("File1.txt", "text\n");
    auto expect103 = [](const char* what, auto step) {
        SCOPED_TRACE(what);
        try {
            step();
            ADD_FAILURE() << "no error";
        } catch (const EInOutError& error) {
            EXPECT_EQ(error.Message(), "I/O error 103");
            EXPECT_EQ(error.ErrorCode, 103);
        }
    };
    TextFile never;
    std::string line = "kept";
    expect103("Eof before Reset", [&] { Eof(never); });
    expect103("ReadLn before Reset", [&] { ReadLn(never, line); });
    EXPECT_EQ(line, "kept");
    expect103("CloseFile before Reset", [&] { CloseFile(never); });

    TextFile closed;
    AssignFile(closed, path);
    Reset(closed);
    CloseFile(closed);
    expect103("Eof after CloseFile", [&] { Eof(closed); });
    expect103("ReadLn after CloseFile", [&] { ReadLn(closed, line); });
    expect103("CloseFile twice", [&] { CloseFile(closed); });
}

TEST_F(TextFileTest, DestroyingAnOpenFileClosesIt)
{
    const std::string path = Write("File1.txt", "text\n");
    const int descriptors = OpenDescriptors();
    {
        TextFile file;
        AssignFile(file, path);
        Reset(file);
        EXPECT_EQ(OpenDescriptors(), descriptors + 1);
    }
    EXPECT_EQ(OpenDescriptors(), descriptors);
}

TEST(InOutErrorMessage, NamesTheFailuresAPlayerCanFixAndNumbersTheRest)
{
    const std::pair<int, std::string> cases[] = {
        {ENOENT, "File not found"},
        {ENOTDIR, "Invalid filename"},
        {ENAMETOOLONG, "Invalid filename"},
        {EMFILE, "Too many open files"},
        {ENFILE, "Too many open files"},
        {EACCES, "File access denied"},
        {EPERM, "File access denied"},
        {EISDIR, "File access denied"},
        // System codes that happen to equal the four named codes are other failures.
        {ESRCH, "I/O error " + std::to_string(ESRCH)},
        {EINTR, "I/O error " + std::to_string(EINTR)},
        {EIO, "I/O error " + std::to_string(EIO)},
        {EINVAL, "I/O error " + std::to_string(EINVAL)},
        {ENOSPC, "I/O error " + std::to_string(ENOSPC)},
    };
    for (const auto& [code, message] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(InOutErrorMessage(code), message);
    }
}

} // namespace
