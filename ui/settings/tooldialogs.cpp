/*
 * Builds two tool windows: the statistics one only sets its title over the Dialog base, the
 * diagnostics one keeps the given text and shows it in a read-only view.
 */
#include "ui/settings/tooldialogs.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tolv::ui {

StatisticsDialog::StatisticsDialog(PanelContext& context, QWidget* parent)
    : Dialog(context, parent)
{
    setWindowTitle(tr("통계"));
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

} // namespace tolv::ui

#include "moc_tooldialogs.cpp"
