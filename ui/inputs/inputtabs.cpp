/*
 * Constructs the empty settings pages, which keep a reference to the engine and their input's key.
 */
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

} // namespace tolv::ui
