#include "QtAccessible.h"

#include "QtBackend_p.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QWindow>

#include <algorithm>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <vector>

namespace qtbackend {

namespace {

using backend::AccessibleItem;
using backend::AccessiblePlace;
using backend::AccessibleRole;

class SurfaceAccessible;

// Every surface whose accessible side exists.
std::unordered_map<const QWidget*, SurfaceAccessible*> surfaces;

// The toolkit's role for each of the core's, in the order the core names them.
constexpr QAccessible::Role kRoles[] = {QAccessible::StaticText, QAccessible::Graphic, QAccessible::Table,
                                        QAccessible::Cell};
static_assert(std::size(kRoles) == static_cast<std::size_t>(AccessibleRole::Cell) + 1);

// A label, a shape, a table or a cell: no widget, only a place on its form's surface, which the
// core answers for. A table has its cells for children and answers as a table, a cell as one of
// its cells.
class PaintedAccessible : public QAccessibleInterface,
                          public QAccessibleTableInterface,
                          public QAccessibleTableCellInterface {
public:
    PaintedAccessible(FormSurface* surface, QAccessibleInterface* parent, AccessiblePlace place,
                      const AccessibleItem& item)
        : surface_(surface), events_(surface->events()), parent_(parent), place_(place), item_(item)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface && item_.role == AccessibleRole::Table)
            return static_cast<QAccessibleTableInterface*>(this);
        if (type == QAccessible::TableCellInterface && item_.role == AccessibleRole::Cell)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    bool isValid() const override { return surface_ != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return surface_->window()->windowHandle(); }
    // A table's shown cell at the point, as the core finds it; none between its cells.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint point = surface_->mapFromGlobal(QPoint(x, y));
        const std::optional<AccessiblePlace> place = events_.AccessibleItemAt(point.x(), point.y());
        return place && place->item == place_.item ? child(place->cell) : nullptr;
    }
    QAccessibleInterface* parent() const override { return parent_; }
    QAccessibleInterface* child(int index) const override
    {
        return index >= 0 && index < childCount() ? cells[static_cast<std::size_t>(index)] : nullptr;
    }
    int childCount() const override { return static_cast<int>(cells.size()); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto found = std::find(cells.begin(), cells.end(), child);
        return found == cells.end() ? -1 : static_cast<int>(found - cells.begin());
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? ToQString(events_.AccessibleName(item_)) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        const backend::Rect box = events_.AccessibleBox(item_);
        return QRect(surface_->mapToGlobal(QPoint(box.left, box.top)), QSize(box.width, box.height));
    }
    QAccessible::Role role() const override { return kRoles[static_cast<std::size_t>(item_.role)]; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !events_.AccessibleVisible(item_);
        return state;
    }

    // As a table: rows and columns of cells, none of them selected or selectable.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        return child(item_.CellIndex(row, column));
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return item_.columns; }
    int rowCount() const override { return item_.rows; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // As a cell of its table.
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return item_.column; }
    int rowIndex() const override { return item_.row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    std::vector<PaintedAccessible*> cells;  // a table's, row by row

private:
    QPointer<FormSurface> surface_;
    backend::WindowEvents& events_;
    QAccessibleInterface* parent_;  // the surface's, or a cell's table
    const AccessiblePlace place_;
    const AccessibleItem& item_;
};

// The form's surface: its painted controls first, in creation order, then its windowed controls,
// which Qt describes itself. The painted ones are made the first time anything asks for them.
class SurfaceAccessible : public QAccessibleWidget {
public:
    explicit SurfaceAccessible(FormSurface* surface)
        : QAccessibleWidget(surface, QAccessible::Client), surface_(surface), events_(surface->events())
    {
        surfaces[surface_] = this;
    }

    ~SurfaceAccessible() override
    {
        Forget(true);
        surfaces.erase(surface_);
    }

    int childCount() const override { return Painted() + QAccessibleWidget::childCount(); }

    QAccessibleInterface* child(int index) const override
    {
        const int painted = Painted();
        if (index < 0)
            return nullptr;
        if (index < painted)
            return children_[static_cast<std::size_t>(index)];
        return QAccessibleWidget::child(index - painted);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto found = std::find(children_.begin(), children_.end(), child);
        if (found != children_.end())
            return static_cast<int>(found - children_.begin());
        const int windowed = QAccessibleWidget::indexOfChild(child);
        return windowed < 0 ? -1 : Painted() + windowed;
    }

