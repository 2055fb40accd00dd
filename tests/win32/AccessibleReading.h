#pragma once

// Reading a window's accessible objects as a screen reader does, for the backend's accessibility
// tests and for the probe the end-to-end scenarios read the running game with.

#include "WideText.h"

#include <windows.h>
#include <oleacc.h>

#include <string>
#include <utility>

namespace wintest {

// An interface pointer released when it goes.
template <typename Interface>
class Held {
public:
    Held() = default;
    explicit Held(Interface* pointer) : pointer_(pointer) {}
    ~Held()
    {
        if (pointer_)
            pointer_->Release();
    }
    Held(Held&& other) noexcept : pointer_(other.pointer_) { other.pointer_ = nullptr; }
    Held& operator=(Held&& other) noexcept
    {
        std::swap(pointer_, other.pointer_);
        return *this;
    }
    Interface* operator->() const { return pointer_; }
    Interface* get() const { return pointer_; }
    Interface** out() { return &pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

private:
    Interface* pointer_ = nullptr;
};

inline VARIANT Child(long id)
{
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

// A text the system handed over, in UTF-8, and freed; empty for none.
inline std::string TakeText(BSTR text)
{
    if (!text)
        return {};
    std::string utf8 = Narrow(std::wstring_view(text, SysStringLen(text)));
    SysFreeString(text);
    return utf8;
}

// Empty when the object or element has no name.
inline std::string NameOf(IAccessible* object, long id = CHILDID_SELF)
{
    BSTR name = nullptr;
    if (object->get_accName(Child(id), &name) != S_OK)
        return {};
    return TakeText(name);
}

// A property given as a number (a role, a state), or -1 when it cannot be read.
inline long NumberOf(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*), IAccessible* object, long id)
{
    VARIANT value;
    VariantInit(&value);
    return (object->*get)(Child(id), &value) == S_OK && value.vt == VT_I4 ? value.lVal : -1;
}

inline long RoleOf(IAccessible* object, long id = CHILDID_SELF)
{
    return NumberOf(&IAccessible::get_accRole, object, id);
}

inline long StateOf(IAccessible* object, long id = CHILDID_SELF)
{
    return NumberOf(&IAccessible::get_accState, object, id);
}

// A window's object: its client area, unless another is asked for.
inline Held<IAccessible> ObjectOfWindow(HWND hwnd, LONG which = OBJID_CLIENT)
{
    Held<IAccessible> object;
    AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(which), __uuidof(IAccessible), reinterpret_cast<void**>(object.out()));
    return object;
}

} // namespace wintest
