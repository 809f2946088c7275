// The title editor offscreen on one core over an engine with the titles area
// and one lower-third title input. Prints the medians of 21 runs of opening
// the editor (construction, the fields, the presets and the first
// ResumeRender; "title editor open: <ms> ms", goal 60 ms) and of one
// character typed into its text area, which sends SetText ("title editor
// keystroke: <us> us", goal 2000 us).
#include "app/adapters.h"
#include "bench/benchcore.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "extras/extrasarea.h"
#include "i18n/fonts.h"
#include "titles/titlesarea.h"
#include "ui/kit/panelcontext.h"
#include "ui/theme/theme.h"
#include "ui/titles/titleeditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>

#include <cstdio>
#include <memory>
#include <vector>

using namespace tolv;

namespace {

constexpr int kRuns = 21;

} // namespace

int main(int argc, char** argv)
{
    bench::pinToCores(1);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fonts::ensureBundled();
    theme::apply(app);
    installAreas(
        {[](AreaContext& context) -> std::unique_ptr<Area> { return std::make_unique<titles::TitlesArea>(context); },
         [](AreaContext& context) -> std::unique_ptr<Area> { return std::make_unique<extras::ExtrasArea>(context); }});
    Engine engine(std::make_shared<ManualClock>(1000));
    // A title input as the Add Input menu makes it, with a few presets to list.
    engine.area<extras::ExtrasArea>()->setTemplateLookup(app::titleTemplateLookup());
    if (!engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Title|tolv.lowerthird.blue")).ok) {
        std::fprintf(stderr, "no lower-third title\n");
        return 1;
    }
    QString presets;
    for (int i = 0; i < 8; ++i)
        presets += QStringLiteral("이름 %1,직함 %1\r\n").arg(i);
    engine.dispatch(QStringLiteral("TitlePresetImport"), QStringLiteral("1"), presets);
    const QUuid key = engine.state().inputs.first().key;

    ui::PanelContext context(engine);
    std::vector<double> opens;
    delete ui::TitleEditor::openFor(context, key, nullptr); // warms the caches
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        ui::TitleEditor* editor = ui::TitleEditor::openFor(context, key, nullptr);
        opens.push_back(timer.nsecsElapsed() / 1e6);
        delete editor;
    }

    ui::TitleEditor* editor = ui::TitleEditor::openFor(context, key, nullptr);
    auto* text = editor->findChild<QPlainTextEdit*>(QStringLiteral("titleText"));
    text->moveCursor(QTextCursor::End);
    std::vector<double> keys;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(text, Qt::Key_A);
        keys.push_back(timer.nsecsElapsed() / 1e3);
    }
    const QString typed = engine.state().inputs.first().titleData.fields.first().text;
    if (!typed.endsWith(QString(kRuns, QLatin1Char('a'))))
        std::fprintf(stderr, "the typing did not reach the title\n");
    delete editor;
    std::printf("title editor open: %.1f ms\n", bench::median(opens));
    std::printf("title editor keystroke: %.0f us\n", bench::median(keys));
    return 0;
}
