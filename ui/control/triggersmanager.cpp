/*
 * Lists the triggers of every input in one table and passes the chosen row's input on to a shared
 * callback. The constructor builds the table and buttons, subscribes to the engine's change signal
 * and fills the table once; each later signal rebuilds it from the engine's state. Each row
 * carries its input's key in the first cell, and that key is what the go-to button sends.
 */
#include "ui/control/triggersmanager.h"

#include "engine/engine.h"
#include "ui/control/triggerstab.h"
#include "ui/kit/panelcontext.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

// The static lives inside the function, so it is built on first use and shared by all dialogs. The
// mutable reference is what lets setGoToHandler assign to it.
TriggersManagerDialog::GoToHandler& handler()
{
    static TriggersManagerDialog::GoToHandler goTo;
    return goTo;
}

QTableWidgetItem* cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

TriggersManagerDialog::TriggersManagerDialog(PanelContext& context, QWidget* parent)
    : Dialog(context, parent)
{
    setWindowTitle(tr("트리거 관리자"));
    resize(900, 420);
    auto* box = new QVBoxLayout(this);
    table_ = new QTableWidget(0, 8, this);
    table_->setObjectName(QStringLiteral("triggers"));
    table_->setHorizontalHeaderLabels(
        {tr("원본 입력"), tr("트리거"), tr("기능"), tr("입력"), tr("시간"), tr("지연"), tr("값"), tr("믹스")});
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table_->verticalHeader()->setVisible(false);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    box->addWidget(table_, 1);
    auto* buttons = new QHBoxLayout;
    auto* goTo = new QPushButton(tr("입력 설정으로 이동"), this);
    goTo->setObjectName(QStringLiteral("goTo"));
    auto* close = new QPushButton(tr("닫기"), this);
    close->setObjectName(QStringLiteral("close"));
    buttons->addWidget(goTo);
    buttons->addStretch();
    buttons->addWidget(close);
    box->addLayout(buttons);

    connect(goTo, &QPushButton::clicked, this, &TriggersManagerDialog::goToInput);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(&context.engine(), &Engine::inputsChanged, this, &TriggersManagerDialog::refresh);
    // The signal reports only later changes, so the first fill is made here.
    refresh();
}

TriggersManagerDialog::~TriggersManagerDialog() = default;

void TriggersManagerDialog::refresh()
{
    const Engine& engine = context().engine();
    const QList<InputItem>& inputs = engine.state().inputs;
    int rows = 0;
    for (const InputItem& input : inputs)
        rows += int(input.triggers.size());
    // Dropping to zero rows deletes the old items and the current row, so goToInput does nothing
    // until a row is picked again. Inputs with 2, 0 and 1 triggers give 3 fresh rows.
    table_->setRowCount(0);
    table_->setRowCount(rows);
    int row = 0;
    for (qsizetype n = 0; n < inputs.size(); ++n) {
        const InputItem& input = inputs.at(n);
        for (const InputTrigger& t : input.triggers) {
            // The shown number is one-based. The title goes in with the last arg call, so a
            // percent sign in it is not taken for a placeholder.
            QTableWidgetItem* source = cell(QStringLiteral("%1 %2").arg(n + 1).arg(input.title));
            source->setData(Qt::UserRole, input.key);
            table_->setItem(row, 0, source);
            table_->setItem(row, 1, cell(t.enabled ? t.event : tr("%1 (꺼짐)").arg(t.event)));
            table_->setItem(row, 2, cell(t.function));
            table_->setItem(row, 3, cell(triggerInputLabel(engine, t.input)));
            table_->setItem(row, 4, cell(QString::number(t.duration)));
            table_->setItem(row, 5, cell(QString::number(t.delay)));
            table_->setItem(row, 6, cell(t.value));
            table_->setItem(row, 7, cell(QString::number(t.mix)));
            ++row;
        }
    }
}

void TriggersManagerDialog::goToInput()
{
    const int row = table_->currentRow();
    // currentRow is -1 when nothing is current, and an empty std::function would throw if called.
    if (row < 0 || !handler())
        return;
    if (const QTableWidgetItem* source = table_->item(row, 0))
        handler()(source->data(Qt::UserRole).toUuid());
}

void TriggersManagerDialog::setGoToHandler(GoToHandler goTo)
{
    handler() = std::move(goTo);
}

const TriggersManagerDialog::GoToHandler& TriggersManagerDialog::goToHandler()
{
    return handler();
}

} // namespace tolv::ui

#include "moc_triggersmanager.cpp"
