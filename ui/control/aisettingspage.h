#pragma once
// tolv::ui::AiSettingsPage ("AI 연결"): the AI services' page of the settings
// window, which the window reaches through the kit's settings parts
// (installed by start-up) and whose typed keys go to the secret store when
// the window is accepted (commitKeys). In its least form until it is built:
// a titled page without key fields, whose load and apply leave every field
// as it is and which has no key to commit.
//
// Threads: GUI thread only.

#include <QWidget>

namespace tolv {

struct Settings;

namespace ui {

class AiSettingsPage : public QWidget {
public:
    AiSettingsPage(const QString& text, QWidget* parent = nullptr);

    void load(const Settings&) { }
    void apply(Settings&) const { }
    // Writes every key typed on the page to the secret store; false with
    // *error set when one cannot be written. No key can be typed yet, so
    // there is nothing to write.
    bool commitKeys(QString*) const { return true; }
};

} // namespace ui
} // namespace tolv
