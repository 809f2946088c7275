#pragma once
// The YouTube terms panel service for the comment window tests (the real
// panel belongs to the YouTube windows, which these tests do not link): a
// panel of one box that writes the stored consent record and follows it,
// calling the window back with the state on every change of the record.
#include "youtube/consent.h"
#include "youtube/termspanels.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWidget>

namespace tolv::test {

class FakeTermsPanels final : public youtubeconsent::TermsPanels {
public:
    QWidget* create(QWidget* parent, bool, std::function<void(bool accepted)> changed) override
    {
        auto* panel = new QWidget(parent);
        auto* box = new QCheckBox(panel);
        (new QVBoxLayout(panel))->addWidget(box);
        box->setChecked(youtubeconsent::accepted());
        QObject::connect(box, &QCheckBox::toggled, panel, [](bool on) {
            if (on != youtubeconsent::accepted())
                on ? youtubeconsent::accept() : youtubeconsent::withdraw();
        });
        QObject::connect(youtubeconsent::notifier(), &youtubeconsent::Notifier::changed, panel, [box, changed] {
            const QSignalBlocker blocker(box);
            box->setChecked(youtubeconsent::accepted());
            if (changed)
                changed(youtubeconsent::accepted());
        });
        return panel;
    }
};

// The consent box of a panel; null without one.
inline QCheckBox* termsBox(QWidget* panel)
{
    return panel ? panel->findChild<QCheckBox*>() : nullptr;
}

} // namespace tolv::test
