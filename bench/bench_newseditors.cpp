// The news editors on one core over an engine with the news areas and one
// quote card input that holds a staged version. Prints the medians of 11
// runs of the quote editor's commit of a 2,000-character body text (one
// "QuoteStage" patch; "quote editor commit 2000 chars: <ms> ms", goal 5 ms)
// and of building the window up to its first refresh, caches warm ("quote
// editor open: <ms> ms", goal 400 ms).
#include "bench/benchcore.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "news/core/newsarea.h"
#include "news/gfxarea/newsgfxarea.h"
#include "ui/news/editors/quoteeditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>

#include <cstdio>
#include <memory>
#include <vector>

using namespace tolv;

namespace {

constexpr int kRuns = 11;
constexpr int kChars = 2000;

} // namespace

int main(int argc, char** argv)
{
    bench::pinToCores(1);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installAreas({[](AreaContext& context) { return std::make_unique<news::NewsGfxArea>(context); },
                  [](AreaContext& context) { return std::make_unique<news::NewsArea>(context); }});
    Engine engine(std::make_shared<ManualClock>(1000));
    if (!engine.dispatch(QStringLiteral("AddInput"), QString(), QStringLiteral("Quote|Template=article")).ok) {
        std::fprintf(stderr, "no quote input\n");
        return 1;
    }
    const QUuid key = engine.state().inputs.last().key;
    engine.dispatch(QStringLiteral("QuoteStage"), key.toString(), QStringLiteral(R"({"section":"정치"})"));
    if (!news::quoteStaged(engine, key)) {
        std::fprintf(stderr, "nothing staged\n");
        return 1;
    }

    std::vector<double> opens;
    delete new ui::QuoteEditor(engine, key, nullptr); // warms the caches
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        auto* editor = new ui::QuoteEditor(engine, key, nullptr);
        opens.push_back(timer.nsecsElapsed() / 1e6);
        delete editor;
    }

    ui::QuoteEditor editor(engine, key, nullptr);
    editor.show();
    auto* body = editor.findChild<QPlainTextEdit*>(QStringLiteral("quoteBody"));
    const QString text = QString(QStringLiteral("기사의 본문이 길게 이어집니다. ")).repeated(kChars / 17 + 1).left(kChars);
    std::vector<double> commits;
    for (int run = 0; run < kRuns; ++run) {
        QString typed = text;
        typed[run] = QLatin1Char('x');
        body->setPlainText(typed);
        QElapsedTimer timer;
        timer.start();
        editor.commitNow();
        commits.push_back(timer.nsecsElapsed() / 1e6);
        if (news::quoteStaged(engine, key)->text != typed) {
            std::fprintf(stderr, "the commit did not reach the staged card\n");
            return 1;
        }
    }
    std::printf("quote editor commit %d chars: %.3f ms\n", kChars, bench::median(commits));
    std::printf("quote editor open: %.3f ms\n", bench::median(opens));
    return 0;
}
