// The surface's painted items for assistive technology, on the system's accessibility objects
// (IAccessible). The surface answers with an object of its own that wraps the system's object
// for it: the system's answers for the surface itself and for its windowed controls, ours for the
// painted items, which come first, in creation order, as they lie below the controls.

#include "SystemLibrary.h"
#include "Win32Accessible.h"
#include "WideText.h"

#include <oleacc.h>

#include <atomic>
#include <iterator>
#include <optional>
#include <vector>

namespace win32backend {

using backend::AccessibleItem;
using backend::AccessibleRole;

namespace {

// The system's accessibility and COM libraries, loaded at the first question.
struct Library {
    decltype(&::CreateStdAccessibleObject) createStandard = nullptr;
    decltype(&::LresultFromObject) lresultFromObject = nullptr;
    decltype(&::AccessibleObjectFromWindow) objectFromWindow = nullptr;
    decltype(&::SysAllocStringLen) allocString = nullptr;
    bool loaded = false;
};

const Library& System()
{
    static const Library library = [] {
        Library found;
        const SystemLibrary com(L"ole32.dll"), automation(L"oleaut32.dll"), accessibility(L"oleacc.dll");
        const auto initialize = com.Find<decltype(&::CoInitializeEx)>("CoInitializeEx");
        found.createStandard = accessibility.Find<decltype(found.createStandard)>("CreateStdAccessibleObject");
        found.lresultFromObject = accessibility.Find<decltype(found.lresultFromObject)>("LresultFromObject");
        found.objectFromWindow = accessibility.Find<decltype(found.objectFromWindow)>("AccessibleObjectFromWindow");
        found.allocString = automation.Find<decltype(found.allocString)>("SysAllocStringLen");
        found.loaded = initialize && found.createStandard && found.lresultFromObject && found.objectFromWindow &&
                       found.allocString;
        // Handing an object to another program goes through COM on the window's own thread. Its
        // answer does not matter: if the thread has COM already, in whatever kind, that serves.
        if (found.loaded)
            initialize(nullptr, COINIT_APARTMENTTHREADED);
        return found;
    }();
    return library;
}

HRESULT Text(const std::string& text, BSTR* out)
{
    if (!out)
        return E_INVALIDARG;
    const std::wstring wide = Widen(text);
    *out = System().allocString(wide.c_str(), static_cast<UINT>(wide.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

long ChildOf(const VARIANT& child)
{
    return child.vt == VT_I4 ? child.lVal : -1;
}

HRESULT Put(VARIANT* out, long value)
{
    if (!out)
        return E_INVALIDARG;
    out->vt = VT_I4;
    out->lVal = value;
    return S_OK;
}

// The system's role for each of the core's, in the order the core names them.
constexpr long kRoles[] = {ROLE_SYSTEM_STATICTEXT, ROLE_SYSTEM_GRAPHIC, ROLE_SYSTEM_TABLE, ROLE_SYSTEM_CELL};
static_assert(std::size(kRoles) == static_cast<std::size_t>(AccessibleRole::Cell) + 1);

// An object of the system's accessibility interface that answers nothing itself but what the
// object it wraps answers; the objects below answer their own questions and leave the rest.
class Forwarding : public IAccessible {
public:
    explicit Forwarding(IAccessible* inner) : inner_(inner) {}
    virtual ~Forwarding()
    {
        if (inner_)
            inner_->Release();
    }
    Forwarding(const Forwarding&) = delete;
    Forwarding& operator=(const Forwarding&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override
    {
        if (!out)
            return E_POINTER;
        if (IsEqualIID(id, __uuidof(IUnknown)) || IsEqualIID(id, __uuidof(IDispatch)) || IsEqualIID(id, __uuidof(IAccessible))) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    // Without an object to wrap, it knows none of these.
#define TORNAKEL_FORWARD(method, parameters, arguments)                   \
    HRESULT STDMETHODCALLTYPE method parameters override                  \
    {                                                                     \
        return inner_ ? inner_->method arguments : DISP_E_MEMBERNOTFOUND; \
    }
    TORNAKEL_FORWARD(get_accParent, (IDispatch** parent), (parent))
    TORNAKEL_FORWARD(get_accChildCount, (long* count), (count))
    TORNAKEL_FORWARD(get_accChild, (VARIANT child, IDispatch** out), (child, out))
    TORNAKEL_FORWARD(get_accName, (VARIANT child, BSTR* name), (child, name))
    TORNAKEL_FORWARD(get_accValue, (VARIANT child, BSTR* value), (child, value))
    TORNAKEL_FORWARD(get_accDescription, (VARIANT child, BSTR* text), (child, text))
    TORNAKEL_FORWARD(get_accRole, (VARIANT child, VARIANT* role), (child, role))
    TORNAKEL_FORWARD(get_accState, (VARIANT child, VARIANT* state), (child, state))
    TORNAKEL_FORWARD(get_accHelp, (VARIANT child, BSTR* help), (child, help))
    TORNAKEL_FORWARD(get_accHelpTopic, (BSTR* file, VARIANT child, long* topic), (file, child, topic))
    TORNAKEL_FORWARD(get_accKeyboardShortcut, (VARIANT child, BSTR* keys), (child, keys))
    TORNAKEL_FORWARD(get_accFocus, (VARIANT* child), (child))
    TORNAKEL_FORWARD(get_accSelection, (VARIANT* children), (children))
    TORNAKEL_FORWARD(get_accDefaultAction, (VARIANT child, BSTR* action), (child, action))
    TORNAKEL_FORWARD(accSelect, (long flags, VARIANT child), (flags, child))
    TORNAKEL_FORWARD(accLocation, (long* left, long* top, long* width, long* height, VARIANT child),
                     (left, top, width, height, child))
    TORNAKEL_FORWARD(accNavigate, (long direction, VARIANT start, VARIANT* end), (direction, start, end))
    TORNAKEL_FORWARD(accHitTest, (long x, long y, VARIANT* child), (x, y, child))
    TORNAKEL_FORWARD(accDoDefaultAction, (VARIANT child), (child))
    TORNAKEL_FORWARD(put_accName, (VARIANT child, BSTR name), (child, name))
    TORNAKEL_FORWARD(put_accValue, (VARIANT child, BSTR value), (child, value))
#undef TORNAKEL_FORWARD

protected:
    IAccessible* inner_;

private:
    std::atomic<ULONG> references_{1};
};

// A windowed control with the name the core gave it; the system answers all else.
class Named : public Forwarding {
public:
    Named(IAccessible* inner, std::string name) : Forwarding(inner), name_(std::move(name)) {}

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        return ChildOf(child) == CHILDID_SELF ? Text(name_, name) : Forwarding::get_accName(child, name);
    }

private:
    std::string name_;
};

// The answer to WM_GETOBJECT for a window's client area: the system's own object for it, wrapped
// in one of ours (`wrap`); 0, which leaves it to the system, when the system cannot make it.
template <typename Wrap>
LRESULT Answer(HWND hwnd, WPARAM wParam, Wrap wrap)
{
    IAccessible* standard = nullptr;
    if (!System().loaded ||
        FAILED(System().createStandard(hwnd, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&standard))))
        return 0;
    IAccessible* object = wrap(standard);
    const LRESULT result = System().lresultFromObject(__uuidof(IAccessible), wParam, object);
    object->Release();
    return result > 0 ? result : 0;
}

} // namespace

// What the objects handed out share with the window: the core that describes the items. `events`
// is null once the window has gone.
struct SurfaceAccessibility::State {
    HWND surface = nullptr;
    backend::WindowEvents* events = nullptr;

    // An item at a place among those the core described, or null (also once the window has gone).
    const AccessibleItem* Item(backend::AccessiblePlace place)
    {
        return events ? events->AccessibleItemAt(place) : nullptr;
    }

    // An item's number among the surface's own children: a cell's is its own, which the surface
    // names in the events it sends, so that a cell can be asked about through the surface.
    static long Id(backend::AccessiblePlace place)
    {
        return place.cell < 0 ? place.item + 1 : static_cast<long>(((place.item + 1) << 16) | (place.cell + 1));
    }

    // A painted item by its number among the surface's children (from 1), or a cell by its own
    // number there (see Id); null for any other number.
    const AccessibleItem* ById(long id)
    {
        const bool cell = id >= 0x10000;
        const backend::AccessiblePlace place{static_cast<int>(cell ? (id >> 16) - 1 : id - 1),
                                             static_cast<int>(cell ? (id & 0xFFFF) - 1 : -1)};
        return !cell || place.cell >= 0 ? Item(place) : nullptr;
    }

    // The painted item on top at a point of the screen, as the core finds it.
    std::optional<backend::AccessiblePlace> At(long x, long y)
    {
        POINT point{x, y};
        ScreenToClient(surface, &point);
        return events ? events->AccessibleItemAt(point.x, point.y) : std::nullopt;
    }
};

namespace {

using State = SurfaceAccessibility::State;

// An object that answers for the painted items it holds (Painted finds them by their number) what
// they are called, what they are, whether they show and where they lie. Anything else goes to
// the object it wraps; with none, it is no child of this one.
class PaintedObject : public Forwarding {
public:
    PaintedObject(IAccessible* inner, std::shared_ptr<State> state) : Forwarding(inner), state_(std::move(state)) {}

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        if (const AccessibleItem* item = Painted(child))
            return Text(state_->events->AccessibleName(*item), name);
        return inner_ ? Forwarding::get_accName(child, name) : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        if (const AccessibleItem* item = Painted(child))
            return Put(role, kRoles[static_cast<int>(item->role)]);
        return inner_ ? Forwarding::get_accRole(child, role) : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        if (const AccessibleItem* item = Painted(child)) {
            const bool shown = state_->events->AccessibleVisible(*item) && IsWindowVisible(state_->surface);
            return Put(state, STATE_SYSTEM_READONLY | (shown ? 0 : STATE_SYSTEM_INVISIBLE));
        }
        return inner_ ? Forwarding::get_accState(child, state) : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override
    {
        const AccessibleItem* item = Painted(child);
        if (!item)
            return inner_ ? Forwarding::accLocation(left, top, width, height, child) : E_INVALIDARG;
        if (!left || !top || !width || !height)
            return E_INVALIDARG;
        const backend::Rect box = state_->events->AccessibleBox(*item);
        POINT corner{box.left, box.top};
        ClientToScreen(state_->surface, &corner);
        *left = corner.x;
        *top = corner.y;
        *width = box.width;
        *height = box.height;
        return S_OK;
    }

protected:
    virtual const AccessibleItem* Painted(const VARIANT& child) = 0;

    std::shared_ptr<State> state_;
};

// A grid of painted items as a table, its cells as its children.
class TableObject : public PaintedObject {
public:
    TableObject(std::shared_ptr<State> state, int table) : PaintedObject(nullptr, std::move(state)), table_(table) {}

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override
    {
        if (!parent)
            return E_INVALIDARG;
        *parent = nullptr;
        if (!Here())
            return RPC_E_DISCONNECTED;
        return System().objectFromWindow(state_->surface, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IDispatch),
                                         reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override
    {
        if (!count)
            return E_INVALIDARG;
        const AccessibleItem* table = Here();
        *count = table ? static_cast<long>(table->cells.size()) : 0;
        return table ? S_OK : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override
    {
        if (!out)
            return E_INVALIDARG;
        *out = nullptr;
        return Painted(child) ? S_FALSE : E_INVALIDARG;  // a cell has no object of its own
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override
    {
        if (!child)
            return E_INVALIDARG;
        if (!Here())
            return RPC_E_DISCONNECTED;
        // A cell there, or the table itself between its cells (the cell's number then is 0, the
        // table's own).
        if (const auto place = state_->At(x, y); place && place->item == table_)
            return Put(child, place->cell + 1);
        child->vt = VT_EMPTY;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override
    {
        if (!child)
            return E_INVALIDARG;
        child->vt = VT_EMPTY;
        return S_FALSE;
    }

private:
    const AccessibleItem* Here()
    {
        const AccessibleItem* table = state_->Item({table_, -1});
        return table && table->role == AccessibleRole::Table ? table : nullptr;
    }

    // The table itself or one of its cells, counted from 1.
    const AccessibleItem* Painted(const VARIANT& child) override
    {
        const long id = ChildOf(child);
        return Here() && id >= 0 ? state_->Item({table_, static_cast<int>(id - 1)}) : nullptr;
    }

    int table_;
};

// The surface: the system's own object for it, with the painted items as its first children.
class SurfaceObject : public PaintedObject {
public:
    using PaintedObject::PaintedObject;

    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override
    {
        if (!count)
            return E_INVALIDARG;
        if (!state_->events)
            return RPC_E_DISCONNECTED;
        *count = static_cast<long>(state_->events->AccessibleItems().size() + Windows().size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override
    {
        if (!out)
            return E_INVALIDARG;
        *out = nullptr;
        if (!state_->events)
            return RPC_E_DISCONNECTED;
        const long id = ChildOf(child);
        const auto& items = state_->events->AccessibleItems();
        const std::vector<HWND> windows = Windows();
        if (id > static_cast<long>(items.size()) && id <= static_cast<long>(items.size() + windows.size()))
            return System().objectFromWindow(windows[static_cast<std::size_t>(id) - items.size() - 1],
                                             static_cast<DWORD>(OBJID_WINDOW), __uuidof(IDispatch),
                                             reinterpret_cast<void**>(out));
        const AccessibleItem* item = state_->ById(id);
        if (!item)
            return E_INVALIDARG;
        if (item->role != AccessibleRole::Table)
            return S_FALSE;  // a simple element, asked about through the surface
        *out = new TableObject(state_, static_cast<int>(id - 1));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        return Painted(child) ? DISP_E_MEMBERNOTFOUND : Forwarding::get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override
    {
        return Painted(child) ? DISP_E_MEMBERNOTFOUND : Forwarding::get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        return Painted(child) ? DISP_E_MEMBERNOTFOUND : Forwarding::get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override
    {
        return Painted(start) ? E_NOTIMPL : Forwarding::accNavigate(direction, start, end);
    }
    // The windowed controls lie above every painted item, which the core finds on top of each
    // other.
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override
    {
        const HRESULT answer = Forwarding::accHitTest(x, y, child);
        if (answer != S_OK || !child || child->vt != VT_I4 || child->lVal != CHILDID_SELF || !state_->events)
            return answer;
        const auto place = state_->At(x, y);
        if (!place)
            return S_OK;
        if (state_->Item({place->item, -1})->role != AccessibleRole::Table)
            return Put(child, place->item + 1);
        child->vt = VT_DISPATCH;
        child->pdispVal = new TableObject(state_, place->item);
        return S_OK;
    }

private:
    // A painted item or a cell asked about through the surface; null for the surface itself and
    // its windowed controls.
    const AccessibleItem* Painted(const VARIANT& child) override
    {
        const long id = ChildOf(child);
        return id == CHILDID_SELF ? nullptr : state_->ById(id);
    }

    // The windowed controls in their order on the surface, which is the tab order.
    std::vector<HWND> Windows() const
    {
        std::vector<HWND> windows;
        for (HWND child = GetWindow(state_->surface, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            windows.push_back(child);
        return windows;
    }
};

} // namespace

SurfaceAccessibility::SurfaceAccessibility(HWND surface, backend::WindowEvents& events)
    : state_(std::make_shared<State>(State{surface, &events}))
{
}

SurfaceAccessibility::~SurfaceAccessibility()
{
    state_->events = nullptr;
}

LRESULT SurfaceAccessibility::Answer(WPARAM wParam)
{
    return win32backend::Answer(state_->surface, wParam,
                                [this](IAccessible* standard) { return new SurfaceObject(standard, state_); });
}

void SurfaceAccessibility::NameChanged(backend::AccessiblePlace place)
{
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, state_->surface, OBJID_CLIENT, State::Id(place));
}

void SurfaceAccessibility::ItemsChanged()
{
    NotifyWinEvent(EVENT_OBJECT_REORDER, state_->surface, OBJID_CLIENT, CHILDID_SELF);
}

LRESULT AnswerNamed(HWND control, const std::string& name, WPARAM wParam)
{
    return Answer(control, wParam, [&name](IAccessible* standard) { return new Named(standard, name); });
}

} // namespace win32backend
