// The news editors' parts on one core. The prepared list panel's setRows,
// which every editor calls on each refresh (after every edit), with 200
// rows of 88 x 50 thumbnails: unchanged rows (only the signature check)
// and rows that changed (a full rebuild). Prints the medians of 21 runs:
// "preparedlist setRows 200 unchanged: <us> us" (goal 1000 us) and
// "preparedlist setRows 200 changed: <ms> ms" (goal 20 ms).
//
// The news bar looks and the quote template picker, medians of 11 runs:
// one news bar thumbnail at 168x94 rendered ("newsbar thumbnail 168x94
// cold: <ms> ms", goal 10 ms) and found in the cache ("... warm: <us> us",
// goal 50 us); the row picker's and the gallery's setBase with the settings
// they show already ("newsbar rowpicker setBase unchanged: <us> us",
// "newsbar gallery setBase unchanged: <us> us", goals 500 us: only the keys
// are built); the gallery's 20 thumbnails after a colour change ("newsbar
// gallery cold 168x94: <ms> ms", goal 200 ms); a template picker rendering
// its 19 stills ("quotetemplate picker cold 160x90: <ms> ms", goal 400 ms;
// the cache keeps every size for the run, so run n renders at 160+n x 90)
// and one built from the cache ("quotetemplate picker warm 160x90: <ms>
// ms", goal 20 ms).
//
// The quote data-card form's refresh, which the quote editor runs after
// every edit, with a "comments" card of 8 items in a production of 200
// people: unchanged (the change marks compare both cards as JSON) and
// switching the template to "chat" (the table rebuilt; timed one way):
// "quotefields refresh unchanged: <us> us" (goal 2000 us) and
// "quotefields refresh template switch: <ms> ms" (goal 15 ms).
//
// The backdrop picker and the quote card underlay, which the quote editor
// refreshes after every change of the card, medians of 21 runs: a backdrop
// shown again under the same theme ("backdrop setBackdrop same theme: <us>
// us", goal 1000 us: no thumbnail redrawn), the gallery built for a new
// theme with every sample at 96 x 54 ("backdrop gallery build: <ms> ms",
// goal 150 ms) and the underlay refreshed in a production of 100 inputs
// ("underlay refresh 100 inputs: <us> us", goal 2000 us).
#include "bench/benchcore.h"
#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/tests/enginefixture.h"
#include "i18n/fonts.h"
#include "news/backdrops/backdrops.h"
#include "news/core/library/people.h"
#include "news/core/newsarea.h"
#include "news/core/newslook.h"
#include "news/gfxarea/newsgfxarea.h"
#include "ui/news/editors/editorcalls.h"
#include "ui/news/pickers/backdroppicker.h"
#include "ui/news/pickers/newsbargallery.h"
#include "ui/news/pickers/newsbarpickers.h"
#include "ui/news/pickers/quotetemplatepicker.h"
#include "ui/news/preparedlistpanel.h"
#include "ui/news/quotecardsui.h"
#include "ui/news/quotelibraryfields.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QStandardPaths>
#include <QToolButton>

#include <cstdio>
#include <memory>
#include <vector>

using namespace tolv;

namespace {

constexpr int kRuns = 21;
constexpr int kRows = 200;

QList<ui::PreparedListPanel::Row> makeRows(const QList<QIcon>& icons, int round)
{
    QList<ui::PreparedListPanel::Row> rows;
    rows.reserve(kRows + 1);
    for (int i = 0; i < kRows; ++i) {
        ui::PreparedListPanel::Row row;
        row.icon = icons[i];
        row.text = QStringLiteral("%1. [대기] SNS 카드\n대통령 \"경제 회복에 총력\" 기자회견 %2").arg(i + 1).arg(round);
        row.index = i;
        row.current = i == 17;
        row.onAir = i == 17;
        row.toolTip = QStringLiteral("인용 %1").arg(i + 1);
        rows.append(row);
    }
    rows.append(ui::PreparedListPanel::Row{icons[0], QStringLiteral("새 인용"), -1, false, false, {}, {}, {}});
    return rows;
}

constexpr int kLookRuns = 11;

// A bar whose look differs in one colour per run, so that its key is new.
news::NewsBarSettings lookBar(int run)
{
    news::NewsBarSettings settings;
    settings.placement = news::HeadlinePlacement::Attached;
    settings.row = news::AttachRow::A;
    settings.colours.headlineFill = QColor::fromHsv((run * 29) % 360, 180, 120);
    return settings;
}

double microseconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e3;
}

