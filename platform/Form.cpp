#include "Form.h"
#include "Accessibility.h"
#include "BackendTypes.h"
#include "BuiltInLayouts.h"
#include "Dialogs.h"
#include "Layout.h"
#include "Published.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

// What the form's window asks of the form.
class TForm::Events : public backend::WindowEvents {
public:
    explicit Events(TForm& form) : form_(form) {}
    void Paint(backend::Canvas& canvas) override { form_.Paint(canvas); }
    backend::ControlPeer* TabPressed(bool backwards) override { return form_.focus_.Next(backwards); }
    const std::vector<backend::AccessibleItem>& AccessibleItems() override { return form_.accessible_.Items(); }
    std::string AccessibleName(const backend::AccessibleItem& item) override
    {
        return form_.dying_ ? std::string() : AccessibleNameOf(form_.Surface(), item);
    }
    backend::Rect AccessibleBox(const backend::AccessibleItem& item) override
    {
        return form_.dying_ ? backend::Rect{} : AccessibleBoxOf(item);
    }
    bool AccessibleVisible(const backend::AccessibleItem& item) override
    {
        return !form_.dying_ && AccessibleVisibleOf(item);
    }
    void Closing() override
    {
        if (form_.windowClosing_)
            form_.windowClosing_();
    }

    bool shownBefore = false;

private:
    TForm& form_;
};

namespace {

// The windowed controls in tab order; creation order where TabOrder ties.
std::vector<TControl*> InTabOrder(const std::vector<TControl*>& controls)
{
    std::vector<TControl*> windowed;
    for (TControl* control : controls)
        if (control->Peer())
            windowed.push_back(control);
    std::stable_sort(windowed.begin(), windowed.end(),
                     [](TControl* a, TControl* b) { return a->TabOrder < b->TabOrder; });
    return windowed;
}

int Scaled(int value, int numerator, int denominator)
{
    return static_cast<int>((static_cast<long long>(value) * numerator) / denominator);
}

// As Windows' MulDiv: rounded to the nearest, halves away from zero.
int ScaledRounded(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>((product < 0 ? product - half : product + half) / denominator);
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
    return backend::Toolkit().MeasureText(ToFont(font), {}).height;
}

} // namespace

namespace {

// The control behind a peer of the form's.
const TControl* ControlOf(const std::vector<TControl*>& controls, const backend::ControlPeer& peer)
{
    for (const TControl* control : controls)
        if (control->Peer() == &peer)
            return control;
    return nullptr;
}

} // namespace

TForm::TForm(TComponent* owner)
    : TControl(owner), focus_([this](const backend::ControlPeer& peer) {
          const TControl* control = ControlOf(controls_, peer);
          return control && control->Visible && control->Enabled;
      }),
      accessible_([this] { return dying_ ? std::vector<backend::AccessibleItem>() : AccessibleItemsOf(Surface()); },
                  [this](const backend::AccessibleItem& item) { return AccessibleNameOf(Surface(), item); })
{
    Color = clBtnFace;
    ParentFont = false;
}

TForm::~TForm()
{
    // Controls first: a media player still open closes while its form is whole. Assistive
    // technology that asks meanwhile finds no painted controls.
    dying_ = true;
    focus_.SetOrder({});
    if (accessible_.Forget() && window_)
        window_->AccessibleItemsChanged();
    while (!Components().empty())
        delete Components().back();
    controls_.clear();
    window_.reset();
}

const Published& TForm::LayoutProperties() const
{
    static const Published published = [] {
        Published p;
        PublishPlacement(p);
        PublishCaption(p);
        PublishColor(p, true);
        PublishFont(p, true);
        p.Add<TForm>("AlphaBlend", [](TForm& f, const LayoutValue& v) { f.AlphaBlend = v.Bool(); })
            .Add<TForm>("AlphaBlendValue", [](TForm& f, const LayoutValue& v) { f.AlphaBlendValue = v.Int(0, 255); })
            .Add<TForm>("TransparentColor", [](TForm& f, const LayoutValue& v) { f.TransparentColor = v.Bool(); })
            .Add<TForm>("TransparentColorValue",
                        [](TForm& f, const LayoutValue& v) { f.TransparentColorValue = v.Color(); })
            .Add<TForm>("KeyPreview", [](TForm& f, const LayoutValue& v) { f.KeyPreview = v.Bool(); })
            .Add<TForm>("HelpType",
                        [](TForm& f, const LayoutValue& v) {
                            f.HelpType = v.Enum<THelpType>(
                                {{"htContext", THelpType::htContext}, {"htKeyword", THelpType::htKeyword}});
                        })
            .Add<TForm>("OldCreateOrder", [](TForm& f, const LayoutValue& v) { f.OldCreateOrder = v.Bool(); })
            .Add<TForm>("AutoScroll", [](TForm& f, const LayoutValue& v) { f.AutoScroll = v.Bool(); })
            .Add<TForm>("PixelsPerInch", [](TForm& f, const LayoutValue& v) { f.PixelsPerInch = v.Int(1, 10000); })
            .Add<TForm>("TextHeight", [](TForm& f, const LayoutValue& v) { f.TextHeight = v.Int(1, 10000); })
            .Add<TForm>("OnCreate", [](TForm& f, const LayoutValue& v) { f.OnCreate = v.Handler(); });
        return p;
    }();
    return published;
}

