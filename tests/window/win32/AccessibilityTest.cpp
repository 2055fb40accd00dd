// The platform's forms as a screen reader meets them on Windows: a grid added to a form after the
// reader has read the window is announced with the reorder event on the form's surface, and the
// surface's object then holds it as a table.

#include "Probe.h"
#include "Forms.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "Unscaled.h"
#include "WideText.h"
#include "Win32Backend_p.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <oleacc.h>

#include <string>
#include <vector>

namespace {

namespace probe = contract::probe;

// A form that starts with two plain shapes and no grid, so that the grid can be added while the
// window is already in use.
class TLateGridForm : public TForm {
public:
    using TForm::TForm;
    const char* ClassName() const override { return "TLateGridForm"; }
    TShape* Shape1 = nullptr;
    TShape* Shape2 = nullptr;

    // Call it after the layout has been loaded: the cells are taken from Shape1 and Shape2, which
    // are null until then. One row of two columns matches the two cells given.
    void AddBoard()
    {
        TAccessibleGrid board;
        board.Name = "Proefbord";
        board.Rows = 1;
        board.Columns = 2;
        board.Cells = {Shape1, Shape2};
        board.CellName = [](int row, int column) {
            return "rij " + std::to_string(row) + ", kolom " + std::to_string(column);
        };
        AddAccessibleGrid(std::move(board));
    }

protected:
    std::string LayoutName() const override { return "LateGrid.form"; }
    FormBindings Bindings() override { return {{Field("Shape1", Shape1), Field("Shape2", Shape2)}, {}}; }
};

// The shapes overlap by one pixel column: Shape1 covers 10 to 50 and Shape2 starts at 50.
const char* const LateGridLayout = R"(object Form1: TLateGridForm
  Width = 216
  Height = 139
  object Shape1: TShape
    Left = 10
    Top = 10
    Width = 41
    Height = 41
  end
  object Shape2: TShape
    Left = 50
    Top = 10
    Width = 41
    Height = 41
  end
end
)";

// The windows whose client object was announced as reordered on this thread.
std::vector<HWND>* reordered = nullptr;

// A WinEvent callback gets no pointer of the caller's, so the result goes through the global list.
// Windows other than the form's surface are recorded too, which lets the test notice a stray
// announcement.
void CALLBACK Heard(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG, DWORD, DWORD)
{
    if (event == EVENT_OBJECT_REORDER && object == OBJID_CLIENT && reordered)
        reordered->push_back(hwnd);
}

// The names of the surface's children that say they are tables.
std::vector<std::string> TablesOf(IAccessible* surface)
{
    std::vector<std::string> tables;
    long count = 0;
    // A failed count gives a text that matches no expected list, so it cannot pass for a surface
    // without tables.
    if (surface->get_accChildCount(&count) != S_OK)
        return {"(no children to count)"};
    // Child ids start at 1, because 0 stands for the object itself.
    for (long id = 1; id <= count; ++id) {
        VARIANT child;
        VariantInit(&child);
        child.vt = VT_I4;
        child.lVal = id;
        VARIANT role;
        VariantInit(&role);
        if (surface->get_accRole(child, &role) != S_OK || role.vt != VT_I4 || role.lVal != ROLE_SYSTEM_TABLE)
            continue;
        BSTR name = nullptr;
        std::string text;
        if (surface->get_accName(child, &name) == S_OK && name) {
            // The length comes from the BSTR itself. The caller owns the string and frees it after
            // the copy; a table without a name is still listed, with empty text.
            text = Narrow(std::wstring_view(name, SysStringLen(name)));
            SysFreeString(name);
        }
        tables.push_back(text);
    }
    return tables;
}

TEST(LateGrid, AGridAddedAfterTheWindowWasReadIsAnnouncedAndThenFound)
{
    // Each successful CoInitializeEx, S_FALSE included, needs its own CoUninitialize, and a failed
    // one must have none. The inner block makes the form go before COM is closed.
    const bool initialised = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    {
        TLateGridForm form(nullptr);
        form.CreateFromText(Unscaled(LateGridLayout), "LateGrid.form");
        form.Show();
        probe::Settle(std::chrono::milliseconds(0));
        const HWND surface = win32backend::WindowOf(form.Window())->Surface();
        IAccessible* object = nullptr;
        ASSERT_EQ(AccessibleObjectFromWindow(surface, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                             reinterpret_cast<void**>(&object)),
                  S_OK);
        // Reading the children first puts the reader in the position under test: it has already
        // seen the surface without a table.
        EXPECT_EQ(TablesOf(object), std::vector<std::string>{});

        std::vector<HWND> heard;
        reordered = &heard;
        // Out-of-context events are delivered through this thread's message loop, so the Settle
        // after AddBoard has to run before the hook is removed. The hook covers all threads of
        // this process and no other process.
        const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_REORDER, EVENT_OBJECT_REORDER, nullptr, Heard,
                                                   GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
        ASSERT_NE(hook, nullptr);
        form.AddBoard();
        probe::Settle(std::chrono::milliseconds(0));
        UnhookWinEvent(hook);
        // The list is a local of this block, so the global must not go on pointing at it.
        reordered = nullptr;

        // Exactly one announcement is expected, from the surface; a second one would fail as well.
        EXPECT_EQ(heard, std::vector<HWND>{surface});
        // The object fetched before the grid existed is asked again, so a reader need not fetch a
        // new one to find the table.
        EXPECT_EQ(TablesOf(object), std::vector<std::string>{"Proefbord"});
        object->Release();
    }
    if (initialised)
        CoUninitialize();
}

} // namespace