void benchLooks()
{
    const news::Theme theme = news::builtinTheme(QStringLiteral("navy"));
    const QSize size(168, 94);
    std::vector<double> cold;
    std::vector<double> warm;
    // The first render builds the sample background; it is not timed.
    ui::newsBarThumbnail(lookBar(1000), theme, size);
    for (int run = 0; run < kLookRuns; ++run) {
        const news::NewsBarSettings settings = lookBar(run);
        QElapsedTimer timer;
        timer.start();
        ui::newsBarThumbnail(settings, theme, size);
        cold.push_back(microseconds(timer) / 1e3);
        timer.restart();
        ui::newsBarThumbnail(settings, theme, size);
        warm.push_back(microseconds(timer));
    }
    std::printf("newsbar thumbnail 168x94 cold: %.2f ms\n", bench::median(cold));
    std::printf("newsbar thumbnail 168x94 warm: %.1f us\n", bench::median(warm));

    ui::NewsBarRowPicker rows(size);
    ui::NewsBarGallery gallery(3, size);
    const news::NewsBarSettings shown = lookBar(2000);
    rows.setBase(shown, theme);
    gallery.setBase(shown, theme);
    std::vector<double> rowsUnchanged;
    std::vector<double> galleryUnchanged;
    std::vector<double> galleryCold;
    for (int run = 0; run < kLookRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        rows.setBase(shown, theme);
        rowsUnchanged.push_back(microseconds(timer));
        timer.restart();
        gallery.setBase(shown, theme);
        galleryUnchanged.push_back(microseconds(timer));
        const news::NewsBarSettings changed = lookBar(3000 + run);
        timer.restart();
        gallery.setBase(changed, theme);
        galleryCold.push_back(microseconds(timer) / 1e3);
        gallery.setBase(shown, theme);
    }
    std::printf("newsbar rowpicker setBase unchanged: %.1f us\n", bench::median(rowsUnchanged));
    std::printf("newsbar gallery setBase unchanged: %.1f us\n", bench::median(galleryUnchanged));
    std::printf("newsbar gallery cold 168x94: %.1f ms\n", bench::median(galleryCold));

    std::vector<double> pickerCold;
    std::vector<double> pickerWarm;
    for (int run = 0; run < kLookRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        { const ui::QuoteTemplatePicker picker(nullptr, QSize(160 + run, 90)); }
        pickerCold.push_back(microseconds(timer) / 1e3);
    }
    for (int run = 0; run < kLookRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        { const ui::QuoteTemplatePicker picker(nullptr, QSize(160, 90)); }
        pickerWarm.push_back(microseconds(timer) / 1e3);
    }
    std::printf("quotetemplate picker cold 160x90: %.1f ms\n", bench::median(pickerCold));
    std::printf("quotetemplate picker warm 160x90: %.2f ms\n", bench::median(pickerWarm));
}

// The quote form's refreshes; false when the production was not built.
bool benchQuoteFields()
{
    installAreas({[](AreaContext& context) { return std::make_unique<news::NewsGfxArea>(context); },
                  [](AreaContext& context) { return std::make_unique<news::NewsArea>(context); }});
    Engine engine(std::make_shared<ManualClock>(1000));
    for (int i = 0; i < kRows; ++i) {
        news::Person person;
        person.id = QStringLiteral("p%1").arg(i);
        person.name = QStringLiteral("인물 %1").arg(i);
        person.affiliation = QStringLiteral("소속 %1").arg(i % 17);
        person.title = QStringLiteral("직함");
        if (!engine.dispatch(QStringLiteral("PersonAdd"), QString(), ui::compactJson(news::personToJson(person, false)))
                 .ok)
            return false;
    }
    news::QuoteSettings card;
    card.cardTemplate = news::QuoteTemplate::Comments;
    card.headline = QStringLiteral("대통령 기자회견 영상");
    card.source.provider = QStringLiteral("유튜브");
    card.note = QStringLiteral("1,204개");
    for (int i = 0; i < 8; ++i) {
        news::QuoteItem item;
        item.label = QStringLiteral("시청자%1").arg(i);
        item.text = QStringLiteral("댓글 내용이 조금 길게 이어집니다 %1").arg(i);
        item.note = QStringLiteral("10:%1").arg(i, 2, 10, QLatin1Char('0'));
        item.value = QString::number(i * 12);
        card.items.append(item);
    }
    news::QuoteSettings onAir = card;
    onAir.headline = QStringLiteral("방송 중인 제목");
    news::QuoteSettings chat = card;
    chat.cardTemplate = news::QuoteTemplate::Chat;

    ui::QuoteLibraryFields form(engine, nullptr);
    form.resize(700, 900);
    form.show();
    QCoreApplication::processEvents();
    form.refresh(card, onAir, false);
    std::vector<double> unchanged;
    std::vector<double> switched;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        form.refresh(card, onAir, false);
        unchanged.push_back(double(timer.nsecsElapsed()) / 1e3);

        timer.restart();
        form.refresh(chat, onAir, false);
        switched.push_back(double(timer.nsecsElapsed()) / 1e6);
        form.refresh(card, onAir, false);
        QCoreApplication::processEvents();
    }
    std::printf("quotefields refresh unchanged: %.1f us\n", bench::median(unchanged));
    std::printf("quotefields refresh template switch: %.2f ms\n", bench::median(switched));
    return true;
}

