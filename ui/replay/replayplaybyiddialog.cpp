/*
 * Builds a small form whose two action buttons share one play function and differ only in the name
 * of the replay function they pass, with the result deciding whether the form closes or shows the
 * reason.
 */
#include "ui/replay/replayplaybyiddialog.h"

#include "ui/kit/callfunction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolv::replay {

ReplayPlayByIdDialog::ReplayPlayByIdDialog(Engine& engine, QWidget* parent)
    : QDialog(parent)
    , engine_(engine)
{
    setWindowTitle(tr("ID로 재생"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("재생할 이벤트 ID (쉼표나 공백으로 구분)"), this));
    ids_ = new QLineEdit(this);
    ids_->setObjectName(QStringLiteral("replayIds"));
    ids_->setPlaceholderText(tr("예: 0001, 0004, 0007"));
    layout->addWidget(ids_);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("replayStatus"));
    layout->addWidget(status_);
    auto* row = new QHBoxLayout;
    row->addStretch();
    // Created before the other buttons, so it is the first auto-default button and Enter in the ID
    // field presses it.
    auto* play = new QPushButton(tr("재생"), this);
    auto* toOutput = new QPushButton(tr("출력으로 재생"), this);
    auto* close = new QPushButton(tr("닫기"), this);
    row->addWidget(play);
    row->addWidget(toOutput);
    row->addWidget(close);
    layout->addLayout(row);
    // The local button hides the member function of the same name, so the lambda has to call it
    // through this.
    connect(play, &QPushButton::clicked, this, [this] { this->play(QStringLiteral("ReplayPlayEventsByID")); });
    connect(toOutput, &QPushButton::clicked, this,
            [this] { this->play(QStringLiteral("ReplayPlayEventsByIDToOutput")); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void ReplayPlayByIdDialog::play(const QString& function)
{
    // An empty field is sent as well; nothing is checked here, and the result alone decides what
    // follows.
    const FunctionResult result = ui::callFunction(engine_, function, QString(), ids_->text());
    if (!result.ok) {
        status_->setText(result.message);
        return;
    }
    status_->clear();
    accept();
}

} // namespace tolv::replay

#include "moc_replayplaybyiddialog.cpp"
