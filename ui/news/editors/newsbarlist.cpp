// The news bar editor's headline rows with thumbnails, its finish row and
// its preview; the stills they are painted from.

#include "ui/news/editors/newsbarlist.h"

#include "engine/engine.h"
#include "news/bars/barstyles.h"
#include "news/bars/headlines.h"
#include "news/bars/newsbar.h"
#include "news/bars/newsbarjson.h"
#include "news/bars/newsbarstills.h"
#include "news/core/newsarea.h"
#include "news/core/text/textmeasure.h"
#include "news/gfxarea/newsgfxarea.h"
#include "news/gfxarea/newsgfxruntime.h"
#include "news/layouts/themesample.h"
#include "ui/news/editorframe.h"
#include "ui/news/editors/editorcalls.h"
#include "ui/news/editors/newsbareditor.h"
#include "ui/news/newsui.h"
#include "ui/news/preparedlistpanel.h"

#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace tolv::ui {

namespace {

constexpr int kThumbnailLimit = 120;
// Thumbnails are painted at twice their shown size and scaled down smoothly. All three sizes are
// 16:9, so scaling does not distort them.
const QSize kThumbnailPaint(192, 108);
const QSize kThumbnailSize(96, 54);
const QSize kPreviewSize(480, 270);

// Each size is made once and kept for the life of the process, without a lock, as only the GUI
// thread comes here. The reference points into the hash, which a later insert may rearrange, so
// take a copy before asking for another size.
const QImage& sampleBackground(QSize size)
{
    static QHash<QString, QImage> backgrounds;
    const QString key = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    auto found = backgrounds.constFind(key);
    if (found == backgrounds.constEnd())
        found = backgrounds.insert(key, news::samplePicture(size, 0).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    return *found;
}

// What besides the bar's own settings changes every still: the theme, its
// accent and the safe-area profile.
QString lookSuffix(const news::Theme& theme, news::SafeProfile profile)
{
    return theme.id + theme.accent.name() + QString::number(int(profile));
}

} // namespace

// Paints the bar over the sample background. The clock text and the time arguments are constants,
// so they do not vary from call to call; the thumbnail and preview keys depend on this, since they
// hold no time.
QImage newsBarPicture(const news::NewsBarSettings& settings, const QList<news::Person>& people,
                      const news::Theme& theme, QSize size, news::SafeProfile profile)
{
    // A shared copy: the painter makes it detach, so the cached background stays unpainted.
    QImage image = sampleBackground(size);
    const news::RegionMap regions = news::newsBarRegions(settings, people, profile);
    const QImage bar = news::renderNewsBarStill(settings, people, theme, regions, size, false,
                                                QStringLiteral("18:19"), 100000, QTime(), QDate());
    QPainter painter(&image);
    painter.drawImage(0, 0, bar);
    return image;
}

news::NewsBarSettings stillSettings(const news::NewsBarSettings& settings)
{
    news::NewsBarSettings copy = settings;
    // Copying from default settings resets the runtime fields. The prepared and resolved content
    // is put back afterwards, because the still has to show it; restoring it before the reset
    // would lose it again.
    news::copyRuntimeFields(news::NewsBarSettings(), copy);
    copy.prepared = settings.prepared;
    copy.resolvedLines = settings.resolvedLines;
    copy.resolvedCities = settings.resolvedCities;
    copy.resolvedStale = settings.resolvedStale;
    // A headline taken off the bar is still drawn, so its row and the preview never show an empty
    // box for it.
    copy.headlineIn = true;
    return copy;
}

// simplified() turns line breaks and runs of spaces into single spaces, so a two-line headline
// fits on one line of the row.
QString rowHeadlineText(const QList<news::Person>& people, const news::HeadlineItem& item)
{
    const QString text = news::headlineText(item, people).text.simplified();
    return text.isEmpty() ? NewsBarEditor::tr("(내용 없음)") : text;
}

// Measures against fixed reference sizes and not the size of any widget, so the warning is the
// same for the thumbnails and the preview. The attached placement takes its width from the bar's
// style; the others use plain widths.
bool NewsBarEditor::overflows(const news::NewsBarSettings& settings, const news::HeadlineItem& item,
                              const news::TextMeasurer& measurer) const
{
    const news::HeadlineText text = news::headlineText(item, newsui::production(engine).people);
    const bool chip = item.chip != news::HeadlineChip::None;
    if (settings.placement == news::HeadlinePlacement::Attached) {
        const news::BarStyle style = news::effectiveStyle(settings);
        const auto [left, right] = news::headlineSpan(news::HeadlinePlacement::Attached, QRectF(0, 0, 1920, 156),
                                                      chip, {}, style);
        return news::fitStyledHeadline(style, text, right - left, item.lines, chip, measurer).overflow;
    }
    // A chip costs 160 units of width: 1680 without one, 1520 with one.
    return news::fitHeadline(text, chip ? 1520 : 1680, item.lines, false, measurer).overflow;
}

QString NewsBarEditor::shapeText(const news::HeadlineItem& item) const
{
    // An unapproved quote with rank 3 gives "인용형 · 순위 3 · 초안 (송출 안 됨)". The word for plain appears
    // only when there is neither quote nor chip, so the text is never empty.
    QStringList parts;
    if (item.form == news::HeadlineForm::Quote)
        parts << tr("인용형");
    switch (item.chip) {
    case news::HeadlineChip::None:
        if (parts.isEmpty())
            //: headline form: plain, not a quote
            parts << tr("일반");
        break;
    case news::HeadlineChip::Rank:
        // Ranks below 2 read as 1, so an unset 0 shows "순위 1".
        parts << tr("순위 %1").arg(item.rank < 2 ? 1 : item.rank);
        break;
    case news::HeadlineChip::Topic: {
        if (item.topic[0].trimmed().isEmpty() && item.topic[1].trimmed().isEmpty())
            parts << tr("주제 2줄");
        else
            parts << tr("주제 %1").arg((item.topic[0] + QLatin1Char(' ') + item.topic[1]).simplified());
        // With one topic line blank, simplified() above has already dropped the joining space.
        break;
    }
    case news::HeadlineChip::Breaking:
        parts << tr("속보");
        break;
    }
    if (!item.approved)
        parts << tr("초안 (송출 안 됨)");
    return parts.join(QStringLiteral(" · "));
}

// Only the headline is added to keyPrefix, so the prefix must describe everything else that shapes
// the picture: the base settings and the look. A prefix that leaves something out would return an
// outdated icon.
QIcon NewsBarEditor::itemThumbnail(const news::NewsBarSettings& base, const QString& keyPrefix,
                                   const news::HeadlineItem& item)
{
    const QString key = keyPrefix + compactJson(news::headlineItemToJson(item));
    for (const auto& entry : std::as_const(thumbnailCache)) {
        if (entry.first == key)
            return entry.second;
    }
    // The headline is painted as the only and current one of a copy, whatever its place in the
    // real list.
    news::NewsBarSettings one = base;
    one.items = {item};
    one.current = 0;
    const QImage picture = newsBarPicture(one, newsui::production(engine).people, news::newsTheme(engine),
                                          kThumbnailPaint, news::newsSafeProfile(engine));
    const QIcon icon(QPixmap::fromImage(
        picture.scaled(kThumbnailSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    thumbnailCache.append({key, icon});
    // Entries leave in the order they were added; a hit does not move an entry back to the end.
    while (thumbnailCache.size() > kThumbnailLimit)
        thumbnailCache.removeFirst();
    return icon;
}

void NewsBarEditor::refreshList(const news::NewsBarSettings& settings, bool onAir)
{
    const int n = int(settings.items.size());
    const int current = settings.current;
    // Wraps around: with 3 headlines and current 2, next is (2 + 1) % 3 = 0. With fewer than two
    // there is no next, and -1 matches no row.
    const int next = n < 2 ? -1 : (current + 1) % n;

    news::NewsBarSettings base = stillSettings(settings);
    // The prefix is built without headlines, so editing one headline leaves the cached icons of
    // the others valid, while a changed colour or theme renews them all.
    base.items.clear();
    const QString prefix = compactJson(news::newsBarToJson(base))
                           + lookSuffix(news::newsTheme(engine), news::newsSafeProfile(engine));
    const QList<news::Person>& people = newsui::production(engine).people;
    const news::NewsBarSettings* stagedSettings = news::newsBarStaged(engine, inputKey);
    const InputItem* input = engine.input(inputKey);

    // Everything the rows, the current row and the shape icon show; when it
    // is what the list shows already, nothing is measured or painted again.
    QStringList keyParts{prefix, QString::number(current), QString::number(int(onAir)),
                         QString::number(int(settings.headlineIn)), QString::number(editedRow),
                         QString::number(int(editingDraft)), QString::number(editedIndex())};
    const auto addItems = [&keyParts](const QList<news::HeadlineItem>& items) {
        keyParts << QString::number(items.size());
        for (const news::HeadlineItem& item : items)
            keyParts << compactJson(news::headlineItemToJson(item));
    };
    addItems(settings.items);
    // The live headlines count too, because rows are coloured by how they differ from them.
    // Without them the colouring could stay behind when only the live list changes.
    if (stagedSettings && input)
        addItems(input->newsBar.items);
    else
        keyParts << QStringLiteral("-");
    keyParts << (draft ? compactJson(news::headlineItemToJson(*draft)) : QStringLiteral("-"));
    for (const news::Person& person : people)
        keyParts << person.id << person.name;
    // The separator keeps neighbouring parts apart, so "1", "23" and "12", "3" give different
    // keys. Whatever is newly shown below has to enter keyParts as well, or the return that
    // follows will keep the old rows.
    QString key = keyParts.join(QChar(0x1f));
    if (key == listKey)
        return;
    listKey = std::move(key);

    listPanel->setCount(n);
    const news::FontMeasurer measurer;

    QList<PreparedListPanel::Row> rows;
    rows.reserve(n + 1);
    for (int i = 0; i < n; ++i) {
        const news::HeadlineItem& item = settings.items.at(i);
        QString mark;
        // The current headline is marked as on air only while the bar is on air and the headline
        // has not been taken out; otherwise it is merely the current one.
        if (i == current)
            mark = onAir && settings.headlineIn ? tr("● 송출 중") : tr("● 지금");
        else if (i == next)
            mark = tr("다음");
        const bool over = overflows(settings, item, measurer);
        PreparedListPanel::Row row;
        row.text = QStringLiteral("%1. %2%3\n%4")
                       .arg(i + 1)
                       .arg(mark.isEmpty() ? QString() : QStringLiteral("[%1]  ").arg(mark), shapeText(item),
                            (over ? QStringLiteral("⚠ ") : QString()) + rowHeadlineText(people, item));
        row.icon = itemThumbnail(base, prefix, item);
        // Rows of the list carry their list index; the draft's row below carries -1, as it has no
        // place in the list yet.
        row.index = i;
        row.current = i == current;
        row.onAir = onAir && i == current && settings.headlineIn;
        if (over) {
            row.foreground = QColor(255, 138, 128);
            row.toolTip = tr("헤드라인 칸에 다 들어가지 않습니다: 줄이세요.");
        }
        // Compared by position with the live list, so one insertion also colours the rows it
        // pushes down: live A, B and staged X, A, B colours all three, the last because the live
        // list has no third entry.
        if (stagedSettings && input
            && (i >= input->newsBar.items.size() || !(input->newsBar.items.at(i) == item)))
            row.background = QColor(107, 77, 0);
        rows.append(row);
    }
    // The draft is appended last; the selection below relies on that when it picks the final row.
    if (draft) {
        PreparedListPanel::Row row;
        row.icon = itemThumbnail(base, prefix, *draft);
        row.text = QStringLiteral("+  %1  (%2)\n%3")
                       .arg(shapeText(*draft), tr("새 헤드라인 · 아직 목록에 없음"), rowHeadlineText(people, *draft));
        row.index = -1;
        rows.append(row);
    }

    // Filling the panel can raise selection signals that are not the operator's choice, so the
    // flag is up meanwhile. The earlier value is put back instead of false, so that a refresh
    // already under way keeps its flag.
    const bool wasUpdating = updating;
    updating = true;
    listPanel->setRows(rows);
    if (draft && editingDraft && !rows.isEmpty())
        listPanel->setCurrentRow(int(rows.size()) - 1);
    else
        listPanel->setCurrentRow(editedRow >= 0 ? editedRow : current);
    updating = wasUpdating;

    // The shape button shows the headline in the form. It uses the same prefix and headline as the
    // row, so the icon normally comes straight from the cache.
    const int shown = editedIndex();
    if (draftShown())
        shapeButton->setIcon(itemThumbnail(base, prefix, *draft));
    else if (shown >= 0 && shown < n)
        shapeButton->setIcon(itemThumbnail(base, prefix, settings.items.at(shown)));
    else
        shapeButton->setIcon(QIcon());

    // Positions are shown from 1: with 3 headlines and current 0 the note says now 1, next 2.
    if (n < 2)
        listPanel->setNote(tr("[+ 새 헤드라인]으로 헤드라인을 여러 개 준비해 두고, 눌러서 바꿉니다 (◀ 이전 헤드라인 / "
                              "다음 헤드라인 ▶)."));
    else
        listPanel->setNote(tr("헤드라인 %1개 · 지금 %2번 · 다음 헤드라인 ▶ = %3번. 한 번 눌러 고치고, 두 번 눌러 "
                              "내보냅니다 (HeadlineNext / HeadlinePrevious로도 바꿉니다).")
                               .arg(n)
                               .arg(current + 1)
                               .arg(next + 1));
    listPanel->setNavigationEnabled(n >= 2);
}

// Works out the two finish buttons and explains each in its tip, whether enabled or not. There are
// three cases: a new headline in the form, no headline at all, and a headline already in the list.
// Both buttons start disabled, and each case enables only what applies.
void NewsBarEditor::refreshFinish(const news::NewsBarSettings& settings, bool onAir, bool staged)
{
    const int n = int(settings.items.size());
    const QString addOff = tr("[목록에 넣기] 송출 화면은 그대로 두고 목록 끝(%1번)에 넣습니다.").arg(n + 1);
    const QString addOn
        = tr("[목록에 넣기] 목록 끝(%1번)에 넣습니다. 송출 중이라 [적용]을 기다립니다 (송출 화면은 그대로).").arg(n + 1);
    const QString draftNotAired = tr("[바로 송출] 초안은 송출되지 않습니다: 상태를 승인으로 바꾸세요.");
    QString addTip;
    QString airTip;
    bool canAdd = false;
    bool canAir = false;
    const int shown = editedIndex();
    if (draftShown()) {
        // The place the draft would take, counted from 1: right after the current headline. With 4
        // headlines and current 1 that is 1 + 2 = 3; a current of 9 is held to 3 and gives 5, the
        // end. An empty list gives 1, and no current headline gives 2.
        const int p = n == 0 ? 1 : settings.current < 0 ? 2 : std::min(settings.current, n - 1) + 2;
        // The new headline as typed: both buttons commit the field first.
        const news::HeadlineItem typed = formItem(*draft);
        if (typed.text.trimmed().isEmpty()) {
            addTip = tr("[목록에 넣기] 헤드라인 글을 먼저 쓰세요.");
            airTip = tr("[바로 송출] 헤드라인 글을 먼저 쓰세요.");
        } else {
            addTip = onAir ? addOn : addOff;
            // Text is enough for adding to the list, but airing also needs approval, so an
            // unapproved headline can be prepared and not sent.
            canAdd = true;
            canAir = typed.approved;
            if (!typed.approved)
                airTip = draftNotAired;
            else if (!onAir)
                airTip = tr("[바로 송출] 이 새 헤드라인이 목록 %1번에 들어가 지금 헤드라인이 됩니다 (송출 중이 아님).")
                             .arg(p);
            else if (staged)
                airTip = tr("[바로 송출] 이 새 헤드라인을 목록 %1번(지금 헤드라인 다음)에 넣고 바로 송출합니다. "
                            "기다리는 변경도 함께 나갑니다.")
                             .arg(p);
            else
                airTip = tr("[바로 송출] 이 새 헤드라인을 목록 %1번(지금 헤드라인 다음)에 넣고 바로 송출합니다.").arg(p);
        }
    } else if (shown < 0) {
        // Nothing is being edited, so both buttons stay off and the tips point to the new headline
        // button.
        addTip = tr("[목록에 넣기] [+ 새 헤드라인]으로 만든 헤드라인을 목록에 넣습니다.");
        airTip = tr("[바로 송출] 헤드라인이 없습니다: [+ 새 헤드라인]으로 만드세요.");
    } else {
        // canAdd stays false throughout this branch, because the headline is already in the list;
        // the tip only says when edits take effect.
        addTip = onAir || staged ? tr("[목록에 넣기] 필요 없음: 이 헤드라인은 목록에 있고, 고친 것은 [적용]을 "
                                      "기다립니다.")
                                 : tr("[목록에 넣기] 필요 없음: 이 헤드라인은 목록에 있고, 고친 것은 바로 "
                                      "반영됩니다.");
        const InputItem* input = engine.input(inputKey);
        const int a = shown;
        // The order of the checks below matters. Missing approval rules out airing before anything
        // else; then comes a headline that is not current, then waiting changes, then a headline
        // taken out, and only what remains has nothing to send.
        const bool isCurrent = a == settings.current;
        if (!settings.items.at(a).approved) {
            airTip = draftNotAired;
        } else if (!isCurrent) {
            canAir = true;
            if (!onAir)
                airTip = tr("[바로 송출] %1번 헤드라인이 지금 헤드라인이 됩니다 (송출 중이 아님).").arg(a + 1);
            else if (staged)
                airTip = tr("[바로 송출] %1번 헤드라인을 바로 송출합니다. 기다리는 변경도 함께 나갑니다.").arg(a + 1);
            else
                airTip = tr("[바로 송출] %1번 헤드라인을 바로 송출합니다.").arg(a + 1);
        } else if (staged) {
            canAir = true;
            airTip = tr("[바로 송출] 기다리는 변경을 지금 송출합니다 ([적용]과 같습니다).");
        } else if (onAir && input && !input->newsBar.headlineIn) {
            // Nothing is staged here, so the live input tells whether the headline was taken out.
            // Airing is then useful even though the headline is already current.
            canAir = true;
            airTip = tr("[바로 송출] 뺀 헤드라인을 다시 넣어 송출합니다.");
        } else if (onAir) {
            airTip = tr("[바로 송출] 이 헤드라인은 지금 송출 중입니다. 고치면 [적용]을 기다립니다.");
        } else {
            airTip = tr("[바로 송출] 이미 지금 헤드라인입니다 (송출 중이 아님).");
        }
    }
    finishRow->setState(onAir, canAdd, addTip, canAir, airTip, statusMessage);
}

// Shows the headline being edited as if it were current, on a copy, so neither the staged nor the
// live bar changes.
void NewsBarEditor::refreshPreview(const news::NewsBarSettings& settings)
{
    news::NewsBarSettings copy = stillSettings(settings);
    // The draft is added at the end of the copy and made current there, which is not the place it
    // will take in the list.
    if (draftShown()) {
        copy.items.append(*draft);
        copy.current = int(copy.items.size()) - 1;
    } else {
        // A chosen row outside the list falls back to the current headline, held within range:
        // with 3 headlines a current of 5 becomes 2 and -1 becomes 0. An empty list is left out
        // because std::clamp needs an upper bound not below the lower.
        const int count = int(shownBar().items.size());
        if (count > 0)
            copy.current = editedRow >= 0 && editedRow < count ? editedRow : std::clamp(shownBar().current, 0, count - 1);
    }
    const news::Theme theme = news::newsTheme(engine);
    const news::SafeProfile profile = news::newsSafeProfile(engine);
    // The ticker's resolved lines enter the key by themselves, so that new source text repaints
    // the preview even when the settings are unchanged.
    QStringList ticker;
    ticker.reserve(copy.resolvedLines.size());
    for (const news::ResolvedTickerLine& line : std::as_const(copy.resolvedLines))
        ticker << line.section + line.text;
    const QString key
        = compactJson(news::newsBarToJson(copy)) + lookSuffix(theme, profile) + ticker.join(QChar(0x1f));
    // The label still holds the picture of this key, so painting is skipped. The key and the
    // pixmap have to change together.
    if (key == previewKey)
        return;
    previewKey = key;
    previewLabel->setPixmap(
        QPixmap::fromImage(newsBarPicture(copy, newsui::production(engine).people, theme, kPreviewSize, profile)));
}

} // namespace tolv::ui
