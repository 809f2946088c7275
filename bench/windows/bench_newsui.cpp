// The news source tab offscreen over an engine with the news area, as the
// input settings window shows it: a video input with 4 masks, the tab and
// its mask designer shown over a 648 x 368 picture. Prints the medians of
// 11 runs of a drag of one mask over 300 mouse moves, each move one
// SourceSet with the whole list and the tab's refreshes it brings ("news
// mask drag 300 moves: X ms per move"), and of one refresh of the tab
// ("news source tab refresh: Y ms"). Goals on one core: at most 4 and at
// most 2.
//
// Then the news layout editor shown at 1180 x 680 over the video, news and
// layout areas: a 2x2 layout input whose four boxes show four of 10 colour
// inputs, every picture answered as the start-up's provider does (a
// 320 x 180 compositor thumbnail scaled smoothly to the asked size, a line
// on it moving every tick as live pictures change). Prints
// the medians of 11 runs of its 400 ms tick (the preset tiles on screen and
// the box map repainted; "news layout editor tick 10 inputs: X ms", on two
// and on eight cores) and of its whole refresh ("news layout editor
// refresh: Y ms", two cores). Goals: the tick at most 20 ms on two cores
// and 8 on eight, the refresh at most 40 ms on two.
//
// After the layout editor, on one core: the material list window of a
// layout input whose material box lists 50 colour inputs, with thumbnails
// at 96 x 54 from the same provider ("news material list refresh 50
// entries: X ms", goal 15), and a drop of 10 picture files on that box, the
// inputs created, listed and shown ("news material drop 10 files: Y ms" per
// file, goal 40).
//
// Before the layout editor, on one core over 40 inputs: the people window's rebuild
// of its list and cast table with 300 people in the library, half of them
// in the production too ("news people refresh 300 people 40 inputs: X ms",
// goal 100), and the news graphics window's refresh ("news graphics
// refresh: Y ms", goal 10).
#include "bench/benchcore.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/preset/presetdata.h"
#include "i18n/fonts.h"
#include "news/core/library/people.h"
#include "news/core/newsarea.h"
#include "news/layouts/layoutarea.h"
#include "ui/news/layout/layoutboxmap.h"
#include "ui/news/layout/layouteditor.h"
#include "ui/news/layout/layoutui.h"
#include "ui/news/layout/materiallist.h"
#include "ui/news/layout/materialui.h"
#include "ui/news/maskdesigner.h"
#include "ui/news/newsgraphicswindow.h"
#include "ui/news/newspeopledialog.h"
#include "ui/news/newssourcetab.h"
#include "ui/theme/theme.h"
#include "video/videoarea.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QListWidget>
#include <QMimeData>
#include <QUrl>
#include <QPainter>
#include <QTemporaryDir>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>
#include <vector>

using namespace tolv;

