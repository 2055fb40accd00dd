// The dialog service: the recorder that most tests use, and the real Qt message box and error box.

#include "Dialogs.h"
#include "FormFixture.h"
#include "StdCtrls.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// One journal keeps all three kinds in call order. A beep's number is not kept, so 0 and 48 give
// equal records; an error text gains a full stop, "Rij vol" becoming "Rij vol."; and an empty
// message still counts as a record.
TEST(DialogRecorder, RecordsBeepsMessagesAndErrorBoxesInOrderWithTheTitleAsCaption)
{
    DialogRecorder dialogs;
    MessageBeep(0);
    ShowMessage("Geef een getal in!");
    Application->ShowException("Rij vol");
    MessageBeep(48);
    ShowMessage("");

    const std::string title = Application->Title();
    const std::vector<DialogRecord> expected = {
        {DialogKind::Beep, "", ""},
        {DialogKind::Message, title, "Geef een getal in!"},
        {DialogKind::ErrorBox, title, "Rij vol."},
        {DialogKind::Beep, "", ""},
        {DialogKind::Message, title, ""},
    };
    EXPECT_EQ(dialogs.Journal, expected);
}

TEST(DialogRecorder, CallsOnRecordWhileTheCallerWaits)
{
    DialogRecorder dialogs;
    std::vector<std::string> events;
    // The journal's size is put in the text to show that the record is appended before the
    // callback runs: the first call already sees 1, the second 2.
    dialogs.OnRecord = [&](const DialogRecord& record) {
        events.push_back("record " + record.text + " (" + std::to_string(dialogs.Journal.size()) + " in journal)");
    };
    events.push_back("before");
    ShowMessage("eerste");
    events.push_back("between");
    Application->ShowException("tweede");
    events.push_back("after");

    const std::vector<std::string> expected = {
        "before", "record eerste (1 in journal)", "between", "record tweede. (2 in journal)", "after",
    };
    EXPECT_EQ(events, expected);
}

TEST(DialogRecorder, AnInnerRecorderStandsInWhileItLivesAndThenGivesBack)
{
    DialogRecorder outer;
    ShowMessage("buiten 1");
    {
        // The inner block ends this recorder's life before "buiten 2" is shown. "binnen" must
        // reach only the inner journal, which leaves the outer one with two entries.
        DialogRecorder inner;
        ShowMessage("binnen");
        EXPECT_EQ(inner.Journal.size(), 1u);
    }
    ShowMessage("buiten 2");
    ASSERT_EQ(outer.Journal.size(), 2u);
    EXPECT_EQ(outer.Journal[0].text, "buiten 1");
    EXPECT_EQ(outer.Journal[1].text, "buiten 2");
}

// ---- the real dialogs ----

struct SeenBox {
    // Stays false when no box came up. Tests assert it first, because the other members then hold
    // nothing but their defaults.
    bool found = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::WindowModality modality = Qt::NonModal;
    QString caption;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    // Read from the label inside the box, so that what is drawn can be checked apart from the
    // box's own text property.
    QString labelText;
    Qt::TextFormat labelFormat = Qt::AutoText;
    std::vector<QMessageBox::StandardButton> buttons;
    // Starts true so that a box without an OK button fails the check for a plain one.
    bool okHasIcon = true;
    Qt::WindowFlags flags;
    int width = 0;
    QPoint centre;
    QPoint screenCentre;
};

