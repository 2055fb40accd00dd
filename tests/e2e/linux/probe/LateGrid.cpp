// A window whose four squares are described to assistive technology as a board only when its
// button is pressed: what a screen reader that has read the window already hears of a grid added
// later (tests/e2e/linux/a11y.py, scenario LateGrid).

#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

#include <string>

class TLateGridForm : public TForm {
public:
    using TForm::TForm;
    const char* ClassName() const override { return "TLateGridForm"; }
    TShape* Shape1 = nullptr;
    TShape* Shape2 = nullptr;
    TShape* Shape3 = nullptr;
    TShape* Shape4 = nullptr;
    TButton* Button1 = nullptr;

    void Button1Click(TObject*)
    {
        TAccessibleGrid board;
        board.Name = "Proefbord";
        board.Rows = 2;
        board.Columns = 2;
        board.Cells = {Shape1, Shape2, Shape3, Shape4};
        board.CellName = [](int row, int column) {
            return "rij " + std::to_string(row) + ", kolom " + std::to_string(column);
        };
        AddAccessibleGrid(std::move(board));
    }

protected:
    std::string LayoutName() const override { return "LateGrid.form"; }
    FormBindings Bindings() override
    {
        return {{Field("Shape1", Shape1), Field("Shape2", Shape2), Field("Shape3", Shape3), Field("Shape4", Shape4),
                 Field("Button1", Button1)},
                {Handler("Button1Click", this, &TLateGridForm::Button1Click)}};
    }
};

TLateGridForm* Form1 = nullptr;

int main()
{
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}
