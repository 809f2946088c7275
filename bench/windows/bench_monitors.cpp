// The desk's monitors and meter, offscreen: the preview and programme
// monitors at 662 × 398 on the CPU path, fed 1920 × 1080 bus pictures that
// change every tick (as the compositor's do when it renders), repainted on
// one framesReady a tick for 600 ticks (the GUI thread's processor time:
// the pictures are scaled on the monitors' scaling thread, whose time is
// printed apart, and each tick waits for both to be handed back);
// then the transition column's master meter repainted as its timer does,
// with moving levels. Prints "monitors: <ms> ms/tick" (both repaints
// together, GUI thread), "monitors scaling: <ms> ms/tick" (the wall time
// from framesReady until both pictures are shown) and "meter: <ms>
// ms/tick". Goals on one core (taskset -c 0): at
// most 3 and 0.2.
#include "ui/audio/audiomixerpanel.h"
#include "ui/desk/monitorview.h"
#include "ui/desk/tests/deskrig.h"
#include "ui/desk/transitioncolumn.h"
#include "ui/theme/theme.h"
#include "ui/kit/guiwatchdog.h"
#include "ui/kit/windowservices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <cstdio>

using namespace tolv;

namespace {

constexpr int kTicks = 600;

QImage busPicture(const QColor& from, const QColor& to)
{
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 1920, 1080);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!test::prepareDesk())
        return 1;

    test::DeskRig rig;
    rig.context.provide(&ui::AudioMixerPanel::meterPainter());
    rig.compositor.images[int(Bus::Programme)] = busPicture(Qt::darkBlue, Qt::red);
    rig.compositor.images[int(Bus::Preview)] = busPicture(Qt::darkGreen, Qt::yellow);

    QWidget desk;
    desk.resize(1600, 460);
    ui::MonitorView preview(ui::MonitorView::Preview, rig.context, &desk);
    ui::MonitorView programme(ui::MonitorView::Program, rig.context, &desk);
    ui::TransitionColumn column(rig.context, &desk);
    preview.setGeometry(7, 29, 662, 398);
    column.setGeometry(685, 29, 230, 402);
    programme.setGeometry(931, 29, 662, 398);
    desk.show();
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    qint64 monitorsNs = 0;
    qint64 shownNs = 0;
    for (int tick = 0; tick < kTicks; ++tick) {
        // A block moves across both pictures: new pixels, as every rendered frame has.
        for (QImage& picture : rig.compositor.images) {
            QPainter painter(&picture);
            painter.fillRect(QRect((tick * 13) % 1800, (tick * 7) % 1000, 96, 64), QColor(tick % 256, 128, 64));
        }
        timer.start();
        const qint64 cpuBefore = ui::GuiWatchdog::threadCpuNs();
        emit rig.render.framesReady();
        QCoreApplication::processEvents();
        // The pictures come back from the scaling thread: wait for them
        // (blocked, not spinning) and paint them.
        while (preview.scalingPending() || programme.scalingPending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        monitorsNs += ui::GuiWatchdog::threadCpuNs() - cpuBefore;
        shownNs += timer.nsecsElapsed();
    }

    qint64 meterNs = 0;
    const QRect meter = column.masterMeterRect().adjusted(-1, -1, 1, 1);
    for (int tick = 0; tick < kTicks; ++tick) {
        AudioMeterSnapshot levels;
        levels.master.left = float(0.5 + 0.5 * std::sin(tick * 0.1));
        levels.master.right = float(0.5 + 0.5 * std::cos(tick * 0.1));
        rig.engine.updateAudioMeters(levels);
        timer.start();
        column.repaint(meter);
        meterNs += timer.nsecsElapsed();
    }

    std::printf("monitors: %.3f ms/tick\n", double(monitorsNs) / kTicks / 1e6);
    std::printf("monitors scaling: %.3f ms/tick\n", double(shownNs) / kTicks / 1e6);
    std::printf("meter: %.3f ms/tick\n", double(meterNs) / kTicks / 1e6);
    return 0;
}