    // Windowed controls lie above everything painted: the last one shown at the point is on top,
    // and else the painted item the core finds there.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = childCount() - 1; i >= Painted(); --i) {
            QAccessibleInterface* control = child(i);
            if (control && !control->state().invisible && control->rect().contains(x, y))
                return control;
        }
        if (Painted() == 0)
            return nullptr;
        const QPoint point = widget()->mapFromGlobal(QPoint(x, y));
        const std::optional<AccessiblePlace> place = events_.AccessibleItemAt(point.x(), point.y());
        return place ? child(place->item) : nullptr;
    }

    // The painted item's accessible side at its place among those the core described.
    QAccessibleInterface* At(AccessiblePlace place) const
    {
        if (place.item < 0 || place.item >= static_cast<int>(children_.size()))
            return nullptr;
        PaintedAccessible* item = children_[static_cast<std::size_t>(place.item)];
        return place.cell < 0 ? item : item->child(place.cell);
    }

    // Builds the painted controls' side now, so that later changes are announced.
    void Build() const { Painted(); }

    // Drops the painted controls' side; unless `forGood`, it is built again when next asked for.
    // Assistive technology that has it hears the old children go and the new ones come.
    void Forget(bool forGood)
    {
        const bool announce = built_ && !forGood;
        if (announce)
            Announce(QAccessible::ObjectDestroyed);
        gone_ = gone_ || forGood;
        for (QAccessible::Id id : ids_)
            QAccessible::deleteAccessibleInterface(id);
        ids_.clear();
        children_.clear();
        items_.clear();
        built_ = false;
        if (announce) {
            Build();
            Announce(QAccessible::ObjectCreated);
        }
    }

private:
    void Announce(QAccessible::Event change) const
    {
        for (PaintedAccessible* child : children_) {
            QAccessibleEvent event(child, change);
            QAccessible::updateAccessibility(&event);
        }
    }

    int Painted() const
    {
        if (!built_ && !gone_) {
            built_ = true;
            items_ = events_.AccessibleItems();
            auto* self = const_cast<SurfaceAccessible*>(this);
            for (const AccessibleItem& item : items_) {
                const int index = static_cast<int>(children_.size());
                PaintedAccessible* painted = Adopt(new PaintedAccessible(surface_, self, {index, -1}, item));
                for (const AccessibleItem& cell : item.cells) {
                    const AccessiblePlace place{index, painted->childCount()};
                    painted->cells.push_back(Adopt(new PaintedAccessible(surface_, painted, place, cell)));
                }
                children_.push_back(painted);
            }
        }
        return static_cast<int>(children_.size());
    }

    // Qt's registry owns every accessible side it hands out; these go back to it in Forget.
    PaintedAccessible* Adopt(PaintedAccessible* accessible) const
    {
        ids_.push_back(QAccessible::registerAccessibleInterface(accessible));
        return accessible;
    }

    FormSurface* surface_;  // kept for the registry: widget() is gone by the destructor's time
    backend::WindowEvents& events_;
    mutable bool built_ = false;
    bool gone_ = false;
    mutable std::vector<AccessibleItem> items_;
    mutable std::vector<PaintedAccessible*> children_;
    mutable std::vector<QAccessible::Id> ids_;
};

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    if (auto* surface = dynamic_cast<FormSurface*>(object))
        return new SurfaceAccessible(surface);
    // The form's window is a scroll area to Qt; to a screen reader it is the program's window.
    if (auto* window = dynamic_cast<FormWindow*>(object))
        return new QAccessibleWidget(window, QAccessible::Window);
    return nullptr;
}

// Assistive technology that starts to listen hears of every change from then on, also of cells
// it has not read yet: what they are called is taken down the moment it arrives.
class Activation : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        if (!active)
            return;
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* surface = dynamic_cast<FormSurface*>(widget))
                if (auto* accessible = dynamic_cast<SurfaceAccessible*>(QAccessible::queryAccessibleInterface(surface)))
                    accessible->Build();
    }
};

Activation* activation = nullptr;

// Everything goes with the toolkit, so a toolkit made later starts afresh.
void Uninstall()
{
    QAccessible::removeFactory(Factory);
    QAccessible::removeActivationObserver(activation);
    delete activation;
    activation = nullptr;
}

} // namespace

void InstallAccessibility()
{
    if (activation)
        return;
    QAccessible::installFactory(Factory);
    activation = new Activation;
    QAccessible::installActivationObserver(activation);
    qAddPostRoutine(Uninstall);
    if (QAccessible::isActive())
        activation->accessibilityActiveChanged(true);
}

void ForgetAccessible(const QWidget* surface, bool forGood)
{
    const auto found = surfaces.find(surface);
    if (found != surfaces.end())
        found->second->Forget(forGood);
}

void FormWindow::AccessibleNameChanged(backend::AccessiblePlace place)
{
    const auto found = surfaces.find(surface_);
    if (found == surfaces.end())
        return;
    if (QAccessibleInterface* painted = found->second->At(place)) {
        QAccessibleEvent event(painted, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void FormWindow::AccessibleItemsChanged()
{
    ForgetAccessible(surface_, false);
}

} // namespace qtbackend
