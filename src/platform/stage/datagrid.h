#pragma once
// DataGrid: rows of texts in named columns, a QTableWidget on the stage. Rows are bound as a whole
// (setRows): the grid shows exactly the rows of the last binding, each row's cells taken by the
// columns' field names. Cells are display-only; a row is never edited from the grid.
#include "platform/stage/uikit.h"

#include <QHash>

class QTableWidget;

namespace lt {

class DataGrid : public UiComponent {
    Q_OBJECT
public:
    struct Column {
        QString dataField;  // the row field that the column shows
        qreal width = 100;
    };
    using Row = QHash<QString, QString>;  // field -> text

    explicit DataGrid(const QString& name = QString(), Clip* parent = nullptr);

    void setColumns(const QList<Column>& columns);
    QList<Column> columns() const { return m_columns; }

    void setRows(const QList<Row>& rows);  // rebinds; a field that a row lacks shows ""
    int rowCount() const;
    QString cell(int row, int column) const;  // "" when out of range
    QStringList rowTexts(int row) const;      // the row's cells in column order

    void setHeaderVisible(bool on);  // the header shows the field names
    bool headerVisible() const;
    void setRowHeight(int pixels);
    int rowHeight() const { return m_rowHeight; }
    void setTextColor(const QColor& c);
    QColor textColor() const { return m_textColor; }
    void setCellFont(const QString& family, int pixels);
    void setRowsSelectable(bool on);  // single selection; off by default
    void setTransparent(bool on);     // no background, no frame, no grid lines

    QTableWidget* table() const;

private:
    void applyItemLook(int row);

    QList<Column> m_columns;
    int m_rowHeight = 20;
    QColor m_textColor = QColor(0, 0, 0);
    bool m_selectable = false;
};

}  // namespace lt
