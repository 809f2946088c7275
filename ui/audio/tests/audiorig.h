#pragma once
// The audio window tests' common rig: an engine on a manual clock (its new
// production holds two Blank inputs) with a window context, inputs with
// sound made from a media file, bus devices and settings, and the mixer
// panel shown at a width; and the test case set-up (fonts, theme, the audio
// functions).
#include "audio/audioarea.h"
#include "engine/engine.h"
#include "i18n/fonts.h"
#include "ui/audio/audiomixerpanel.h"
#include "ui/kit/panelcontext.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace audiotest {

struct AudioRig {
    std::shared_ptr<tolv::ManualClock> clock = std::make_shared<tolv::ManualClock>(10000);
    tolv::Engine engine{clock};
    tolv::ui::PanelContext context{engine};
    QTemporaryDir dir;
    std::unique_ptr<tolv::ui::AudioMixerPanel> panel;

    AudioRig() { engine.newProduction(); }

    // A Video input (it has sound) titled by its file name; null on failure.
    QUuid addSound(const QString& title)
    {
        const QString path = dir.filePath(title);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("x");
        file.close();
        const qsizetype before = engine.state().inputs.size();
        engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Video|") + path);
        if (engine.state().inputs.size() != before + 1)
            return QUuid();
        return engine.state().inputs.last().key;
    }
    void enableBuses(const QString& devices)
    {
        set([&](tolv::Settings& settings) { settings.audio.busDevices = devices; });
    }
    void set(const std::function<void(tolv::Settings&)>& change)
    {
        tolv::Settings settings = engine.settings();
        change(settings);
        engine.setSettings(settings);
    }
    tolv::ui::AudioMixerPanel& show(int width, int height = 600)
    {
        if (!panel) {
            panel = std::make_unique<tolv::ui::AudioMixerPanel>(context);
            panel->setAttribute(Qt::WA_DontShowOnScreen);
        }
        panel->resize(width, height);
        panel->show();
        panel->relayout();
        return *panel;
    }
    QString id(const QUuid& key) const { return key.toString(QUuid::WithoutBraces); }
};

// Fonts, theme and the audio functions (SetInputAudioProperty, AudioAI,
// the bus functions); false when the bundled fonts are missing.
inline bool initAudioTests()
{
    if (!tolv::fonts::ensureBundled())
        return false;
    tolv::theme::apply(*qApp);
    tolv::installAreas({[](tolv::AreaContext& context) { return std::make_unique<tolv::audio::AudioArea>(context); }});
    return true;
}

} // namespace audiotest
