#include "ui/outputs/outputdialogs.h"

#include "ui/theme/dialog.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace tolv::ui {

OutputNetDialog::OutputNetDialog(int index, const OutputNetConfig& record, QWidget* parent)
    : QDialog(parent)
    , record_(record)
{
    setWindowTitle(tr("출력 설정 - Output %1").arg(index + 1));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(okCancelButtons(this));
}

} // namespace tolv::ui

#include "moc_outputdialogs.cpp"
