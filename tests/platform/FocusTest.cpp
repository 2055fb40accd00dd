// The focus rule the core keeps for every backend, on the backend with no screen: the first focus,
// Tab and Shift+Tab along the tab order, and a control disabled or hidden while it has the focus.

#include "Dialogs.h"
#include "Forms.h"
#include "Headless.h"
#include "StdCtrls.h"
#include "Unscaled.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TFocusForm : public TForm {
public:
    using TForm::TForm;
    const char* ClassName() const override { return "TFocusForm"; }
    TEdit* Edit1 = nullptr;
    TEdit* Edit2 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TMemo* Memo1 = nullptr;

    void PressTab(bool backwards = false) { dynamic_cast<headless::Window&>(*Window()).PressTab(backwards); }
    std::string Focused() const { return FocusedControl() ? FocusedControl()->Name : "(none)"; }

protected:
    std::string LayoutName() const override { return "Focus.form"; }
    FormBindings Bindings() override
    {
        return {{Field("Edit1", Edit1), Field("Edit2", Edit2), Field("Button1", Button1), Field("Button2", Button2),
                 Field("Memo1", Memo1)},
                {}};
    }
};

// Tab order (Button1, Memo1, Edit2, Edit1, Button2) differs from creation order; the disabled
// button and the hidden entry box come first in it and can take no focus.
const char* const FocusLayout = R"(object Form1: TFocusForm
  object Edit1: TEdit
    TabOrder = 3
  end
  object Button1: TButton
    Enabled = False
    TabOrder = 0
  end
  object Button2: TButton
    TabOrder = 4
  end
  object Memo1: TMemo
    TabOrder = 1
  end
  object Edit2: TEdit
    TabOrder = 2
    Visible = False
  end
end
)";

class FocusRule : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.CreateFromText(Unscaled(FocusLayout), "Focus.form");
        form.Show();
    }

    TControl* Control(const std::string& name) const { return form.FindControl(name); }

    DialogRecorder dialogs;
    TFocusForm form{nullptr};
};

// Given once, at the first showing: a window hidden and shown again keeps its focus where it was.
TEST_F(FocusRule, TheFirstFocusGoesToTheFirstControlInTabOrderThatCanTakeItOnce)
{
    EXPECT_EQ(form.Focused(), "Memo1");
    form.Edit1->Peer()->SetFocus();
    form.Hide();
    form.Show();
    EXPECT_EQ(form.Focused(), "Edit1");
}

TEST_F(FocusRule, TabAndShiftTabFollowTheTabOrderAroundAndSkipWhatCannotTakeTheFocus)
{
    for (bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "Shift+Tab" : "Tab");
        form.Memo1->Peer()->SetFocus();
        std::vector<std::string> visited;
        for (int i = 0; i < 4; ++i) {
            form.PressTab(backwards);
            visited.push_back(form.Focused());
        }
        EXPECT_EQ(visited, backwards ? (std::vector<std::string>{"Button2", "Edit1", "Memo1", "Button2"})
                                     : (std::vector<std::string>{"Edit1", "Button2", "Memo1", "Edit1"}));
    }
}

// A control disabled or hidden while it has the focus takes it with it: no control has it, and
// Tab goes on from that control. Taking the enabling or the showing of another control, or
// disabling it while it has no focus, moves the focus nowhere.
TEST_F(FocusRule, AControlDisabledOrHiddenWithTheFocusLeavesItWithNoControlAndTabGoesOnFromIt)
{
    const struct {
        const char* control;
        bool hide;
        bool backwards;
        const char* then;
    } cases[] = {
        {"Memo1", false, false, "Edit1"},   {"Edit1", false, false, "Button2"}, {"Button2", false, false, "Memo1"},
        {"Edit1", false, true, "Memo1"},    {"Button2", false, true, "Edit1"},  {"Memo1", false, true, "Button2"},
        {"Memo1", true, false, "Edit1"},    {"Edit1", true, true, "Memo1"},     {"Button2", true, false, "Memo1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.control) + (c.hide ? " hidden" : " disabled") +
                     (c.backwards ? ", then Shift+Tab" : ", then Tab"));
        TControl* control = Control(c.control);
        control->Peer()->SetFocus();
        ASSERT_EQ(form.Focused(), c.control);
        (c.hide ? control->Visible : control->Enabled) = false;
        EXPECT_EQ(form.Focused(), "(none)");
        form.PressTab(c.backwards);
        EXPECT_EQ(form.Focused(), c.then);
        (c.hide ? control->Visible : control->Enabled) = true;
    }

    form.Edit1->Peer()->SetFocus();
    form.Button2->Enabled = false;
    form.Memo1->Visible = false;
    EXPECT_EQ(form.Focused(), "Edit1") << "the focus stays where it was";
}

TEST_F(FocusRule, WithNoControlThatCanTakeTheFocusTabLeavesItWithNone)
{
    form.Memo1->Peer()->SetFocus();
    form.Edit1->Enabled = false;
    form.Button2->Visible = false;
    form.Memo1->Enabled = false;
    ASSERT_EQ(form.Focused(), "(none)");
    for (bool backwards : {false, true}) {
        form.PressTab(backwards);
        EXPECT_EQ(form.Focused(), "(none)");
    }
    form.Edit1->Enabled = true;
    form.PressTab(true);
    EXPECT_EQ(form.Focused(), "Edit1");
}

} // namespace
