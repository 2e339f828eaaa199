#pragma once

#include "app/error_report.h"
#include "app/paper_box.h"

namespace qf {

// The box through which every failed read or write reaches the writer.
class ErrorPanel : public DialogBox {
    Q_OBJECT
public:
    explicit ErrorPanel(const ErrorReport &report, QWidget *parent = nullptr);

signals:
    void chooseFolderAgain();
    void done();
};

} // namespace qf
