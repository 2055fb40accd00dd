#include "QtAccessible.h"

#include "QtBackend_p.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QWindow>

#include <unordered_map>
#include <vector>

namespace qtbackend {

namespace {

using backend::AccessibleItem;
using backend::AccessibleRole;

class SurfaceAccessible;

// Every surface whose accessible side exists.
std::unordered_map<const QWidget*, SurfaceAccessible*>& Surfaces()
{
    static std::unordered_map<const QWidget*, SurfaceAccessible*> surfaces;
    return surfaces;
}

QAccessible::Role RoleOf(AccessibleRole role)
{
    switch (role) {
    case AccessibleRole::Label:
        return QAccessible::StaticText;
    case AccessibleRole::Table:
        return QAccessible::Table;
    case AccessibleRole::Cell:
        return QAccessible::Cell;
    case AccessibleRole::Graphic:
        break;
    }
    return QAccessible::Graphic;
}

// A label, a shape, a table or a cell: no widget, only a place on its form's surface.
class PaintedAccessible : public QAccessibleInterface {
public:
    PaintedAccessible(const SurfaceAccessible& surface, const QAccessibleInterface& parent, const AccessibleItem& item);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return const_cast<QAccessibleInterface*>(&parent_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return RoleOf(item_.role); }
    QAccessible::State state() const override;

protected:
    const SurfaceAccessible& surface_;
    const QAccessibleInterface& parent_;
    const AccessibleItem& item_;
};

class TableAccessible;

class CellAccessible : public PaintedAccessible, public QAccessibleTableCellInterface {
public:
    CellAccessible(const SurfaceAccessible& surface, const TableAccessible& table, const AccessibleItem& item);
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return item_.column; }
    int rowIndex() const override { return item_.row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }
};

class TableAccessible : public PaintedAccessible, public QAccessibleTableInterface {
public:
    using PaintedAccessible::PaintedAccessible;
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (CellAccessible* cell : cells)
            if (cell->rect().contains(x, y))
                return cell;
        return nullptr;
    }
    QAccessibleInterface* child(int index) const override
    {
        return index >= 0 && index < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(index)] : nullptr;
    }
    int childCount() const override { return static_cast<int>(cells.size()); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (cells[i] == child)
                return static_cast<int>(i);
        return -1;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // Cells are kept row by row, so a cell's index is its row times the columns plus its column.
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return nullptr;
        return child(row * columnCount() + column);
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

    std::vector<CellAccessible*> cells;
};

CellAccessible::CellAccessible(const SurfaceAccessible& surface, const TableAccessible& table,
                               const AccessibleItem& item)
    : PaintedAccessible(surface, table, item)
{
}

// The form's surface: its painted controls first, in creation order, then its windowed controls,
// which Qt describes itself. The painted ones are made the first time anything asks for them.
class SurfaceAccessible : public QAccessibleWidget {
public:
    explicit SurfaceAccessible(FormSurface* surface)
        : QAccessibleWidget(surface, QAccessible::Client), surface_(surface), events_(surface->events())
    {
        Surfaces()[surface_] = this;
    }

    ~SurfaceAccessible() override
    {
        Forget(true);
        Surfaces().erase(surface_);
    }

    QWidget* Surface() const { return widget(); }
    backend::WindowEvents& Events() const { return events_; }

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
        const int painted = Painted();
        for (int i = 0; i < painted; ++i)
            if (children_[static_cast<std::size_t>(i)] == child)
                return i;
        const int windowed = QAccessibleWidget::indexOfChild(child);
        return windowed < 0 ? -1 : painted + windowed;
    }

    // Windowed controls lie above everything painted, and a painted control above those painted
    // before it: the last child at the point is the one on top.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = childCount() - 1; i >= 0; --i) {
            QAccessibleInterface* candidate = child(i);
            if (candidate && !candidate->state().invisible && candidate->rect().contains(x, y))
                return candidate;
        }
        return nullptr;
    }

    // The painted item's accessible side at its place among those the core described.
    PaintedAccessible* At(backend::AccessiblePlace place) const
    {
        if (place.item < 0 || place.item >= Painted())
            return nullptr;
        PaintedAccessible* item = children_[static_cast<std::size_t>(place.item)];
        if (place.cell < 0)
            return item;
        auto* table = dynamic_cast<TableAccessible*>(item);
        return table && place.cell < static_cast<int>(table->cells.size())
                   ? table->cells[static_cast<std::size_t>(place.cell)]
                   : nullptr;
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
            for (const AccessibleItem& item : items_) {
                PaintedAccessible* child = nullptr;
                if (item.role == AccessibleRole::Table) {
                    auto* table = new TableAccessible(*this, *this, item);
                    for (const AccessibleItem& cell : item.cells) {
                        auto* cellAccessible = new CellAccessible(*this, *table, cell);
                        table->cells.push_back(cellAccessible);
                        Adopt(cellAccessible);
                    }
                    child = table;
                } else {
                    child = new PaintedAccessible(*this, *this, item);
                }
                children_.push_back(child);
                Adopt(child);
            }
        }
        return static_cast<int>(children_.size());
    }

    // Qt's registry owns every accessible side it hands out; these go back to it in Forget.
    void Adopt(PaintedAccessible* accessible) const
    {
        ids_.push_back(QAccessible::registerAccessibleInterface(accessible));
    }

    const QWidget* surface_;  // kept for the registry: widget() is gone by the destructor's time
    backend::WindowEvents& events_;
    mutable bool built_ = false;
    bool gone_ = false;
    mutable std::vector<AccessibleItem> items_;
    mutable std::vector<PaintedAccessible*> children_;
    mutable std::vector<QAccessible::Id> ids_;
};

PaintedAccessible::PaintedAccessible(const SurfaceAccessible& surface, const QAccessibleInterface& parent,
                                     const AccessibleItem& item)
    : surface_(surface), parent_(parent), item_(item)
{
}

bool PaintedAccessible::isValid() const
{
    return surface_.Surface() != nullptr;
}

QWindow* PaintedAccessible::window() const
{
    QWidget* top = surface_.Surface()->window();
    return top ? top->windowHandle() : nullptr;
}

QString PaintedAccessible::text(QAccessible::Text t) const
{
    return t == QAccessible::Name ? ToQString(surface_.Events().AccessibleName(item_)) : QString();
}

QRect PaintedAccessible::rect() const
{
    const backend::Rect box = surface_.Events().AccessibleBox(item_);
    return QRect(surface_.Surface()->mapToGlobal(QPoint(box.left, box.top)), QSize(box.width, box.height));
}

QAccessible::State PaintedAccessible::state() const
{
    QAccessible::State state;
    state.invisible = !surface_.Events().AccessibleVisible(item_);
    return state;
}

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

void AccessibleNameChanged(const QWidget* surface, backend::AccessiblePlace place)
{
    const auto found = Surfaces().find(surface);
    if (found == Surfaces().end())
        return;
    if (PaintedAccessible* painted = found->second->At(place)) {
        QAccessibleEvent event(painted, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void ForgetAccessible(const QWidget* surface, bool forGood)
{
    const auto found = Surfaces().find(surface);
    if (found != Surfaces().end())
        found->second->Forget(forGood);
}

} // namespace qtbackend
