#include "OpenFiles.h"

#include <fcntl.h>

// The browser build's C library keeps its own table of descriptors, with no folder that lists
// them: every descriptor it answers for is an open file. It gives out no more than these.
int OpenDescriptors()
{
    constexpr int kMostDescriptors = 4096;
    int count = 0;
    for (int fd = 0; fd < kMostDescriptors; ++fd)
        if (::fcntl(fd, F_GETFD) != -1)
            ++count;
    return count;
}