// What a desktop's message box offers besides its caption, text and icon: a plain OK, and in the
// title bar a close button and no other.
void ExpectTheDesktopsBox(const SeenBox& box)
{
    EXPECT_FALSE(box.okHasIcon) << "OK carries an icon";
    EXPECT_TRUE(box.flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(box.flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(box.flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(box.flags.testFlag(Qt::WindowContextHelpButtonHint));
}

// Runs `show`, which must open a modal message box; reads the box once it is up, runs `whileOpen`
// and presses its OK button (or, failing that, closes it, so that a fault cannot hang the test).
SeenBox ReadModalBox(const std::function<void()>& show, const std::function<void()>& whileOpen = {})
{
    SeenBox seen;
    // Receiver of the timers. When it is destroyed on return, a poll still waiting is dropped,
    // which matters because poll refers to locals of this function.
    QObject context;
    auto attempts = std::make_shared<int>(0);
    // Declared before it is assigned, so that the lambda can capture it by reference and schedule
    // itself again.
    std::function<void()> poll;
    poll = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // Looks at most 200 times: the first 199 misses each wait 5 ms, about one second
            // together, and the 200th gives up with found still false.
            if (++*attempts < 200)
                QTimer::singleShot(5, &context, poll);
            return;
        }
        seen.found = true;
        seen.icon = box->icon();
        seen.modality = box->windowModality();
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.format = box->textFormat();
        // The name Qt gives the label holding the message text. Without such a label labelText
        // stays empty and the checks on it fail.
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            seen.labelText = label->text();
            seen.labelFormat = label->textFormat();
        }
        // A button that is not a standard one is listed as NoButton, so an extra button of any
        // sort makes the list differ from a single OK.
        for (QAbstractButton* button : box->buttons())
            seen.buttons.push_back(box->standardButton(button));
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            seen.okHasIcon = !ok->icon().isNull();
        seen.flags = box->windowFlags();
        seen.width = box->width();
        // The frame includes the title bar, and the available geometry leaves out panels and task
        // bars; both are in global coordinates and can be subtracted.
        seen.centre = box->frameGeometry().center();
        seen.screenCentre = box->screen()->availableGeometry().center();
        // Runs after the reading and before OK is pressed, so the callback finds the box still
        // open.
        if (whileOpen)
            whileOpen();
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->done(0);
    };
    // Must be queued before show(), which does not return until the box closes; the timer fires in
    // the event loop the box runs.
    QTimer::singleShot(0, &context, poll);
    show();
    return seen;
}

TEST(RealDialogs, TheMessageIsModalPlainTextWithoutIconAndOneOk)
{
    // The tags would turn into bold type if Qt were left to guess the format, so the text must
    // come back with every character intact.
    const SeenBox box = ReadModalBox([] { ShowMessage("<b>Speler rood</b> & co"); });
    ASSERT_TRUE(box.found);
    EXPECT_EQ(box.modality, Qt::ApplicationModal);
    EXPECT_EQ(box.icon, QMessageBox::NoIcon);
    EXPECT_EQ(box.buttons, std::vector<QMessageBox::StandardButton>{QMessageBox::Ok});
    EXPECT_EQ(box.caption.toStdString(), Application->Title());
    EXPECT_EQ(box.format, Qt::PlainText);
    EXPECT_EQ(box.text.toStdString(), "<b>Speler rood</b> & co");
    EXPECT_EQ(box.labelFormat, Qt::PlainText);
    EXPECT_EQ(box.labelText.toStdString(), "<b>Speler rood</b> & co");
    ExpectTheDesktopsBox(box);
}

TEST(RealDialogs, TheMessageIsCentredOnTheScreen)
{
    const SeenBox box = ReadModalBox([] { ShowMessage("Rij vol"); });
    ASSERT_TRUE(box.found);
    // The length is |dx| + |dy|, so one pixel off in both directions passes, which leaves room for
    // rounding with odd sizes, and two off in one with one in the other fails.
    EXPECT_LE((box.centre - box.screenCentre).manhattanLength(), 2)
        << "box centre " << box.centre.x() << "," << box.centre.y() << ", screen centre " << box.screenCentre.x()
        << "," << box.screenCentre.y();
}

TEST(RealDialogs, TheErrorBoxHasTheStopIconOneOkAndTheTitleAsCaption)
{
    const SeenBox box = ReadModalBox([] { Application->ShowException("'<i>7</i>x' is not a valid integer value"); });
    ASSERT_TRUE(box.found);
    EXPECT_EQ(box.modality, Qt::ApplicationModal);
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, std::vector<QMessageBox::StandardButton>{QMessageBox::Ok});
    EXPECT_EQ(box.caption.toStdString(), Application->Title());
    EXPECT_EQ(box.format, Qt::PlainText);
    EXPECT_EQ(box.text.toStdString(), "'<i>7</i>x' is not a valid integer value.");
    ExpectTheDesktopsBox(box);
}

