#include "Forms.h"
#include "ExtCtrls.h"
#include "QtPeers.h"
#include "qt/QtAccessible.h"
#include "StdCtrls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QScrollBar>

#include <algorithm>
#include <stdexcept>

std::string ReadLayoutResource(const std::string& name);
void LoadLayout(TForm& form, const std::string& text, const std::string& fileName, const FormBindings& bindings,
                std::vector<TControl*>& created);

// On the desktop the layout was drawn for, a window's frame takes 8 pixels at the sides and the
// bottom and its title bar 31 at the top; the layout's Width and Height include them.
constexpr int FrameWidth = 16;
constexpr int FrameHeight = 39;

// ---- the surface and the window ----

FormSurface::FormSurface(TForm& form, QWidget* parent) : QWidget(parent), form_(form)
{
    setAutoFillBackground(false);
}

void FormSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(form_.Color));
    PaintContext context{painter};
    for (TControl* control : form_.Controls()) {
        auto* graphic = dynamic_cast<TGraphicControl*>(control);
        if (graphic && graphic->Visible)
            graphic->Paint(context);
    }
}

FormWindow::FormWindow(TForm& form) : form_(form), surface_(new FormSurface(form, nullptr))
{
    setFrameShape(QFrame::NoFrame);
    // A scroll area takes the focus itself; the window must not, or Tab would stop on it between
    // the last control and the first, and the arrow keys would scroll it.
    setFocusPolicy(Qt::NoFocus);
    setWidget(surface_);
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Window, ToQColor(form.Color));
    viewport()->setPalette(palette);
    viewport()->setAutoFillBackground(true);
}

void FormWindow::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    if (focused_once_)
        return;
    focused_once_ = true;
    // The first control in tab order that can take the focus gets it.
    std::vector<TControl*> windowed;
    for (TControl* control : form_.Controls())
        if (control->Peer() && control->Peer()->widget && control->Visible && control->Enabled)
            windowed.push_back(control);
    std::stable_sort(windowed.begin(), windowed.end(),
                     [](TControl* a, TControl* b) { return a->TabOrder < b->TabOrder; });
    if (!windowed.empty())
        windowed.front()->Peer()->widget->setFocus(Qt::ActiveWindowFocusReason);
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
}

// ---- TForm ----

TForm::TForm(TComponent* owner) : TControl(owner)
{
    Color = clBtnFace;
    ParentFont = false;
}

TForm::~TForm()
{
    EndAccessible(*this);
    // Controls first: a media player still open closes while its form is whole.
    while (!Components().empty())
        delete Components().back();
    controls_.clear();
}

FormPeer* TForm::Window() const
{
    return static_cast<FormPeer*>(Peer());
}

void TForm::Create()
{
    CreateFromText(ReadLayoutResource(LayoutName()), LayoutName());
}

void TForm::CreateFromText(const std::string& text, const std::string& fileName)
{
    LoadLayout(*this, text, fileName, Bindings(), controls_);
    Finish();
}

namespace {

int Scaled(int value, int numerator, int denominator)
{
    return static_cast<int>((static_cast<long long>(value) * numerator) / denominator);
}

// Scales a box's first and last pixel rather than its size: neighbours that share a pixel (the
// board's cells share their outlines) still share one, where a separately rounded size would
// leave some of them side by side with a double outline.
void ScaleSpan(Property<int>& start, Property<int>& length, int numerator, int denominator)
{
    const int first = start;
    const int size = length;
    start = Scaled(first, numerator, denominator);
    length = size > 0 ? Scaled(first + size - 1, numerator, denominator) - start + 1
                      : Scaled(size, numerator, denominator);
}

// The text height the layout's TextHeight stands for: the font's line height in whole pixels.
int TextHeightOf(const TFont& font)
{
    return QFontMetrics(ToQFont(font)).height();
}

} // namespace