namespace {

constexpr int kRuns = 11;
constexpr int kMoves = 300;
constexpr int kRefreshes = 100;
constexpr int kPeople = 300;
constexpr int kCastInputs = 40;

void send(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The people window's rebuild and the news graphics window's refresh (see
// the top), on the engine of the source tab with its inputs replaced.
void newsSetupWindows(Engine& engine)
{
    PresetData many = engine.presetData();
    many.inputs.clear();
    for (int i = 0; i < kCastInputs; ++i) {
        InputItem camera;
        camera.key = QUuid::createUuid();
        camera.type = InputType::Camera;
        camera.title = QStringLiteral("카메라 %1").arg(i + 1);
        many.inputs.append(camera);
    }
    engine.loadPresetData(many, QString());
    QTemporaryDir folder;
    news::PeopleLibrary library(folder.path());
    const QStringList family{QStringLiteral("김"), QStringLiteral("이"), QStringLiteral("박"), QStringLiteral("최"),
                             QStringLiteral("정")};
    for (int i = 0; i < kPeople; ++i) {
        news::Person person;
        person.id = QStringLiteral("p_%1").arg(i, 8, 16, QLatin1Char('0'));
        person.name = family.at(i % family.size()) + QStringLiteral("기자%1").arg(i);
        person.affiliation = QStringLiteral("방송%1").arg(i % 7);
        person.title = QStringLiteral("기자");
        library.people.append(person);
        if (i % 2 == 0)
            news::newsAreaOf(engine)->mutableProduction().people.append(person);
    }
    // Every input cast.
    for (int i = 0; i < kCastInputs; ++i)
        engine.mutableInput(engine.state().inputs.at(i).key)->news.person = library.people.at(i * 2).id;
    ui::NewsPeopleDialog people(engine, &library, nullptr);
    people.show();
    ui::NewsGraphicsWindow graphics(engine, nullptr);
    graphics.show();
    QCoreApplication::processEvents();
    std::vector<double> peopleRefreshes;
    std::vector<double> graphicsRefreshes;
    QElapsedTimer timer;
    for (int run = 0; run < kRuns; ++run) {
        timer.start();
        people.refreshList();
        people.refreshCast();
        peopleRefreshes.push_back(timer.nsecsElapsed() / 1e6);
        // The entries the cast boxes no longer show go at the next pass.
        QCoreApplication::processEvents();
        timer.start();
        for (int i = 0; i < kRefreshes; ++i)
            graphics.refresh();
        graphicsRefreshes.push_back(timer.nsecsElapsed() / 1e6 / kRefreshes);
    }
    std::printf("news people refresh %d people %d inputs: %.3f ms\n", kPeople, kCastInputs,
                bench::median(peopleRefreshes));
    std::printf("news graphics refresh: %.3f ms\n", bench::median(graphicsRefreshes));
}

// The layout editor's tick and refresh (see the top).
void layoutEditor()
{
    installAreas({
        [](AreaContext& c) { return std::make_unique<video::VideoArea>(c); },
        [](AreaContext& c) { return std::make_unique<news::NewsArea>(c); },
        [](AreaContext& c) { return std::make_unique<news::LayoutArea>(c); },
    });
    Engine engine(std::make_shared<ManualClock>(1000));
    constexpr int kInputs = 10;
    QHash<QUuid, QImage> shots;
    for (int i = 0; i < kInputs; ++i) {
        engine.dispatch(QStringLiteral("AddInput"), QString(),
                        QStringLiteral("Colour|#%1").arg(0x203040 + i * 0x101010, 6, 16, QLatin1Char('0')));
        QImage shot(320, 180, QImage::Format_ARGB32_Premultiplied);
        shot.fill(QColor::fromHsv(i * 36, 200, 220));
        shots.insert(engine.lastAddedKey(), shot);
    }
    engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Layout|g22|Box1=2|Box2=4|Box3=6|Box4=8"));
    const QUuid layout = engine.lastAddedKey();
    // Live inputs: every tick their pictures change (one line moves down).
    int frame = 0;
    ui::layoutui::setThumbnails([&shots, &frame](const QUuid& key, QSize size) {
        QImage shot = shots.value(key);
        if (shot.isNull())
            return QImage();
        QPainter(&shot).fillRect(0, frame % 180, 320, 2, Qt::white);
        return shot.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    });

    ui::LayoutWindow window(engine, layout);
    window.resize(1180, 680);
    window.show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    ui::LayoutEditor* editor = window.editor();
    ui::LayoutBoxMap* map = editor->boxMap();

    QElapsedTimer timer;
    const auto tick = [&] {
        ++frame;
        editor->tick();
        editor->presetGrid()->viewport()->repaint();
        map->repaint();
    };
    for (int cores : {2, 8}) {
        bench::pinToCores(cores);
        std::vector<double> ticks;
        for (int run = 0; run < kRuns; ++run) {
            timer.start();
            for (int i = 0; i < 10; ++i)
                tick();
            ticks.push_back(timer.nsecsElapsed() / 1e6 / 10);
        }
        std::printf("news layout editor tick %d inputs: %.3f ms (%d cores)\n", kInputs, bench::median(ticks), cores);
    }
    bench::pinToCores(2);
    std::vector<double> refreshes;
    for (int run = 0; run < kRuns; ++run) {
        timer.start();
        editor->refresh();
        editor->presetGrid()->viewport()->repaint();
        map->repaint();
        refreshes.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("news layout editor refresh: %.3f ms\n", bench::median(refreshes));
    ui::layoutui::setThumbnails({});
}

// The material list window's refresh and a drop of files on a box (see the
// top).
void materialBoxes()
{
    bench::pinToCores(1);
    installAreas({
        [](AreaContext& c) { return std::make_unique<video::VideoArea>(c); },
        [](AreaContext& c) { return std::make_unique<news::NewsArea>(c); },
        [](AreaContext& c) { return std::make_unique<news::LayoutArea>(c); },
    });
    Engine engine(std::make_shared<ManualClock>(1000));
    constexpr int kEntries = 50;
    constexpr int kFiles = 10;
    QHash<QUuid, QImage> shots;
    QList<QUuid> inputs;
    for (int i = 0; i < kEntries; ++i) {
        engine.dispatch(QStringLiteral("AddInput"), QString(),
                        QStringLiteral("Colour|#%1").arg(0x203040 + i * 0x030303, 6, 16, QLatin1Char('0')));
        QImage shot(320, 180, QImage::Format_ARGB32_Premultiplied);
        shot.fill(QColor::fromHsv(i * 7, 200, 220));
        shots.insert(engine.lastAddedKey(), shot);
        inputs.append(engine.lastAddedKey());
    }
    engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Layout|pm30"));
    const QUuid layout = engine.lastAddedKey();
    const QString layoutText = layout.toString(QUuid::WithoutBraces);
    for (const QUuid& key : inputs)
        engine.dispatch(QStringLiteral("LayoutMaterialAdd"), layoutText,
                        QStringLiteral("2,") + key.toString(QUuid::WithoutBraces));
    engine.dispatch(QStringLiteral("LayoutMaterialSelect"), layoutText, QStringLiteral("2,1"));
    ui::layoutui::setThumbnails([&shots](const QUuid& key, QSize size) {
        const QImage shot = shots.value(key);
        return shot.isNull() ? QImage() : shot.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    });

    {
        ui::MaterialListWindow window(engine, layout, 1, nullptr);
        window.show();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QElapsedTimer timer;
        std::vector<double> refreshes;
        for (int run = 0; run < kRuns; ++run) {
            timer.start();
            window.refresh();
            window.repaint();
            refreshes.push_back(timer.nsecsElapsed() / 1e6);
        }
        if (window.findChild<QListWidget*>()->count() != kEntries)
            std::printf("the material list does not show every entry\n");
        std::printf("news material list refresh %d entries: %.3f ms\n", kEntries, bench::median(refreshes));
    }

    QTemporaryDir folder;
    QList<QUrl> urls;
    for (int i = 0; i < kFiles; ++i) {
        const QString path = folder.filePath(QStringLiteral("material%1.png").arg(i));
        QImage picture(640, 360, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(i * 30, 180, 200));
        picture.save(path, "PNG");
        urls.append(QUrl::fromLocalFile(path));
    }
    QMimeData data;
    data.setUrls(urls);
    std::vector<double> drops;
    QElapsedTimer timer;
    for (int run = 0; run < kRuns; ++run) {
        QList<QUuid> created;
        timer.start();
        const bool shown = ui::materialui::dropOnBox(engine, layout, 1, &data, &created, nullptr);
        QCoreApplication::processEvents();
        drops.push_back(timer.nsecsElapsed() / 1e6 / kFiles);
        if (!shown || created.size() != kFiles || engine.input(layout)->video.layers[1].input != created.first())
            std::printf("the drop did not create, list and show the files\n");
    }
    std::printf("news material drop %d files: %.3f ms\n", kFiles, bench::median(drops));
    ui::layoutui::setThumbnails({});
}

} // namespace

int main(int argc, char** argv)
{
    bench::pinToCores(1);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fonts::ensureBundled();
    theme::apply(app);
    installAreas({[](AreaContext& context) { return std::make_unique<news::NewsArea>(context); }});
    Engine engine(std::make_shared<ManualClock>(1000));

    PresetData data = engine.presetData();
    data.inputs.clear();
    InputItem clip;
    clip.key = QUuid::createUuid();
    clip.type = InputType::Video;
    clip.title = QStringLiteral("Clip");
    data.inputs.append(clip);
    engine.loadPresetData(data, QString());
    // A labelled source with 4 masks in a row.
    QList<news::SourceMask> row;
    for (int i = 0; i < 4; ++i) {
        news::SourceMask mask;
        mask.x = 0.05 + 0.22 * i;
        mask.y = 0.3;
        mask.w = 0.15;
        mask.h = 0.15;
        row.append(mask);
    }
    const QString input = clip.key.toString(QUuid::WithoutBraces);
    engine.dispatch(QStringLiteral("SourceSet"), input, QStringLiteral(R"({"kind":"footage","provider":"시청"})"));
    engine.dispatch(QStringLiteral("SourceSet"), input, ui::NewsSourceTab::masksValue(row));

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* picture = new QWidget;
    picture->setFixedSize(648, 368);
    auto* tab = new ui::NewsSourceTab(engine, clip.key, picture, nullptr);
    layout->addWidget(tab);
    layout->addWidget(picture);
    window.show();
    QCoreApplication::processEvents();
    ui::MaskDesigner* designer = tab->designer();

    std::vector<double> drags;
    std::vector<double> refreshes;
    QElapsedTimer timer;
    for (int run = 0; run < kRuns; ++run) {
        // The second mask, from its centre to and fro along a 100-pixel
        // line, three times a little lower.
        const news::SourceMask second = engine.input(clip.key)->news.source.masks.at(1);
        const QPointF from = designer->widgetRect(QRectF(second.x, second.y, second.w, second.h)).center();
        send(designer, QEvent::MouseButtonPress, from, Qt::LeftButton);
        timer.start();
        for (int i = 1; i <= kMoves; ++i)
            send(designer, QEvent::MouseMove, from + QPointF(i % 100, (i / 100) * 3), Qt::LeftButton);
        drags.push_back(timer.nsecsElapsed() / 1e6 / kMoves);
        send(designer, QEvent::MouseButtonRelease, from, Qt::NoButton);
        QCoreApplication::processEvents();

        timer.start();
        for (int i = 0; i < kRefreshes; ++i)
            tab->refresh();
        refreshes.push_back(timer.nsecsElapsed() / 1e6 / kRefreshes);
    }
    const QList<news::SourceMask>& masks = engine.input(clip.key)->news.source.masks;
    if (engine.stateRevision() < quint64(kRuns * kMoves) || masks.size() != 4)
        std::printf("the drags did not move the mask on every move\n");
    std::printf("news mask drag %d moves: %.3f ms per move\n", kMoves, bench::median(drags));
    std::printf("news source tab refresh: %.3f ms\n", bench::median(refreshes));
    window.close();
    newsSetupWindows(engine);
    layoutEditor();
    materialBoxes();
    return 0;
}
