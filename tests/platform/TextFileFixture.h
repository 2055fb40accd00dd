#pragma once

// What the text file's tests share: a scratch folder of each test's own (the tests run in
// parallel processes), the start-up's reading loop, and the check of a refused open.

#include "OpenFiles.h"
#include "Scratch.h"
#include "SysUtils.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace textfiletest {

using Lines = std::vector<std::string>;

class TextFileTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& content) const
    {
        return folder_.Write(name, content).string();
    }

    std::string PathOf(const std::string& name) const { return (folder_.Path() / name).string(); }

    // The start-up's reading loop: open, test for the end, read a line, ..., close.
    static Lines ReadAll(const std::string& path)
    {
        TextFile file;
        AssignFile(file, path);
        Reset(file);
        Lines lines;
        while (!Eof(file)) {
            std::string line;
            ReadLn(file, line);
            lines.push_back(line);
        }
        CloseFile(file);
        return lines;
    }

    ScratchFolder folder_;
};

struct OpenErrorCase {
    const char* what;
    std::string name;
    std::string message;
    int code;
};

// Each open is refused with the message and code for its cause, keeps no descriptor, and leaves
// the file closed.
inline void ExpectRefused(const OpenErrorCase& c)
{
    SCOPED_TRACE(c.what);
    const int descriptors = OpenDescriptors();
    TextFile file;
    AssignFile(file, c.name);
    try {
        Reset(file);
        ADD_FAILURE() << "opened";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.Message(), c.message);
        EXPECT_EQ(error.ErrorCode, c.code);
    }
    EXPECT_EQ(OpenDescriptors(), descriptors) << "a refused open keeps no descriptor";
    EXPECT_THROW(Eof(file), EInOutError);
}

} // namespace textfiletest
