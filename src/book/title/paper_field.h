#pragma once

#include "theme/eliding_line_edit.h"

class QGridLayout;
class QLabel;

namespace qf {

// A one-line field on paper: typed-looking text on no ground, a dashed underline the whole width; left, a
// text longer than the field ends in an ellipsis.
class PaperField : public theme::ElidingLineEdit {
    Q_OBJECT
public:
    explicit PaperField(const QString &text, const QString &placeholder = {}, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The label of a field row: the paper face, small and faded.
QLabel *fieldRowLabel(const QString &text);

// Adds a row of a field grid: the label in a 5 rem column, the field, and an optional third column.
void addFieldRow(QGridLayout &grid, const QString &label, QWidget *field, QWidget *extra = nullptr);

} // namespace qf
