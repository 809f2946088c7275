// The list editor and a list input's context menu offscreen on one core over
// an engine with the extras area and a list input. Prints the medians of 21
// runs of the editor's refresh over 1000 entries with the rows reused and
// one selected entry changed ("list editor refresh 1000 entries: <us> us",
// goal 3000 us: it runs on every state change) and of building the context
// menu of a list of 150 entries ("input menu build 150 entries: <us> us",
// goal 10000 us).
#include "bench/benchcore.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "extras/extrasarea.h"
#include "i18n/fonts.h"
#include "ui/kit/panelcontext.h"
#include "ui/theme/theme.h"
#include "ui/titles/titleui.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

using namespace tolv;

namespace {

constexpr int kRuns = 21;

// A list input of that many entries, as AddInput makes it from a play list
// naming one clip again and again; null when it could not be made.
QUuid addList(Engine& engine, const QTemporaryDir& dir, int entries)
{
    QFile clip(dir.filePath(QStringLiteral("clip.mp4")));
    if (!clip.open(QIODevice::WriteOnly))
        return {};
    clip.close();
    QByteArray text = "#EXTM3U\n";
    for (int i = 0; i < entries; ++i)
        text += "clip.mp4\n";
    const QString playlist = dir.filePath(QStringLiteral("list%1.m3u").arg(entries));
    QFile file(playlist);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return {};
    file.close();
    if (!engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("VideoList|%1").arg(playlist)).ok)
        return {};
    return engine.lastAddedKey();
}

} // namespace

int main(int argc, char** argv)
{
    bench::pinToCores(1);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fonts::ensureBundled();
    theme::apply(app);
    installAreas(
        {[](AreaContext& context) -> std::unique_ptr<Area> { return std::make_unique<extras::ExtrasArea>(context); }});
    Engine engine(std::make_shared<ManualClock>(1000));
    ui::PanelContext context(engine);
    QTemporaryDir dir;
    const QUuid list = addList(engine, dir, 1000);
    const QString key = list.toString(QUuid::WithoutBraces);

    QDialog* editor = ui::titleui::openListEditor(engine, list, nullptr);
    auto* rows = editor->findChild<QListWidget*>(QStringLiteral("listEntries"));
    if (!rows || rows->count() != 1000) {
        std::fprintf(stderr, "the list editor shows no 1000 entries\n");
        return 1;
    }
    std::vector<double> refreshes;
    for (int run = 0; run < kRuns; ++run) {
        // SelectIndex changes the selected entry; the editor refreshes on
        // the state change it causes.
        const QString value = QString::number(run % 2 ? 1 : 2);
        QElapsedTimer timer;
        timer.start();
        engine.dispatch(QStringLiteral("SelectIndex"), key, value);
        refreshes.push_back(timer.nsecsElapsed() / 1e3);
    }
    delete editor;

    const QUuid menuList = addList(engine, dir, 150);
    if (!engine.input(menuList)) {
        std::fprintf(stderr, "no list of 150 entries\n");
        return 1;
    }
    std::vector<double> menus;
    QWidget tile;
    for (int run = 0; run < kRuns; ++run) {
        ui::MenuSlot menu;
        QElapsedTimer timer;
        timer.start();
        ui::titleui::inputMenu(&tile, context, *engine.input(menuList), menu);
        menus.push_back(timer.nsecsElapsed() / 1e3);
        if (!menu || menu->actions().size() != 102) {
            std::fprintf(stderr, "the list menu is not whole\n");
            return 1;
        }
    }
    std::printf("list editor refresh 1000 entries: %.0f us\n", bench::median(refreshes));
    std::printf("input menu build 150 entries: %.0f us\n", bench::median(menus));
    return 0;
}
