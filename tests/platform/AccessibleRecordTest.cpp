// What the core tells assistive technology about a form's painted controls, whatever the backend:
// nothing until it asks, the items described once, and a changed name announced once, at its
// place among the items; a grid added or the form going makes the items read afresh.

#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Headless.h"
#include "StdCtrls.h"
#include "Unscaled.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using backend::AccessiblePlace;

class TBoardForm : public TForm {
public:
    using TForm::TForm;
    const char* ClassName() const override { return "TBoardForm"; }
    TLabel* Label1 = nullptr;
    TShape* Shape1 = nullptr;
    TShape* Shape2 = nullptr;
    TShape* Shape3 = nullptr;
    TShape* Shape4 = nullptr;

    // Shapes 2 to 4 in one row; a cell's name says its colour.
    void AddBoard()
    {
        TAccessibleGrid grid;
        grid.Name = "Bord";
        grid.Rows = 1;
        grid.Columns = 3;
        grid.Cells = {Shape2, Shape3, Shape4};
        grid.CellName = [this](int, int column) {
            const TShape* cell = std::vector<TShape*>{Shape2, Shape3, Shape4}[static_cast<std::size_t>(column - 1)];
            return "kolom " + std::to_string(column) + (cell->Brush.Color.Get() == clRed ? ": rood" : ": leeg");
        };
        AddAccessibleGrid(std::move(grid));
    }

    headless::Window& Screen() const { return dynamic_cast<headless::Window&>(*Window()); }

protected:
    std::string LayoutName() const override { return "Board.form"; }
    FormBindings Bindings() override
    {
        return {{Field("Label1", Label1), Field("Shape1", Shape1), Field("Shape2", Shape2), Field("Shape3", Shape3),
                 Field("Shape4", Shape4)},
                {}};
    }
};

const char* const BoardLayout = R"(object Form1: TBoardForm
  object Label1: TLabel
    Caption = 'Beurt: rood'
  end
  object Shape1: TShape
  end
  object Shape2: TShape
  end
  object Shape3: TShape
  end
  object Shape4: TShape
  end
end
)";

class AccessibleRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.CreateFromText(Unscaled(BoardLayout), "Board.form");
        form.Shape1->AccessibleName = "Schijf";
    }

    // Reads the items, as assistive technology does when it first asks.
    const std::vector<backend::AccessibleItem>& Read() { return form.Screen().Events().AccessibleItems(); }

    DialogRecorder dialogs;
    TBoardForm form{nullptr};
};

TEST_F(AccessibleRecordTest, NothingIsAnnouncedBeforeAssistiveTechnologyReadsTheItems)
{
    form.AddBoard();
    form.Shape3->Brush.Color = clRed;
    form.Label1->Caption = "Beurt: geel";
    EXPECT_TRUE(form.Screen().Announced.empty());
    EXPECT_EQ(form.Screen().ItemsChanged, 0) << "nothing read, nothing to take back";

    const auto& items = Read();
    ASSERT_EQ(items.size(), 3u);  // the label, the disc, the board with its cells
    EXPECT_EQ(form.Screen().Events().AccessibleName(items[2].cells[1]), "kolom 2: rood");
    EXPECT_EQ(&Read(), &items) << "described once, the same list after";
}

TEST_F(AccessibleRecordTest, AChangedNameIsAnnouncedOnceAtItsPlace)
{
    form.AddBoard();
    Read();
    // Repainted twice for the new piece, and unchanged ones repainted too.
    form.Shape4->Brush.Color = clRed;
    form.Shape4->Brush.Color = clRed;
    form.Shape2->Brush.Color = clWhite;
    form.Shape1->Brush.Color = clYellow;
    form.Label1->Caption = "Beurt: geel";
    form.Label1->Caption = "Beurt: geel";
    EXPECT_EQ(form.Screen().Announced, (std::vector<AccessiblePlace>{{2, 2}, {0, -1}}));

    // Back to what was first heard is news again.
    form.Screen().Announced.clear();
    form.Shape4->Brush.Color = clWhite;
    EXPECT_EQ(form.Screen().Announced, (std::vector<AccessiblePlace>{{2, 2}}));
}

TEST_F(AccessibleRecordTest, AGridAddedAfterTheItemsWereReadMakesThemReadAfresh)
{
    const std::size_t before = Read().size();
    EXPECT_EQ(before, 5u);  // the label and four shapes
    form.AddBoard();
    EXPECT_EQ(form.Screen().ItemsChanged, 1);
    form.Shape3->Brush.Color = clRed;
    EXPECT_TRUE(form.Screen().Announced.empty()) << "not read since";
    EXPECT_EQ(Read().size(), 3u);
    form.Shape3->Brush.Color = clWhite;
    EXPECT_EQ(form.Screen().Announced, (std::vector<AccessiblePlace>{{2, 1}}));
}

} // namespace
