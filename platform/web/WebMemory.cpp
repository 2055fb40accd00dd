// What the program holds on its heap, for the page's long-session test and whoever looks at a page
// that has run for hours: bytes in use by the allocator, which, unlike the size of the WebAssembly
// memory, falls again when they are freed.

#include <emscripten/emscripten.h>
#include <malloc.h>

extern "C" EMSCRIPTEN_KEEPALIVE double tornakel_heap_in_use()
{
    const struct mallinfo heap = mallinfo();
    return static_cast<double>(heap.uordblks) + static_cast<double>(heap.hblkhd);
}
