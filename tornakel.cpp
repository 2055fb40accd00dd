/*
 * Prints a one-line notice to standard output and reports success, opening no window.
 */
#include <cstdio>

int main()
{
    std::puts("tornakel: the window is not there yet.");
    return 0;
}
