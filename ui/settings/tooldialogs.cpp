#include "ui/settings/tooldialogs.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tolv::ui {

StatisticsDialog::StatisticsDialog(PanelContext& context, QWidget* parent)
    : Dialog(context, parent)
{
    setWindowTitle(tr("통계"));
}

ShortcutPadDialog::ShortcutPadDialog(PanelContext& context, QWidget* parent)
    : Dialog(context, parent)
{
    setWindowTitle(tr("단축키 패드"));
}

DiagnosticsDialog::DiagnosticsDialog(const QString& text, QWidget* parent)
    : QDialog(parent)
    , text_(text)
{
    setWindowTitle(tr("진단"));
    auto* view = new QPlainTextEdit(text, this);
    view->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view);
    resize(560, 360);
}

ShortcutDialog::ShortcutDialog(const Shortcut& shortcut, Engine&, QWidget* parent)
    : QDialog(parent)
    , shortcut_(shortcut)
{
    setWindowTitle(tr("단축키"));
}

FunctionPickerDialog::FunctionPickerDialog(const QString& function, QWidget* parent)
    : QDialog(parent)
    , function_(function)
{
    setWindowTitle(tr("기능 선택"));
}

} // namespace tolv::ui

#include "moc_tooldialogs.cpp"
