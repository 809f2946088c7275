#include "ui/inputs/inputtabs.h"

namespace tolv::ui {

InputTabPage::InputTabPage(Engine& engine, const QUuid& key, QWidget* parent)
    : QWidget(parent)
    , engine_(engine)
    , key_(key)
{
}

ColourKeyTab::ColourKeyTab(Engine& engine, MediaCache*, const QUuid& key, QWidget* parent)
    : InputTabPage(engine, key, parent)
{
}

LayersTab::LayersTab(Engine& engine, const QUuid& key, QWidget*, QWidget* parent)
    : InputTabPage(engine, key, parent)
{
}

void CopyFromDialog::run(Engine&, const QUuid&, QWidget*) {}

} // namespace tolv::ui

#include "moc_inputtabs.cpp"
