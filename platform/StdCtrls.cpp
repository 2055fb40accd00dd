#include "StdCtrls.h"
#include "Forms.h"
#include "QtPeers.h"
#include "qt/QtAccessible.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QTimer>

namespace {

// Places a windowed control's widget on its form's surface with the control's current values,
// and keeps the widget following later changes. Without a name of its own for assistive
// technology the widget is called `unnamed`, or what Qt makes of it (a button's caption).
void Attach(TControl& control, QWidget* widget, const QString& unnamed = {})
{
    widget->setGeometry(control.Left, control.Top, control.Width, control.Height);
    widget->setFont(ToQFont(control.EffectiveFont()));
    widget->setEnabled(control.Enabled);
    widget->setVisible(control.Visible);
    QPointer<QWidget> guarded(widget);
    auto place = [&control, guarded] {
        if (guarded)
            guarded->setGeometry(control.Left, control.Top, control.Width, control.Height);
    };
    control.Left.OnChange(place);
    control.Top.OnChange(place);
    control.Width.OnChange(place);
    control.Height.OnChange(place);
    control.Enabled.OnChange([&control, guarded] {
        if (guarded)
            guarded->setEnabled(control.Enabled);
    });
    control.Visible.OnChange([&control, guarded] {
        if (guarded)
            guarded->setVisible(control.Visible);
    });
    auto name = [&control, guarded, unnamed] {
        if (guarded)
            guarded->setAccessibleName(control.AccessibleName.Get().empty() ? unnamed
                                                                             : ToQString(control.AccessibleName));
    };
    name();
    control.AccessibleName.OnChange(name);
}

QWidget* SurfaceOf(TForm& form)
{
    return form.Window()->window->surface();
}

// Windows-1252 gives 0x80 to 0x9F printable characters where Latin-1 has control codes.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

} // namespace

std::string DisplayText(const std::string& bytes)
{
    // Stateless: a sequence cut off at the end ("caf\xE9") is an error here, not a wait for more.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!utf8.hasError())
        return bytes;
    text.clear();
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (unsigned char byte : bytes)
        text.append(byte >= 0x80 && byte < 0xA0 ? QChar(Cp1252High[byte - 0x80]) : QChar(byte));
    return FromQString(text);
}

// ---- TLabel ----

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner)
{
    ParentColor = true;
}

void TLabel::Realize(TForm& form)
{
    TGraphicControl::Realize(form);
    AdjustSize();
    Caption.OnChange([this] {
        AdjustSize();
        if (parent_ && parent_->Window() && parent_->Window()->window)
            parent_->Window()->window->surface()->update();
        AccessibleLookChanged(*this);
    });
}

void TLabel::AdjustSize()
{
    if (!AutoSize)
        return;
    const QFontMetrics metrics(ToQFont(EffectiveFont()));
    const QString text = ToQString(DisplayText(Caption));
    Width = metrics.horizontalAdvance(text);
    Height = metrics.height();
}

void TLabel::Paint(PaintContext& context) const
{
    const QRect box(Left, Top, Width, Height);
    if (!Transparent)
        context.painter.fillRect(box, ToQColor(EffectiveColor()));
    const TFont& font = EffectiveFont();
    context.painter.setFont(ToQFont(font));
    context.painter.setPen(ToQColor(font.Color));
    context.painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                             ToQString(DisplayText(Caption)));
}

// ---- TEdit ----

TEdit::TEdit(TComponent* owner) : TControl(owner)
{
    Color = clWindow;
}

void TEdit::Realize(TForm& form)
{
    parent_ = &form;
    auto* edit = new QLineEdit(SurfaceOf(form));
    edit->setObjectName(ToQString(Name));
    Attach(*this, edit, ToQString(Name));
    QPointer<QLineEdit> guarded(edit);
    Text.Delegate([guarded] { return guarded ? FromQString(guarded->text()) : std::string(); },
                  [guarded](const std::string& text) {
                      if (guarded)
                          guarded->setText(ToQString(text));
                  });
    SetPeer(std::make_unique<ControlPeer>(edit));
}

// ---- TButton ----

TButton::TButton(TComponent* owner) : TControl(owner) {}

void TButton::Click()
{
    if (OnClick)
        OnClick(this);
}

void TButton::Realize(TForm& form)
{
    parent_ = &form;
    auto* button = new QPushButton(ToQString(Caption), SurfaceOf(form));
    button->setObjectName(ToQString(Name));
    button->setAutoDefault(false);
    button->setDefault(false);
    Attach(*this, button);
    QPalette palette = button->palette();
    palette.setColor(QPalette::Active, QPalette::ButtonText, ToQColor(EffectiveFont().Color));
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, ToQColor(EffectiveFont().Color));
    button->setPalette(palette);
    QPointer<QPushButton> guarded(button);
    Caption.OnChange([this, guarded] {
        if (guarded)
            guarded->setText(ToQString(Caption));
    });
    QObject::connect(button, &QPushButton::clicked, button, [this] { Application->Guard([this] { Click(); }); });
    SetPeer(std::make_unique<ControlPeer>(button));
}

// ---- TStrings and TMemo ----

void TStrings::Add(const std::string& line)
{
    lines_.push_back(line);
    if (changed_)
        changed_();
}

void TStrings::Clear()
{
    lines_.clear();
    if (changed_)
        changed_();
}

TMemo::TMemo(TComponent* owner) : TControl(owner)
{
    Color = clWindow;
}

void TMemo::Realize(TForm& form)
{
    parent_ = &form;
    auto* memo = new QPlainTextEdit(SurfaceOf(form));
    memo->setObjectName(ToQString(Name));
    memo->setTabChangesFocus(true);
    memo->setReadOnly(ReadOnly);
    memo->setLineWrapMode(WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    const bool horizontal = ScrollBars == TScrollStyle::ssHorizontal || ScrollBars == TScrollStyle::ssBoth;
    const bool vertical = ScrollBars == TScrollStyle::ssVertical || ScrollBars == TScrollStyle::ssBoth;
    memo->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    Attach(*this, memo);

    // A file of many lines arrives one Add at a time; the widget takes them all at once, on the
    // next turn of the event loop (or when a test asks for the text).
    QPointer<QPlainTextEdit> guarded(memo);
    auto refresh = std::make_shared<bool>(false);
    auto show = [this, guarded, refresh] {
        *refresh = false;
        if (!guarded)
            return;
        QString text;
        bool first = true;
        for (const std::string& line : Lines.Lines()) {
            if (!first)
                text.append(QLatin1Char('\n'));
            text.append(ToQString(DisplayText(line)));
            first = false;
        }
        guarded->setPlainText(text);
    };
    Lines.OnChange([guarded, refresh, show] {
        if (*refresh || !guarded)
            return;
        *refresh = true;
        QTimer::singleShot(0, guarded, show);
    });
    show();
    SetPeer(std::make_unique<ControlPeer>(memo));
}
