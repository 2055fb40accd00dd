// The application's exception handler around every event handler and the creation handler, the
// programmatic click, the application's title, and the start-up's own failures.

#include "Dialogs.h"
#include "FormFixture.h"
#include "StdCtrls.h"
#include "SysUtils.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

class TFailingForm : public TForm {
public:
    using TForm::TForm;
    const char* ClassName() const override { return "TFailingForm"; }

    TButton* Button1 = nullptr;
    TEdit* Edit1 = nullptr;

    bool failOnCreate = false;
    bool createdToTheEnd = false;
    int clicks = 0;

    void FormCreate(TObject*)
    {
        if (failOnCreate)
            throw Exception("File not found");
        createdToTheEnd = true;
    }

    // What was done before the exception stays done.
    void Button1Click(TObject*)
    {
        ++clicks;
        Edit1->Text = "klik " + std::to_string(clicks);
        throw EConvertError("'" + std::to_string(clicks) + "x' is not a valid integer value");
    }

protected:
    std::string LayoutName() const override { return "Failing.form"; }
    FormBindings Bindings() override
    {
        return {{Field("Button1", Button1), Field("Edit1", Edit1)},
                {Handler("FormCreate", this, &TFailingForm::FormCreate),
                 Handler("Button1Click", this, &TFailingForm::Button1Click)}};
    }
};

const char* const FailingLayout = R"(object Form1: TFailingForm
  OnCreate = FormCreate
  object Edit1: TEdit
    Left = 8
    Top = 8
    Width = 121
    Height = 21
  end
  object Button1: TButton
    Left = 8
    Top = 40
    Width = 89
    Height = 25
    Caption = 'Speler 1'
    OnClick = Button1Click
  end
end
)";

TEST(Application, TheTitleIsTheProgramFilesName)
{
    // This test program is built as qt_tests.
    EXPECT_EQ(Application->Title(), "qt_tests");
}

TEST(Application, AnExceptionInAPressedButtonShowsTheErrorBoxAndTheLoopGoesOn)
{
    DialogRecorder dialogs;
    TFailingForm form(nullptr);
    form.CreateFromText(FailingLayout, "Failing.form");
    form.Show();
    ProcessEvents();

    PressThroughWidget(form.Button1);
    PressThroughWidget(form.Button1);

    const std::string title = Application->Title();
    const std::vector<DialogRecord> expected = {
        {DialogKind::ErrorBox, title, "'1x' is not a valid integer value."},
        {DialogKind::ErrorBox, title, "'2x' is not a valid integer value."},
    };
    EXPECT_EQ(dialogs.Journal, expected);
    EXPECT_EQ(form.clicks, 2);
    EXPECT_EQ(form.Edit1->Text.Get(), "klik 2");
    EXPECT_TRUE(form.Showing());
}

TEST(Application, AProgrammaticClickRunsTheHandlerInsideTheCallersHandler)
{
    DialogRecorder dialogs;
    TFailingForm form(nullptr);
    form.CreateFromText(FailingLayout, "Failing.form");

    // The exception reaches the caller, whose own handler shows it; the click itself shows nothing.
    EXPECT_THROW(form.Button1->Click(), EConvertError);
    EXPECT_EQ(form.clicks, 1);
    EXPECT_TRUE(dialogs.Journal.empty());

    Application->Guard([&] { form.Button1->Click(); });
    const std::vector<DialogRecord> expected = {
        {DialogKind::ErrorBox, Application->Title(), "'2x' is not a valid integer value."},
    };
    EXPECT_EQ(dialogs.Journal, expected);

    // A disabled button still runs its handler when the program clicks it.
    form.Button1->Enabled = false;
    EXPECT_THROW(form.Button1->Click(), EConvertError);
    EXPECT_EQ(form.clicks, 3);
}

TEST(Application, AnExceptionInTheCreationHandlerIsShownBeforeTheWindowAndConstructionFinishes)
{
    DialogRecorder dialogs;
    TFailingForm form(nullptr);
    form.failOnCreate = true;
    bool shownWhileHidden = false;
    dialogs.OnRecord = [&](const DialogRecord&) { shownWhileHidden = form.Window() && !form.Showing(); };

    form.CreateFromText(FailingLayout, "Failing.form");

    const std::vector<DialogRecord> expected = {{DialogKind::ErrorBox, Application->Title(), "File not found."}};
    EXPECT_EQ(dialogs.Journal, expected);
    EXPECT_TRUE(shownWhileHidden);
    EXPECT_FALSE(form.createdToTheEnd);

    // The form is whole: its controls exist and their handlers work.
    ASSERT_NE(WidgetOf(form.Edit1), nullptr);
    ASSERT_NE(WidgetOf(form.Button1), nullptr);
    form.Show();
    ProcessEvents();
    PressThroughWidget(form.Button1);
    EXPECT_EQ(form.clicks, 1);
    EXPECT_EQ(form.Edit1->Text.Get(), "klik 1");
    EXPECT_EQ(dialogs.Journal.size(), 2u);
}

