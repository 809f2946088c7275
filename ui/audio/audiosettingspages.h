#pragma once
// The audio folder's pages of the settings window: tolv::ui::AudioSettingsPage
// ("오디오") and tolv::ui::AudioOutputsPage ("오디오 출력"), which the
// settings window shows in scroll areas and reaches through the kit's
// settings parts (installed by start-up). In their least forms until they
// are built: titled pages whose load and apply leave every field as it is,
// so the window carries the audio settings through unchanged. Start-up adds
// the AI audio group of ui/ai to the audio page (addGroup).
//
// Threads: GUI thread only.

#include <QList>
#include <QWidget>

namespace tolv {

struct Settings;

namespace ui {

class AudioSettingsPage : public QWidget {
public:
    explicit AudioSettingsPage(QWidget* parent = nullptr);

    void load(const Settings&) { }
    void apply(Settings&) const { }
    // Puts a group of another window folder under the page's fields (the AI
    // audio group); whoever adds it loads and applies it with the page.
    void addGroup(QWidget* group);
    // The widgets shown only with advanced settings (none yet).
    QList<QWidget*> advancedWidgets() const { return {}; }
};

class AudioOutputsPage : public QWidget {
public:
    explicit AudioOutputsPage(QWidget* parent = nullptr);

    void load(const Settings&) { }
    void apply(Settings&) const { }
};

} // namespace ui
} // namespace tolv
