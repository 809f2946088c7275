/*
 * Renders the output dialogs off screen, filled from the engine's current settings, and writes the
 * pictures through one shared helper. A dialog goes out of scope before the next one is built, and
 * none of them is executed, so the function runs to its end without waiting for the user. The
 * streaming settings dialog is pictured twice, with its second record loaded in between.
 */
#include "ui/outputs/outputgrabs.h"

#include "engine/engine.h"
#include "ui/outputs/outputdialogs.h"
#include "ui/outputs/razuzovurovdialog.h"
#include "ui/outputs/recordingdialogs.h"
#include "ui/outputs/streamingqualitydialog.h"
#include "ui/outputs/streamingsettingsdialog.h"

#include <QDir>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QWidget>

namespace tolv::ui {

namespace {

// The whole widget at its size hint, rendered without showing it; a file
// that cannot be written is skipped.
void picture(QWidget& widget, const QString& folder, const QString& name)
{
    // Style and layout are settled before the size is read: a widget that was never shown has not
    // been polished yet, and the image takes its size from widget.size().
    widget.ensurePolished();
    widget.adjustSize();
    if (QLayout* layout = widget.layout())
        layout->activate();
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is cleared first.
    image.fill(Qt::transparent);
    widget.render(&image);
    image.save(QDir(folder).filePath(name));
}

} // namespace

void grabOutputWindows(Engine& engine, const QString& folder, QWidget* parent)
{
    const OutputConfig& config = engine.settings().outputs.config;
    {
        StreamingSettingsDialog dialog(engine, nullptr, parent);
        picture(dialog, folder, QStringLiteral("streaming_settings.png"));
        dialog.store();
        dialog.load(1);
        picture(dialog, folder, QStringLiteral("streaming_settings_slot2.png"));
    }
    {
        StreamingQualityDialog dialog(config.streaming.streamSlots[0].quality, config.streaming, parent);
        picture(dialog, folder, QStringLiteral("streaming_quality.png"));
    }
    {
        RazuzOvurovDialog dialog(engine, nullptr, parent);
        dialog.resize(820, 520);
        picture(dialog, folder, QStringLiteral("razuzovurov.png"));
    }
    {
        OutputNetDialog dialog(0, config.net[0], parent);
        picture(dialog, folder, QStringLiteral("output_settings.png"));
    }
    {
        RecordingSetupDialog dialog(engine.settings(), QString(), parent);
        picture(dialog, folder, QStringLiteral("recording_setup.png"));
    }
}

} // namespace tolv::ui
