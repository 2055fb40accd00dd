#pragma once

// A library of the system's that the program does without until it first needs it (the media
// system, the accessibility and COM libraries): loaded then, from the system's own folder only,
// never from the current folder, which is the game's own and may hold anything. Never unloaded.

#include <windows.h>

class SystemLibrary {
public:
    explicit SystemLibrary(const wchar_t* name)
        : module_(LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
    {
    }

    // One of its functions, as the type of the system's declaration (`decltype(&::Name)`); null
    // when the library or the function is missing.
    template <typename Function>
    Function Find(const char* name) const
    {
        // Through the generic function type, which converts to any other without a warning.
        return module_ ? reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module_, name)))
                       : nullptr;
    }

private:
    HMODULE module_;
};
