#include "OpenFiles.h"

#include <io.h>

// The reader opens through the C library's descriptors, which stand for the system's handles:
// every descriptor that has a handle is an open file. The library gives out no more than these.
int OpenDescriptors()
{
    constexpr int kMostDescriptors = 2048;
    int count = 0;
    for (int fd = 0; fd < kMostDescriptors; ++fd)
        if (_get_osfhandle(fd) != -1)
            ++count;
    return count;
}
