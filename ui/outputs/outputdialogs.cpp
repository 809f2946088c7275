#include "ui/outputs/outputdialogs.h"

#include "ui/theme/dialog.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace tolv::ui {

RazuzOvurovDialog::RazuzOvurovDialog(Engine&, media::OutputManager*, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("멀티코더"));
    resize(820, 520);
}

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
