// Reads the game's window as a screen reader does, from a process of its own, and prints what it
// finds for the end-to-end scenarios to check, one UTF-8 line each.
//
//   accessible_probe tree            the surface's tree: "<depth> <role> <state> <name>" per object,
//                                    a windowed control by its client object
//   accessible_probe listen SECONDS  each name announced as changed on a surface: "changed <name>"

#include "AccessibleReading.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace wintest;

HWND surface = nullptr;

void Print(IAccessible* object, long id, int depth)
{
    std::printf("%d %ld %ld %s\n", depth, RoleOf(object, id), StateOf(object, id), NameOf(object, id).c_str());
    if (id != CHILDID_SELF)
        return;
    long count = 0;
    if (object->get_accChildCount(&count) != S_OK)
        return;
    for (long i = 1; i <= count; ++i) {
        IDispatch* dispatch = nullptr;
        IAccessible* child = nullptr;
        if (object->get_accChild(Child(i), &dispatch) == S_OK && dispatch) {
            dispatch->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&child));
            dispatch->Release();
        }
        HWND window = nullptr;
        if (child && WindowFromAccessibleObject(child, &window) == S_OK && window && window != surface) {
            // A windowed control: what a screen reader reads of it is its client object.
            if (const Held<IAccessible> client = ObjectOfWindow(window))
                std::printf("%d %ld %ld %s\n", depth + 1, RoleOf(client.get()), StateOf(client.get()),
                            NameOf(client.get()).c_str());
            child->Release();
        } else if (child) {
            Print(child, CHILDID_SELF, depth + 1);
            child->Release();
        } else {
            Print(object, i, depth + 1);
        }
    }
}

HWND FindSurface()
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (const HWND frame = FindWindowW(L"TornakelForm", nullptr))
            if (const HWND surface = FindWindowExW(frame, nullptr, L"TornakelSurface", nullptr))
                return surface;
        Sleep(100);
    }
    return nullptr;
}

void CALLBACK Changed(HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG child, DWORD, DWORD)
{
    wchar_t kind[64] = {};
    GetClassNameW(hwnd, kind, 64);
    if (lstrcmpW(kind, L"TornakelSurface") != 0)
        return;
    IAccessible* source = nullptr;
    VARIANT id;
    VariantInit(&id);
    if (AccessibleObjectFromEvent(hwnd, static_cast<DWORD>(object), static_cast<DWORD>(child), &source, &id) != S_OK)
        return;
    BSTR name = nullptr;
    source->get_accName(id, &name);
    std::printf("changed %s\n", TakeText(name).c_str());
    std::fflush(stdout);
    source->Release();
}

} // namespace

int main(int argc, char** argv)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const std::string mode = argc > 1 ? argv[1] : "";
    surface = FindSurface();
    if (!surface) {
        std::fprintf(stderr, "accessible_probe: no game window\n");
        return 1;
    }
    if (mode == "tree") {
        IAccessible* root = nullptr;
        if (AccessibleObjectFromWindow(surface, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                       reinterpret_cast<void**>(&root)) != S_OK) {
            std::fprintf(stderr, "accessible_probe: the surface gives no object\n");
            return 1;
        }
        Print(root, CHILDID_SELF, 0);
        root->Release();
        return 0;
    }
    if (mode == "listen" && argc > 2) {
        DWORD process = 0;
        GetWindowThreadProcessId(surface, &process);
        const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, Changed,
                                                   process, 0, WINEVENT_OUTOFCONTEXT);
        std::printf("listening\n");
        std::fflush(stdout);
        const DWORD end = GetTickCount() + static_cast<DWORD>(std::atoi(argv[2]) * 1000);
        while (GetTickCount() < end) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
        }
        UnhookWinEvent(hook);
        return 0;
    }
    std::fprintf(stderr, "usage: accessible_probe tree | listen SECONDS\n");
    return 2;
}
