// The text file on Linux: causes of a refused open that only its file system has, a file its
// reader may not read, and a process out of descriptors.

#include "TextFileFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using namespace textfiletest;

TEST_F(TextFileTest, AFailedOpenForACauseOnlyLinuxHasRaisesItsMessage)
{
    Write("plain.txt", "text\n");
    fs::create_symlink(PathOf("loop"), PathOf("loop"));
    const OpenErrorCase cases[] = {
        {"a file in place of a folder", PathOf("plain.txt/File1.txt"), "Invalid filename", 3},
        {"a name too long", PathOf(std::string(300, 'n')), "Invalid filename", 3},
        {"any other failure", PathOf("loop"), "I/O error " + std::to_string(ELOOP), ELOOP},
    };
    for (const OpenErrorCase& c : cases)
        ExpectRefused(c);
}

// Runs `body` on a thread of its own that has given up the capabilities to read and search past
// a file's permissions, which root has: the permissions then hold for it as for anybody.
// Capabilities belong to each thread, so the rest of the test program keeps its own.
void WithoutPermissionOverride(const std::function<void()>& body)
{
    std::thread reader([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
        ASSERT_EQ(::syscall(SYS_capget, &header, data), 0) << std::strerror(errno);
        data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        ASSERT_EQ(::syscall(SYS_capset, &header, data), 0) << std::strerror(errno);
        body();
    });
    reader.join();
}

TEST_F(TextFileTest, AFileWithoutReadPermissionIsAccessDenied)
{
    const std::string path = Write("File1.txt", "secret\n");
    fs::permissions(path, fs::perms::none);
    WithoutPermissionOverride([&] {
        TextFile file;
        AssignFile(file, path);
        try {
            Reset(file);
            ADD_FAILURE() << "opened";
        } catch (const EInOutError& error) {
            EXPECT_EQ(error.Message(), "File access denied");
            EXPECT_EQ(error.ErrorCode, 5);
        }
    });
}

TEST_F(TextFileTest, NoDescriptorLeftIsTooManyOpenFiles)
{
    const std::string path = Write("File1.txt", "text\n");
    const auto reset = [](const std::string& name) {
        TextFile file;
        AssignFile(file, name);
        try {
            Reset(file);
        } catch (const EInOutError& error) {
            return std::pair(error.Message(), error.ErrorCode);
        }
        return std::pair(std::string("opened"), 0);
    };
    // The undefined-behaviour sanitizer checks an object's type the first time it meets it there,
    // and needs two descriptors to do so; it remembers what it has checked. So the same failure
    // is met once while descriptors are left, and the sanitized run can take part.
    EXPECT_EQ(reset(PathOf("ontbreekt.txt")), std::pair(std::string("File not found"), 2));

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    low.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> taken;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        taken.push_back(fd);
    const auto [message, code] = reset(path);
    for (int fd : taken)
        ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(message, "Too many open files");
    EXPECT_EQ(code, 4);
}

} // namespace
