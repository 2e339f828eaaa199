#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;

namespace qf {

// One row of a picker: the sheets it stands for (a stack or a single sheet) and its preview.
struct PickerRow {
    QStringList sheetIds;
    QString preview;
};

// The modal box of "From unsorted" and "From the desk": a ticked row per sheet or stack; "Add" gives
// the sheets of the ticked rows.
class SheetPicker : public QDialog {
    Q_OBJECT
public:
    SheetPicker(const QString &heading, const QString &line, const QList<PickerRow> &rows, QWidget *parent);

    QList<QCheckBox *> checks() const { return m_checks; }

signals:
    void picked(QStringList sheetIds); // only when some row is ticked

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<PickerRow> m_rows;
    QList<QCheckBox *> m_checks;
};

// The text of a picker row: the sheet's preview, or for two sheets and more
// "Stack (3 sheets) · " and the first sheet's preview.
QString pickerRowText(qsizetype sheetCount, const QString &firstPreview);

} // namespace qf
