/*
 * Shows rows of text in a QTableWidget handed to the base class as its widget. setColumns decides
 * which field each table column reads, and setRows then builds one item per cell from those
 * fields, so the columns must be in place before the rows are bound. Text colour and selectability
 * are kept in members, and applyItemLook copies them onto the items both at binding and when
 * either setting changes.
 */
#include "platform/stage/datagrid.h"

#include <QHeaderView>
#include <QTableWidget>

namespace lt {

DataGrid::DataGrid(const QString& name, Clip* parent) : UiComponent(name, new QTableWidget, parent) {
    QTableWidget* t = table();
    t->verticalHeader()->setVisible(false);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->verticalHeader()->setDefaultSectionSize(m_rowHeight);
    // Lowers the header's floor to the one pixel that setRowHeight also clamps to, so small row
    // heights are allowed.
    t->verticalHeader()->setMinimumSectionSize(1);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setSortingEnabled(false);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setWordWrap(false);
    t->setFocusPolicy(Qt::NoFocus);
    setSize(200, 150);
}

// The cast holds because the constructor passes a QTableWidget to UiComponent.
QTableWidget* DataGrid::table() const { return static_cast<QTableWidget*>(widget()); }

void DataGrid::setColumns(const QList<Column>& columns) {
    m_columns = columns;
    QTableWidget* t = table();
    t->setColumnCount(int(columns.size()));
    QStringList headers;
    for (int i = 0; i < columns.size(); ++i) {
        headers << columns[i].dataField;
        // The fraction of a width is cut off, so 99.8 becomes 99 pixels.
        t->setColumnWidth(i, int(columns[i].width));
    }
    t->setHorizontalHeaderLabels(headers);
}

void DataGrid::setRows(const QList<Row>& rows) {
    QTableWidget* t = table();
    // The table owns its items: this deletes those of the last binding but keeps the header
    // labels.
    t->clearContents();
    t->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < m_columns.size(); ++c)
            t->setItem(r, c, new QTableWidgetItem(rows[r].value(m_columns[c].dataField)));
        // Fresh items are editable and selectable by default, so each new row needs its flags and
        // colour set here.
        applyItemLook(r);
    }
}

int DataGrid::rowCount() const { return table()->rowCount(); }

QString DataGrid::cell(int row, int column) const {
    // The table returns null for an index out of range and for a cell that was never filled.
    const QTableWidgetItem* i = table()->item(row, column);
    return i ? i->text() : QString();
}

QStringList DataGrid::rowTexts(int row) const {
    QStringList out;
    for (int c = 0; c < m_columns.size(); ++c) out << cell(row, c);
    return out;
}

void DataGrid::setHeaderVisible(bool on) { table()->horizontalHeader()->setVisible(on); }
bool DataGrid::headerVisible() const { return table()->horizontalHeader()->isVisible(); }

void DataGrid::setRowHeight(int pixels) {
    m_rowHeight = qMax(1, pixels);
    table()->verticalHeader()->setDefaultSectionSize(m_rowHeight);
}

void DataGrid::setTextColor(const QColor& c) {
    m_textColor = c;
    QPalette p = table()->palette();
    p.setColor(QPalette::Text, c);
    table()->setPalette(p);
    // Each item carries its own foreground, which overrides the palette, so rows already bound
    // must be recoloured one by one.
    for (int r = 0; r < rowCount(); ++r) applyItemLook(r);
}

void DataGrid::setCellFont(const QString& family, int pixels) {
    QFont f = table()->font();
    f.setFamily(family);
    f.setPixelSize(qMax(1, pixels));
    table()->setFont(f);
}

void DataGrid::setRowsSelectable(bool on) {
    m_selectable = on;
    for (int r = 0; r < rowCount(); ++r) applyItemLook(r);
}

void DataGrid::setTransparent(bool on) {
    QTableWidget* t = table();
    t->setAttribute(Qt::WA_TranslucentBackground, on);
    t->viewport()->setAutoFillBackground(!on);
    t->setShowGrid(!on);
    t->setFrameShape(on ? QFrame::NoFrame : QFrame::StyledPanel);
    t->setStyleSheet(on ? QStringLiteral("QTableWidget { background: transparent; border: none; }"
                                         "QTableWidget::item { background: transparent; }")
                        : QString());
}

void DataGrid::applyItemLook(int row) {
    for (int c = 0; c < m_columns.size(); ++c) {
        QTableWidgetItem* i = table()->item(row, c);
        // A cell has no item when its column was added after the last setRows.
        if (!i) continue;
        // Flags are built up from nothing, which also leaves out the editable flag.
        Qt::ItemFlags f = Qt::ItemIsEnabled;
        if (m_selectable) f |= Qt::ItemIsSelectable;
        i->setFlags(f);
        i->setForeground(m_textColor);
    }
}

}  // namespace lt
