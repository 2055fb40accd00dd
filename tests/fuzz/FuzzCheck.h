#pragma once

// What the fuzz targets share: a failed check prints what went wrong and aborts, so that both
// libFuzzer and the corpus replay stop on it with the input that caused it.

#include <cstdio>
#include <cstdlib>
#include <string>

#define FUZZ_CHECK(condition, detail)                                                              \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n  %s\n", __FILE__, __LINE__, #condition, \
                         std::string(detail).c_str());                                            \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// Bytes shown so that every one of them can be read back: printable ASCII as it is, the rest
// as \xNN.
inline std::string Visible(const std::string& bytes)
{
    static const char* const hex = "0123456789abcdef";
    std::string shown;
    for (unsigned char byte : bytes) {
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            shown += static_cast<char>(byte);
        } else {
            shown += "\\x";
            shown += hex[byte >> 4];
            shown += hex[byte & 15];
        }
    }
    return shown;
}