void TForm::Create()
{
    CreateFromText(ReadLayoutResource(LayoutName()), LayoutName());
}

void TForm::CreateFromText(const std::string& text, const std::string& fileName)
{
    LoadLayout(*this, *this, text, fileName, Bindings(), controls_);
    Finish();
}

void TForm::Finish()
{
    const bool otherDisplay = ScaleForDisplay();
    ScaleForTextHeight(otherDisplay);
    RealizeWindow();
    SetTabOrderAndExtent();
    RunOnCreate();
}

bool TForm::ScaleForDisplay()
{
    // The layout was drawn at PixelsPerInch: on a display of other pixels per inch the window
    // font, whose height is in pixels, grows or shrinks with them first.
    const int display = backend::Toolkit().PixelsPerInch();
    if (PixelsPerInch <= 0 || display <= 0 || display == PixelsPerInch)
        return false;
    Font.Height = ScaledRounded(Font.Height, display, PixelsPerInch);
    PixelsPerInch = display;
    return true;
}

void TForm::ScaleForTextHeight(bool fontScaled)
{
    // The layout was drawn where the window font's text was TextHeight pixels high; where it is
    // not, every place and size grows or shrinks with it. The frame keeps its size.
    const int actual = TextHeightOf(Font);
    const int designed = TextHeight;
    if (designed <= 0 || actual == designed)
        return;
    for (TControl* control : controls_) {
        ScaleSpan(control->Left, control->Width, actual, designed);
        ScaleSpan(control->Top, control->Height, actual, designed);
        if (!control->ParentFont)
            control->Font.Height = Scaled(control->Font.Height, actual, designed);
    }
    // A window font grown with the display has its size already.
    if (!fontScaled)
        Font.Height = Scaled(Font.Height, actual, designed);
    Width = backend::DesignFrameWidth + Scaled(Width - backend::DesignFrameWidth, actual, designed);
    Height = backend::DesignFrameHeight + Scaled(Height - backend::DesignFrameHeight, actual, designed);
    TextHeight = actual;
}

void TForm::RealizeWindow()
{
    Realize(*this);
    for (TControl* control : controls_)
        control->Realize(*this);
}

void TForm::SetTabOrderAndExtent()
{
    std::vector<backend::ControlPeer*> order;
    for (TControl* control : InTabOrder(controls_))
        order.push_back(control->Peer());
    window_->SetTabOrder(order);
    focus_.SetOrder(order);
    window_->SetExtent({std::max(HorzScrollRange(), 1), std::max(VertScrollRange(), 1)});
}

void TForm::RunOnCreate()
{
    if (OnCreate)
        RunGuarded([this] { OnCreate(this); });
}

void TForm::Realize(ControlContainer&)
{
    parent_ = nullptr;
    backend::WindowParams params;
    params.name = Name;
    params.caption = Caption;
    params.frame = {Left, Top, Width, Height};
    params.opacity = AlphaBlend ? AlphaBlendValue / 255.0 : 1.0;
    params.background = ToColour(Color);
    events_ = std::make_unique<Events>(*this);
    window_ = backend::Toolkit().NewWindow(params, *events_);
    Caption.OnChange([this] {
        if (window_)
            window_->SetCaption(Caption);
    });
}

void TForm::Paint(backend::Canvas& canvas) const
{
    canvas.FillRect(canvas.Bounds(), ToColour(Color));
    for (TControl* control : controls_) {
        auto* graphic = dynamic_cast<TGraphicControl*>(control);
        if (graphic && graphic->Visible)
            graphic->Paint(canvas);
    }
}

void TForm::Show()
{
    if (!window_)
        return;
    for (TControl* control : controls_)
        control->BeforeShow();
    // The first showing gives the first focus; shown again, the window keeps its focus where it was.
    const bool first = !std::exchange(events_->shownBefore, true);
    window_->Show(first);
    if (first)
        focus_.FocusFirst();
}

void TForm::Hide()
{
    if (window_)
        window_->Hide();
}

bool TForm::Showing() const
{
    return window_ && window_->Showing();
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
    if (accessible_.Forget() && window_)
        window_->AccessibleItemsChanged();
}

void TForm::AccessibleLookChanged(const TControl& control)
{
    if (!window_)
        return;
    if (const auto place = accessible_.Changed(&control))
        window_->AccessibleNameChanged(*place);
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
    return window_ ? window_->ClientSize().width : 0;
}

bool TForm::HorzScrollBarVisible() const
{
    return window_ && window_->HorzScrollBarVisible();
}

bool TForm::VertScrollBarVisible() const
{
    return window_ && window_->VertScrollBarVisible();
}

void TForm::ControlLeaving(TControl& control)
{
    if (control.Peer() && window_)
        focus_.Leaving(*control.Peer(), *window_);
}

TControl* TForm::FocusedControl() const
{
    for (TControl* control : controls_)
        if (control->Peer() && control->Peer()->HasFocus())
            return control;
    return nullptr;
}
