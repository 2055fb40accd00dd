// The text file on Windows: causes of a refused open that its file system names in its own way,
// a file another program holds without sharing it, and a process out of descriptors.

#include "TextFileFixture.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

using namespace textfiletest;

TEST_F(TextFileTest, AFailedOpenForACauseOnlyWindowsHasRaisesItsMessage)
{
    Write("plain.txt", "text\n");
    const OpenErrorCase cases[] = {
        // The system finds no such path, as for a folder missing on the way.
        {"a file in place of a folder", PathOf("plain.txt\\File1.txt"), "File not found", 2},
        {"any other failure", PathOf("<>"), "I/O error " + std::to_string(EINVAL), EINVAL},
    };
    for (const OpenErrorCase& c : cases)
        ExpectRefused(c);
}

TEST_F(TextFileTest, AFileAnotherProgramHoldsUnsharedIsAccessDenied)
{
    const std::string path = Write("File1.txt", "bezet\n");
    const HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ExpectRefused({"held without sharing", path, "File access denied", 5});
    CloseHandle(held);
}

TEST_F(TextFileTest, NoDescriptorLeftIsTooManyOpenFiles)
{
    const std::string path = Write("File1.txt", "text\n");
    std::vector<int> taken;
    for (int fd; (fd = _open("NUL", _O_RDONLY | _O_NOINHERIT)) >= 0;)
        taken.push_back(fd);
    ExpectRefused({"no descriptor left", path, "Too many open files", 4});
    for (int fd : taken)
        _close(fd);
}

} // namespace