void benchBackdrops()
{
    const news::Theme first = news::builtinThemes().at(0);
    const news::Theme second = news::builtinThemes().at(1);
    news::Backdrop pattern;
    news::backdropSample(QStringLiteral("pattern.dots.navy"), &pattern);
    ui::BackdropPicker picker;
    picker.resize(700, 800);
    picker.show();
    QCoreApplication::processEvents();
    std::vector<double> same;
    std::vector<double> build;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        picker.setBackdrop(pattern, true, run % 2 ? first : second);
        build.push_back(double(timer.nsecsElapsed()) / 1e6);
        pattern.opacity = 0.1 + 0.01 * run;
        timer.restart();
        picker.setBackdrop(pattern, true, run % 2 ? first : second);
        same.push_back(double(timer.nsecsElapsed()) / 1e3);
        QCoreApplication::processEvents();
    }
    std::printf("backdrop setBackdrop same theme: %.1f us\n", bench::median(same));
    std::printf("backdrop gallery build: %.1f ms\n", bench::median(build));

    test::Rig rig;
    const QUuid card = rig.add(QStringLiteral("Card"), InputType::Quote);
    for (int i = 1; i < 100; ++i)
        rig.add(QStringLiteral("Input %1").arg(i));
    news::QuoteSettings settings;
    settings.backdrop.kind = news::BackdropKind::Input;
    settings.backdrop.input = rig.state().inputs.at(50).key;
    picker.setBackdrop(settings.backdrop, true, first);
    ui::quotecardsui::refreshUnderlay(&picker, rig.engine, card, settings);
    std::vector<double> underlay;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        ui::quotecardsui::refreshUnderlay(&picker, rig.engine, card, settings);
        underlay.push_back(double(timer.nsecsElapsed()) / 1e3);
    }
    std::printf("underlay refresh 100 inputs: %.1f us\n", bench::median(underlay));
}

} // namespace

int main(int argc, char** argv)
{
    bench::pinToCores(1);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fonts::ensureBundled();
    QList<QIcon> icons;
    for (int i = 0; i < kRows; ++i) {
        QPixmap pixmap(88, 50);
        pixmap.fill(QColor::fromHsv(i % 360, 200, 200));
        icons.append(QIcon(pixmap));
    }
    ui::PreparedListLabels labels;
    labels.title = QStringLiteral("인용 목록 (%1)");
    ui::PreparedListPanel panel(labels, new QToolButton);
    panel.resize(600, 500);
    panel.show();
    QCoreApplication::processEvents();

    int round = 0;
    panel.setRows(makeRows(icons, round));
    panel.setCurrentRow(17);
    std::vector<double> unchanged;
    std::vector<double> changed;
    for (int run = 0; run < kRuns; ++run) {
        // The editor builds its rows anew on each refresh; only setRows is timed.
        const auto same = makeRows(icons, round);
        QElapsedTimer timer;
        timer.start();
        panel.setRows(same);
        unchanged.push_back(double(timer.nsecsElapsed()) / 1e3);

        const auto other = makeRows(icons, ++round);
        timer.restart();
        panel.setRows(other);
        changed.push_back(double(timer.nsecsElapsed()) / 1e6);
        QCoreApplication::processEvents();
    }
    std::printf("preparedlist setRows %d unchanged: %.1f us\n", kRows, bench::median(unchanged));
    std::printf("preparedlist setRows %d changed: %.2f ms\n", kRows, bench::median(changed));
    benchLooks();

    QStandardPaths::setTestModeEnabled(true); // the people library of a test run, not the operator's
    if (!benchQuoteFields()) {
        std::fprintf(stderr, "no production of %d people\n", kRows);
        return 1;
    }
    benchBackdrops();
    return 0;
}
