/*
 * Hands out one shared MixControls object that forwards to the static openFor, whose empty body
 * makes each call do nothing.
 */
#include "ui/desk/mixcontrols.h"

namespace tolv::ui {

namespace {

class Opener final : public MixControls {
public:
    void openFor(Engine& engine, const QUuid& key, QWidget* parent) override
    {
        MixControlsDialog::openFor(engine, key, parent);
    }
};

} // namespace

void MixControlsDialog::openFor(Engine&, const QUuid&, QWidget*) {}

MixControls& MixControlsDialog::opener()
{
    static Opener opener;
    return opener;
}

} // namespace tolv::ui