// A window with a button whose caption is red, as player 1's is.
class TCaptionForm : public TForm {
public:
    using TForm::TForm;
    const char* ClassName() const override { return "TCaptionForm"; }
    TButton* Button1 = nullptr;

protected:
    std::string LayoutName() const override { return "Caption.form"; }
    // One field and an empty handler list, since the layout names no events.
    FormBindings Bindings() override { return {{Field("Button1", Button1)}, {}}; }
};

const char* const CaptionLayout = R"(object Form1: TCaptionForm
  Width = 216
  Height = 139
  object Button1: TButton
    Left = 8
    Top = 8
    Width = 89
    Height = 25
    Caption = 'Speler 1'
    Font.Color = clRed
    Font.Height = -16
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
  end
end
)";

// The pixels of a widget, as it paints itself now, that are the caption's red.
int RedPixelsOf(QWidget* widget)
{
    // Grabbing renders the widget itself instead of copying the screen, so a box lying over the
    // window does not hide the caption.
    const QImage image = widget->grab().toImage();
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            // The condition adds 1 or 0. A pixel of 220, 40, 40 counts, while a blended edge of
            // 255, 128, 128 does not.
            red += colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
        }
    return red;
}

// A box takes the activation from the window; the window's buttons keep their captions' colour.
TEST(RealDialogs, AButtonsCaptionKeepsItsColourWhileABoxIsOpenOverItsWindow)
{
    TCaptionForm form(nullptr);
    form.CreateFromText(Unscaled(CaptionLayout), "Caption.form");
    form.Show();
    FormWindow* window = WindowOf(form);
    window->activateWindow();
    ProcessEvents();
    // The window has to be active first, or the later count would compare two inactive states and
    // prove nothing.
    ASSERT_TRUE(window->isActiveWindow());
    QWidget* button = WidgetOf(form.Button1);
    const int active = RedPixelsOf(button);
    // Guards the comparison at the end, which would also hold if no red were found either time.
    ASSERT_GT(active, 20) << "the caption is red in the active window";

    bool windowInactive = false;
    // No count can be -1, so the comparison fails if the callback never ran.
    int behindTheBox = -1;
    const SeenBox box = ReadModalBox([] { ShowMessage("Rij vol"); },
                                     [&] {
                                         // Lets the change of activation reach the window and its
                                         // button before their state is read.
                                         ProcessEvents();
                                         windowInactive = !window->isActiveWindow();
                                         behindTheBox = RedPixelsOf(button);
                                     });
    ASSERT_TRUE(box.found);
    ASSERT_TRUE(windowInactive) << "the box took the activation from the window";
    EXPECT_EQ(behindTheBox, active) << "the caption's red behind the box";
}

TEST(RealDialogs, ABoxIsWideEnoughForItsWholeCaption)
{
    // A caption far wider than the text, in a title bar's bold face, with a button's room at
    // either end of it.
    const std::string caption = "Tornakel, het spel voor twee spelers aan een en dezelfde computer";
    QFont title = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    title.setBold(true);
    const QFontMetrics metrics(title);
    for (const auto kind : {backend::MessageKind::Plain, backend::MessageKind::Error}) {
        // Goes to the toolkit directly because the caption is an argument there, while ShowMessage
        // puts the application's title on the box.
        const SeenBox box = ReadModalBox([&] { backend::Toolkit().ShowMessage(kind, caption, "Rij vol"); });
        ASSERT_TRUE(box.found);
        // Two font heights stand for the room at the ends: a caption 400 wide in a face 16 high
        // asks for a box of at least 432.
        EXPECT_GE(box.width, metrics.horizontalAdvance(QString::fromStdString(caption)) + 2 * metrics.height());
    }
}

} // namespace