void TForm::Finish()
{
    // The layout was drawn where the window font's text was TextHeight pixels high; where it is
    // not, every place and size grows or shrinks with it.
    const int actual = TextHeightOf(Font);
    const int designed = TextHeight;
    if (designed > 0 && actual != designed) {
        for (TControl* control : controls_) {
            ScaleSpan(control->Left, control->Width, actual, designed);
            ScaleSpan(control->Top, control->Height, actual, designed);
            if (!control->ParentFont)
                control->Font.Height = Scaled(control->Font.Height, actual, designed);
        }
        Font.Height = Scaled(Font.Height, actual, designed);
        Width = FrameWidth + Scaled(Width - FrameWidth, actual, designed);
        Height = FrameHeight + Scaled(Height - FrameHeight, actual, designed);
        TextHeight = actual;
    }

    Realize(*this);
    for (TControl* control : controls_)
        control->Realize(*this);

    // Tab order follows TabOrder, not creation order.
    std::vector<TControl*> windowed;
    for (TControl* control : controls_)
        if (control->Peer() && control->Peer()->widget)
            windowed.push_back(control);
    std::stable_sort(windowed.begin(), windowed.end(),
                     [](TControl* a, TControl* b) { return a->TabOrder < b->TabOrder; });
    for (std::size_t i = 1; i < windowed.size(); ++i)
        QWidget::setTabOrder(windowed[i - 1]->Peer()->widget, windowed[i]->Peer()->widget);

    FormWindow* window = Window()->window;
    window->surface()->resize(std::max(HorzScrollRange(), 1), std::max(VertScrollRange(), 1));

    if (OnCreate)
        Application->Guard([this] { OnCreate(this); });
}

void TForm::Realize(TForm&)
{
    parent_ = nullptr;
    InstallAccessibility();
    auto* window = new FormWindow(*this);
    window->setWindowTitle(ToQString(Caption));
    window->setObjectName(ToQString(Name));
    window->move(Left, Top);
    window->resize(std::max(Width - FrameWidth, 1), std::max(Height - FrameHeight, 1));
    window->setWindowOpacity(AlphaBlend ? AlphaBlendValue / 255.0 : 1.0);
    SetPeer(std::make_unique<FormPeer>(window));
    QPointer<FormWindow> guarded(window);
    Caption.OnChange([this, guarded] {
        if (guarded)
            guarded->setWindowTitle(ToQString(Caption));
    });
}

void TForm::Show()
{
    if (Window() && Window()->window)
        Window()->window->show();
}

void TForm::Hide()
{
    if (Window() && Window()->window)
        Window()->window->hide();
}

bool TForm::Showing() const
{
    return Window() && Window()->window && Window()->window->isVisible();
}

void TForm::AddAccessibleGrid(TAccessibleGrid grid)
{
    if (grid.Rows <= 0 || grid.Columns <= 0 ||
        grid.Cells.size() != static_cast<std::size_t>(grid.Rows) * static_cast<std::size_t>(grid.Columns))
        throw std::invalid_argument("the grid '" + grid.Name + "' does not have rows times columns cells");
    for (TGraphicControl* cell : grid.Cells)
        if (!cell || std::find(controls_.begin(), controls_.end(), cell) == controls_.end())
            throw std::invalid_argument("a cell of the grid '" + grid.Name + "' is not a control of this form");
    grids_.push_back(std::move(grid));
    ForgetAccessible(*this);
}

TControl* TForm::FindControl(const std::string& name) const
{
    for (TControl* control : controls_)
        if (control->Name == name)
            return control;
    return nullptr;
}

int TForm::HorzScrollRange() const
{
    int range = 0;
    for (TControl* control : controls_)
        if (control->Visible)
            range = std::max(range, control->Left + control->Width);
    return range;
}

int TForm::VertScrollRange() const
{
    int range = 0;
    for (TControl* control : controls_)
        if (control->Visible)
            range = std::max(range, control->Top + control->Height);
    return range;
}

int TForm::ClientWidth() const
{
    return Window() && Window()->window ? Window()->window->viewport()->width() : 0;
}

int TForm::ClientHeight() const
{
    return Window() && Window()->window ? Window()->window->viewport()->height() : 0;
}

bool TForm::HorzScrollBarVisible() const
{
    return Window() && Window()->window && Window()->window->horizontalScrollBar()->isVisible();
}

bool TForm::VertScrollBarVisible() const
{
    return Window() && Window()->window && Window()->window->verticalScrollBar()->isVisible();
}

TControl* TForm::FocusedControl() const
{
    QWidget* focus = QApplication::focusWidget();
    for (TControl* control : controls_)
        if (focus && control->Peer() && control->Peer()->widget == focus)
            return control;
    return nullptr;
}