// ---- the application's own forms ----

class TProbeForm;
TProbeForm* ProbeForm = nullptr;

class TProbeForm : public TForm {
public:
    explicit TProbeForm(TComponent* owner) : TForm(owner) {}
    ~TProbeForm() override
    {
        if (destroyed)
            *destroyed = true;
    }
    const char* ClassName() const override { return "TProbeForm"; }
    TButton* Button1 = nullptr;
    TProbeForm* referenceAtCreation = nullptr;
    bool* destroyed = nullptr;
    void FormCreate(TObject*) { referenceAtCreation = ProbeForm; }

protected:
    std::string LayoutName() const override { return "Probe.form"; }
    FormBindings Bindings() override
    {
        return {{Field("Button1", Button1)}, {Handler("FormCreate", this, &TProbeForm::FormCreate)}};
    }
};

TEST(Application, CreateFormSetsTheReferenceFirstAndRunShowsTheMainFormUntilItIsClosed)
{
    DialogRecorder dialogs;
    ProbeForm = nullptr;
    Application->CreateForm(ProbeForm);
    ASSERT_NE(ProbeForm, nullptr);
    EXPECT_EQ(ProbeForm->referenceAtCreation, ProbeForm);
    EXPECT_EQ(WindowOf(*ProbeForm)->windowTitle(), QStringLiteral("Proef"));
    EXPECT_EQ(Application->MainForm(), ProbeForm);
    EXPECT_FALSE(ProbeForm->Showing());

    // A second form is no main window.
    TProbeForm* second = nullptr;
    Application->CreateForm(second);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Application->MainForm(), ProbeForm);

    bool destroyed = false;
    ProbeForm->destroyed = &destroyed;
    bool shownWhileRunning = false;
    bool closedByTheTest = false;
    QObject context;
    QTimer::singleShot(0, &context, [&] {
        shownWhileRunning = ProbeForm->Showing();
        closedByTheTest = true;
        WindowOf(*ProbeForm)->close();
    });
    // Should closing the main window not end the loop, this ends it, and the checks below fail.
    QTimer::singleShot(2000, &context, [] { QApplication::quit(); });
    Application->Run();

    EXPECT_TRUE(closedByTheTest);
    EXPECT_TRUE(shownWhileRunning);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Application->MainForm(), nullptr);
    EXPECT_TRUE(Application->Components().empty());
    EXPECT_TRUE(dialogs.Journal.empty());
    ProbeForm = nullptr;
}

// The probe layout without the field the class declares beside its Button1.
class TMisfitForm : public TProbeForm {
public:
    using TProbeForm::TProbeForm;
    TButton* Button2 = nullptr;

protected:
    FormBindings Bindings() override
    {
        FormBindings bindings = TProbeForm::Bindings();
        bindings.fields.push_back(Field("Button2", Button2));
        return bindings;
    }
};

TEST(ApplicationDeathTest, AFormWhoseLayoutDoesNotFitShowsTheErrorBoxAndEndsWithStatusOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The error box is recorded and written out, where the test can read it.
    EXPECT_EXIT(
        {
            DialogRecorder dialogs;
            dialogs.OnRecord = [](const DialogRecord& record) {
                std::fprintf(stderr, "[%s box: %s]\n", record.kind == DialogKind::ErrorBox ? "error" : "other",
                             record.text.c_str());
            };
            TMisfitForm* form = nullptr;
            Application->CreateForm(form);
            std::fputs("[the program went on]\n", stderr);
        },
        ::testing::ExitedWithCode(1),
        "\\[error box: Probe\\.form:[0-9]+: the field 'Button2' of TProbeForm is not in the layout\\.\\]");
}

using Variables = std::vector<std::pair<const char*, const char*>>;

// Sets the variables of one row for as long as it lives, and puts back what was there.
class Environment {
public:
    explicit Environment(const Variables& values)
    {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
        for (const auto& [name, value] : values)
            ::setenv(name, value, 1);
    }
    ~Environment()
    {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name, value->c_str(), 1);
            else
                ::unsetenv(name);
        }
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(Application, AnyOneOfTheDisplayVariablesNamesADisplay)
{
    const struct {
        Variables variables;
        bool named;
        const char* what;
    } cases[] = {
        {{}, false, "none"},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, false, "set but empty"},
        {{{"DISPLAY", ":0"}}, true, "DISPLAY alone"},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, true, "WAYLAND_DISPLAY alone"},
        {{{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}}, true, "both"},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, true, "a platform the toolkit is told to use"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Environment environment(c.variables);
        EXPECT_EQ(DisplayNamed(), c.named);
    }
}

} // namespace
