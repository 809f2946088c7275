/*
 * Collects a source input and a set of settings groups, then hands them to the engine as one text
 * command. The constructor fills the combo box with titles and stores each input's key behind its
 * entry; accept() reads that key and the ticks back and composes the command. Nothing is written
 * to the engine's state directly here.
 */
#include "ui/inputtabs/copyfromdialog.h"

#include "engine/engine.h"
#include "ui/kit/callfunction.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolv::ui {

CopyFromDialog::CopyFromDialog(Engine& engine, const QUuid& target, QWidget* parent)
    : QDialog(parent)
    , engine_(engine)
    , target_(target)
{
    setWindowTitle(tr("다른 입력에서 입력 설정 복사"));
    theme::applyLightPane(this);
    setStyleSheet(styleSheet() + QStringLiteral("QDialog { background: %1; }").arg(QStringLiteral("#f3f4f6")));

    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("원본"), this));
    source_ = new QComboBox(this);
    source_->setObjectName(QStringLiteral("copySource"));
    source_->setMinimumWidth(260);
    // The first entry is current by default and carries an empty key, which accept() takes as no
    // source.
    source_->addItem(tr("없음"), QString());
    const QList<InputItem>& inputs = engine.state().inputs;
    for (int i = 0; i < inputs.size(); ++i) {
        // The target is left out, yet the numbers still count it: with the target second of three
        // inputs, the entries read 1 and 3.
        if (inputs.at(i).key == target)
            continue;
        source_->addItem(QStringLiteral("%1 %2").arg(i + 1).arg(inputs.at(i).title),
                         inputs.at(i).key.toString(QUuid::WithoutBraces));
    }
    row->addWidget(source_, 1);
    layout->addLayout(row);

    auto* triggers = new QCheckBox(tr("트리거"), this);
    triggers->setObjectName(QStringLiteral("copyTriggers"));
    triggers->setEnabled(false);
    triggers->setToolTip(tr("트리거는 3단계에서 구현합니다"));
    layers_ = new QCheckBox(tr("레이어"), this);
    layers_->setObjectName(QStringLiteral("copyLayers"));
    layers_->setChecked(true);
    colour_ = new QCheckBox(tr("색 조정, 키, 색 보정"), this);
    colour_->setObjectName(QStringLiteral("copyColour"));
    effects_ = new QCheckBox(tr("효과"), this);
    effects_->setObjectName(QStringLiteral("copyEffects"));
    for (QCheckBox* box : {triggers, layers_, colour_, effects_})
        layout->addWidget(box);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("확인"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("취소"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CopyFromDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CopyFromDialog::reject);
    layout->addWidget(buttons);
}

void CopyFromDialog::run(Engine& engine, const QUuid& target, QWidget* parent)
{
    // The dialog lives on the stack, and exec() returns only once it is closed.
    CopyFromDialog dialog(engine, target, parent);
    dialog.exec();
}

void CopyFromDialog::accept()
{
    const QString source = source_->currentData().toString();
    QStringList groups;
    if (layers_->isChecked())
        groups.append(QStringLiteral("Layers"));
    if (colour_->isChecked())
        groups.append(QStringLiteral("Colour"));
    if (effects_->isChecked())
        groups.append(QStringLiteral("Effects"));
    // With Layers and Effects ticked, the value is the source key followed by ",Layers|Effects".
    if (!source.isEmpty() && !groups.isEmpty())
        callFunction(engine_, QStringLiteral("CopyInputSettings"), target_.toString(QUuid::WithoutBraces),
                     source + QLatin1Char(',') + groups.join(QLatin1Char('|')));
    // Runs in either case, so OK closes the dialog even when no command was sent.
    QDialog::accept();
}

} // namespace tolv::ui

#include "moc_copyfromdialog.cpp"
