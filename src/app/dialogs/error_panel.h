#pragma once

#include "app/dialogs/paper_box.h"
#include "app/error_report.h"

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
