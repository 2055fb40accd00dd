// Binding by name on the real widgets: each control the layout creates sits in the field of its
// name and class with its widget made, each event calls the handler it names, and the creation
// handler runs last.

#include "Dialogs.h"
#include "FormFixture.h"
#include "StdCtrls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A form that records what the binding does to it. CreateFromText reads the layout, the pairs from
// Bindings() tie the layout's names to these fields and methods, and each handler then logs its
// name and sender in calls. The tests compare that log and the fields with what the layout asks
// for.
class TBindingForm : public TForm {
public:
    using TForm::TForm;
    const char* ClassName() const override { return "TBindingForm"; }

    // Declared in another order than the layout creates them, and two of each class, so that
    // binding by position or by class would put a control in the wrong field.
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TEdit* Edit1 = nullptr;
    TEdit* Edit2 = nullptr;
    TLabel* Label1 = nullptr;

    // Equality covers the handler's name and the sender's address, so comparing two vectors of
    // calls checks order, number and sender at once.
    struct Call {
        std::string handler;
        TObject* sender;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
    // Both flags are snapshots taken inside FormCreate. They start false, so a creation handler
    // that never runs fails the test as well.
    bool everyFieldSetAtCreation = false;
    bool everyWidgetMadeAtCreation = false;

    void FormCreate(TObject* sender)
    {
        calls.push_back({"FormCreate", sender});
        everyFieldSetAtCreation = Button1 && Button2 && Edit1 && Edit2 && Label1;
        // The && order matters: WidgetOf is reached only once all five pointers are known to be
        // set. Window() asks the same of the form itself.
        everyWidgetMadeAtCreation = everyFieldSetAtCreation && WidgetOf(Button1) && WidgetOf(Button2) &&
                                    WidgetOf(Edit1) && WidgetOf(Edit2) && Window();
    }
    void FirstClick(TObject* sender) { calls.push_back({"FirstClick", sender}); }
    void SecondClick(TObject* sender) { calls.push_back({"SecondClick", sender}); }

protected:
    std::string LayoutName() const override { return "Binding.form"; }
    FormBindings Bindings() override
    {
        // The strings must match the names in the layout text. SecondClick is listed before
        // FirstClick while the layout names FirstClick first, so pairing handlers by position
        // would show up as a wrong call.
        return {{Field("Button1", Button1), Field("Button2", Button2), Field("Edit1", Edit1), Field("Edit2", Edit2),
                 Field("Label1", Label1)},
                {Handler("SecondClick", this, &TBindingForm::SecondClick),
                 Handler("FirstClick", this, &TBindingForm::FirstClick),
                 Handler("FormCreate", this, &TBindingForm::FormCreate)}};
    }
};

// Creation order is Label1, Edit2, Button2, Edit1, Button1. Filling fields by position would put
// Label1 in Button1, and filling them by class would put Edit2 in Edit1. The click handlers are
// crossed too: Button2 names FirstClick and Button1 names SecondClick, so the number in a button's
// name gives no hint.
const char* const BindingLayout = R"(object Form1: TBindingForm
  OnCreate = FormCreate
  object Label1: TLabel
    Caption = 'Eerst'
  end
  object Edit2: TEdit
    Left = 20
    Text = 'twee'
  end
  object Button2: TButton
    Left = 40
    Caption = 'Tweede'
    OnClick = FirstClick
  end
  object Edit1: TEdit
    Left = 60
    Text = 'een'
  end
  object Button1: TButton
    Left = 80
    Caption = 'Eerste'
    OnClick = SecondClick
  end
end
)";

TEST(Binding, EachFieldHoldsTheControlOfItsNameAndClass)
{
    DialogRecorder dialogs;
    TBindingForm form(nullptr);
    form.CreateFromText(Unscaled(BindingLayout), "Binding.form");

    const std::pair<TControl*, std::string> fields[] = {
        {form.Button1, "Button1"}, {form.Button2, "Button2"}, {form.Edit1, "Edit1"},
        {form.Edit2, "Edit2"},     {form.Label1, "Label1"},
    };
    for (const auto& [control, name] : fields) {
        SCOPED_TRACE(name);
        // A null field ends the test here, before the lines below dereference it; the trace adds
        // the field's name to the failure.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->Name, name);
        EXPECT_EQ(form.FindControl(name), control);
        EXPECT_EQ(control->Parent(), &form);
    }
    EXPECT_EQ(form.Button1->Caption.Get(), "Eerste");
    EXPECT_EQ(form.Button2->Caption.Get(), "Tweede");
    EXPECT_EQ(form.Edit1->Text.Get(), "een");
    EXPECT_EQ(form.Edit2->Text.Get(), "twee");
    EXPECT_EQ(form.Label1->Caption.Get(), "Eerst");
    // The widgets carry the same values the fields show.
    EXPECT_EQ(static_cast<QPushButton*>(WidgetOf(form.Button1))->text(), QStringLiteral("Eerste"));
    // Only Edit2 has Left = 20 in the layout, so this position also tells its widget from the
    // others.
    EXPECT_EQ(WidgetOf(form.Edit2)->x(), 20);
}

TEST(Binding, EventsCallTheHandlerTheyNameWithTheirControlAsSender)
{
    DialogRecorder dialogs;
    TBindingForm form(nullptr);
    form.CreateFromText(Unscaled(BindingLayout), "Binding.form");
    // Building the form has already logged FormCreate; clearing leaves only the clicks below to
    // compare.
    form.calls.clear();

    PressThroughWidget(form.Button1);
    PressThroughWidget(form.Button2);
    // The first two presses start at the widget, this one at the control itself. Both routes must
    // end in the same handler with the control, not the widget, as sender.
    form.Button1->Click();

    const std::vector<TBindingForm::Call> expected = {
        {"SecondClick", form.Button1},
        {"FirstClick", form.Button2},
        {"SecondClick", form.Button1},
    };
    EXPECT_EQ(form.calls, expected);
}

TEST(Binding, TheCreationHandlerRunsOnceAndLastWithTheFormAsSender)
{
    DialogRecorder dialogs;
    TBindingForm form(nullptr);
    form.CreateFromText(Unscaled(BindingLayout), "Binding.form");
    // A list of exactly one call also fails when FormCreate runs twice or a click handler runs
    // during building.
    const std::vector<TBindingForm::Call> expected = {{"FormCreate", &form}};
    EXPECT_EQ(form.calls, expected);
    EXPECT_TRUE(form.everyFieldSetAtCreation);
    EXPECT_TRUE(form.everyWidgetMadeAtCreation);
    // Built, not yet shown.
    EXPECT_FALSE(form.Showing());
}

} // namespace
