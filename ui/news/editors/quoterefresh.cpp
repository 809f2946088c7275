// The quote card editor's refresh: the fields of the shown card, the
// groups of its template, the steps, the finishing row and the amber
// change marks.
#include "ui/news/editors/quoteeditor.h"

#include "engine/engine.h"
#include "news/backdrops/backdrops.h"
#include "news/core/newsarea.h"
#include "news/gfxarea/newsgfxarea.h"
#include "news/quotes/quotejson.h"
#include "news/quotes/quotemodel.h"
#include "ui/news/editorframe.h"
#include "ui/news/newsui.h"
#include "ui/news/pickers/backdroppicker.h"
#include "ui/news/pickers/quotetemplatebutton.h"
#include "ui/news/preparedlistpanel.h"
#include "ui/news/quotecardsui.h"
#include "ui/news/quotelibraryfields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

// The same three templates as in QuoteEditor::bodyEdit. The two must agree, or the default body
// field would sit on the page of contentStack that is not showing.
bool speakersTemplate(news::QuoteTemplate t)
{
    return t == news::QuoteTemplate::Speech || t == news::QuoteTemplate::Speech2
        || t == news::QuoteTemplate::Portrait;
}

} // namespace

// --- refreshing -------------------------------------------------------------------

void fillPlainText(QuoteEditor& editor, bool force, QPlainTextEdit* edit, const QString& text)
{
    // setPlainText resets the cursor and the undo history, so an unchanged text is never written
    // again.
    if (edit->toPlainText() == text)
        return;
    // Without force the text waits until no commit is pending and the field has lost focus, so a
    // refresh in the middle of typing does not overwrite the words. A reload overrides both.
    if (force || (!editor.commitTimer.isActive() && !edit->hasFocus()))
        edit->setPlainText(text);
}

namespace {

// A line edit is written unless it is focused (a reload writes it anyway),
// and only when its text differs, so cursor and undo history stay.
void fillLine(QLineEdit* edit, const QString& text, bool force)
{
    if ((force || !edit->hasFocus()) && edit->text() != text)
        edit->setText(text);
}

// findData gives -1 for a value the box does not hold, and the first row is chosen then.
void selectData(QComboBox* box, const QString& value)
{
    box->setCurrentIndex(std::max(0, box->findData(value)));
}

QString bodyTitle(news::QuoteTemplate t)
{
    switch (t) {
    case news::QuoteTemplate::FactCheck:
        return QuoteEditor::tr("검증할 주장 (원문 그대로, 형광 = 검증한 부분)");
    case news::QuoteTemplate::PhotoPost:
        return QuoteEditor::tr("설명 글 (원문 그대로)");
    case news::QuoteTemplate::Document:
        return QuoteEditor::tr("발췌 (원문 그대로, 형광 = 강조할 줄)");
    default:
        return QuoteEditor::tr("원문 (고치지 않습니다: 쪽 나누기와 형광만)");
    }
}

bool posterTemplate(news::QuoteTemplate t)
{
    using T = news::QuoteTemplate;
    return t == T::Sns || t == T::Tablet || t == T::Phone || t == T::Post || t == T::PhotoPost;
}

// The cases are tried in order: pull-out boxes first, then a page's opening step, then a newly
// added item, then highlights. A step that is several of these gets the first label that fits.
// Pages count from 0, so page 0 reads as 1.
QString stepLabel(const news::QuoteLayout& layout, int i)
{
    const news::QuoteStep& step = layout.steps.at(i);
    const QString page = QCoreApplication::translate("NewsGfxUi", "%1쪽").arg(step.page + 1);
    if (step.pullouts >= 1)
        return QCoreApplication::translate("NewsGfxUi", "%1 · 뽑아낸 상자 %2").arg(page).arg(step.pullouts);
    if (step.stage < 1)
        return page;
    // The item count of the step before, or -1 when that step is on another page or there is none.
    // If two steps on one page hold 1 and then 2 items, the second is labelled with item 2; on a
    // fact check it is labelled as the verdict.
    const int previous = i > 0 && layout.steps.at(i - 1).page == step.page ? layout.steps.at(i - 1).items : -1;
    if (previous >= 0 && step.items > previous) {
        if (layout.cardTemplate == news::QuoteTemplate::FactCheck)
            return QCoreApplication::translate("NewsGfxUi", "%1 · 판정").arg(page);
        return QCoreApplication::translate("NewsGfxUi", "%1 · 항목 %2").arg(page).arg(step.items);
    }
    if (step.highlight)
        return QCoreApplication::translate("NewsGfxUi", "%1 · 형광").arg(page);
    return page;
}

} // namespace

void QuoteEditor::refresh()
{
    const InputItem* input = engine.input(inputKey);
    if (!input || input->type != InputType::Quote)
        return;
    // The flag is up while the widgets are written. The old value is put back at the end instead
    // of false, so a refresh called from inside another update does not lower the flag too early.
    // An early return must come before this point.
    const bool wasUpdating = updating;
    updating = true;
    const std::optional<news::QuoteSettings> stagedSettings = news::quoteStaged(engine, inputKey);
    const bool staged = stagedSettings.has_value();
    const bool onAir = onAirNow();
    refreshArticleList(stagedSettings ? *stagedSettings : input->quote);
    const news::QuoteSettings s = shown();
    // A reload request serves one refresh: it is read and cleared here, then passed on so that
    // even focused fields take the new card's values.
    const bool force = reloadItem;
    reloadItem = false;
    setWindowTitle(tr("인용 편집 - %1").arg(input->title));
    templateButton->setTemplate(s.cardTemplate);

    // Groups by template.
    const news::QuoteTemplate t = s.cardTemplate;
    const bool speakers = speakersTemplate(t);
    // refreshShown reads this index back to enable the highlight step option, so the page must be
    // chosen before it runs.
    contentStack->setCurrentIndex(speakers ? 0 : 1);
    speaker2Group->setVisible(t == news::QuoteTemplate::Speech2);
    articleHeadGroup->setVisible(t == news::QuoteTemplate::Article);
    headlineGroup->setVisible(t == news::QuoteTemplate::Headline);
    bodyGroup->setVisible(news::usesBodyText(t) || speakers);
    bodyGroup->setTitle(bodyTitle(t));
    const bool library = !speakers && news::isDataCard(t);
    libraryFields->setVisible(library);
    // The library fields take the spare height only when no body text is shown beside them.
    articleLayout->setStretchFactor(libraryFields, library && !news::usesBodyText(t) ? 1 : 0);
    for (QWidget* control : std::as_const(pulloutControls))
        control->setVisible(news::usesPullouts(t));
    posterRow->setVisible(posterTemplate(t));
    // Until detailsTouched is set, the box follows the card's person: unchecked when that person
    // has a platform or an account on record, checked when both are blank or there is no such
    // person.
    if (!detailsTouched) {
        const news::Person* person = newsui::production(engine).person(s.person);
        snsDetails->setChecked(
            !(person && (!person->snsPlatform.trimmed().isEmpty() || !person->snsAccount.trimmed().isEmpty())));
    }
    // Reads the box set just above, so it has to come after it.
    socialGroup->setVisible(posterTemplate(t) && snsDetails->isChecked());

    // Band and header.
    const bool aside = editingOther();
    const bool fresh = draftShown();
    stagedBand->setVisible(staged || onAir || aside || fresh);
    if (fresh)
        stagedBand->text->setText(tr("새 인용 (아직 목록에 없음): [바로 송출] 또는 [목록에 넣기]로 마칩니다. "
                                     "그 전에는 송출 화면도 목록도 그대로입니다."));
    else if (aside)
        stagedBand->text->setText(tr("%1번 인용을 고치는 중: 고친 것은 목록에 바로 저장되고, 송출 화면에는 나가지 않습니다.")
                                      .arg(editedRow + 1));
    else if (staged)
        stagedBand->text->setText(tr("송출 중 · 변경 대기: [적용]을 누르면 송출 화면이 부드럽게 바뀝니다. "
                                     "Preview에는 바뀔 모습이 보입니다."));
    else if (onAir)
        stagedBand->text->setText(tr("송출 중: 고치는 내용은 바로 나가지 않고 [적용]을 기다립니다."));
    else
        stagedBand->text->setText(tr("변경 대기 (지금은 송출 중이 아닙니다)"));
    stagedBand->setMode(aside || fresh ? EditorStagedBand::OffAir
                                       : (staged ? EditorStagedBand::Pending : EditorStagedBand::OnAir));
    // Applying and reverting concern the live card, so both buttons disappear while a new quote or
    // another list entry is being edited. A new quote gets the discard button in their place.
    stagedBand->apply->setVisible(!aside && !fresh);
    stagedBand->revert->setVisible(!aside && !fresh);
    stagedBand->setApplyState(staged, !aside && !fresh && (staged || onAir));
    stagedBand->revert->setEnabled(staged);
    stagedBand->discard->setVisible(fresh);
    nextStep->setDefault(!fresh);
    if (fresh) {
        editingLabel->setText(tr("새 인용"));
    } else {
        // Rows count from 0 and the label from 1, so row 0 is shown as number 1. A staged change
        // may point at a different entry than the live card, hence its own article comes first.
        const int index = aside ? editedRow : (staged ? stagedSettings->article : input->quote.article);
        editingLabel->setText(tr("%1번 인용").arg(index + 1));
    }
    editingLabel->setStyleSheet(fresh || aside ? QStringLiteral("color: #58a6ff;")
                                               : (onAir ? QStringLiteral("color: #ff7b72;") : QString()));
    refreshFinish(onAir, staged);

    // The texts must be in the fields before the highlights are painted, since the paint clamps
    // each span to the text it finds there.
    refreshShown(s, force);
    refreshHighlights();
    refreshSteps();
    QStringList warnings;
    for (news::QuoteWarning warning : news::quoteWarnings(s))
        warnings.append(news::quoteWarningText(warning));
    // At this call the list holds only the quote's own warnings; the underlay warning and the
    // photo rights notice are added afterwards, for the label.
    refreshPreview(s, aside || fresh, staged, &warnings);
    const QString underlay = quotecardsui::underlayWarning(engine, inputKey, s);
    if (!underlay.isEmpty())
        warnings.append(underlay);
    // The notice needs all three: a graphic background, a photo as its backdrop, and that photo
    // taken from the article. A photo backdrop that is set but not in use stays silent.
    if (s.background == news::QuoteBackground::Graphic && s.backdrop.kind == news::BackdropKind::Photo
        && s.backdrop.articlePhoto)
        warnings.append(news::backdropRightsNotice());
    warningsLabel->setText(warnings.join(QLatin1Char('\n')));

    // The change marks: against the live card, the list entry as stored,
    // or (a new quote) against itself.
    news::QuoteSettings reference = input->quote;
    // This works on a copy, so loading another row leaves the input's own quote as it was. The
    // copy is synced first and then switched to the edited row.
    if (aside) {
        news::syncArticle(reference);
        news::loadArticle(reference, editedRow);
    } else if (fresh) {
        // Comparing the new quote with itself finds no difference, so marks left from the previous
        // card are taken off.
        reference = s;
    }
    markChanged(reference, s);
    if (library)
        libraryFields->refresh(s, reference, force);
    updating = wasUpdating;
}

void QuoteEditor::refreshShown(const news::QuoteSettings& s, bool force)
{
    // Both rows are filled whatever the card holds. A missing speaker is replaced by a default
    // one, so the row does not keep the name of an earlier card.
    for (int i = 0; i < 2; ++i) {
        const news::QuoteSpeaker speaker = i < s.speakers.size() ? s.speakers.at(i) : news::QuoteSpeaker();
        fillLine(speakerName[i], speaker.name, force);
        fillLine(speakerTitle[i], speaker.title, force);
        fillLine(speakerContext[i], speaker.context, force);
        fillPlainText(*this, force, speech[i], speaker.text);
        // Name and title can be typed only while no person is chosen for the speaker.
        speakerName[i]->setEnabled(speaker.person.isEmpty());
        speakerTitle[i]->setEnabled(speaker.person.isEmpty());
        libraryFields->fillPeople(quotePerson[i], speaker.person);
    }
    fillPlainText(*this, force, quoteBody, s.text);
    fillPlainText(*this, force, headlineCardText, s.headline);
    const QString date = news::sourceDateText(s.source.date);
    // Several template groups have their own line for the same value, so one value may fill two or
    // three of them: the provider goes to "outlet", "provider" and "headlineOutlet". Each name
    // must be a key of sourceLines, since fillLine uses the looked-up pointer unchecked.
    const std::pair<const char*, QString> lines[] = {
        {"url", s.source.url},          {"headlineUrl", s.source.url},      {"outlet", s.source.provider},
        {"provider", s.source.provider}, {"headlineOutlet", s.source.provider}, {"section", s.section},
        {"date", date},                  {"snsDate", date},                  {"headlineDate", date},
        {"time", s.time},                {"headlineTime", s.time},           {"reporter", s.source.author},
        {"headlineReporter", s.source.author}, {"headline", s.headline},     {"platform", s.platform},
        {"account", s.account},          {"handle", s.handle},               {"posted", s.posted},
    };
    for (const auto& [name, value] : lines)
        fillLine(sourceLines.value(QLatin1String(name)), value, force);
    // Can be typed only while no outlet is chosen from the list.
    sourceLines.value(QStringLiteral("headlineOutlet"))->setEnabled(s.outlet.isEmpty());
    libraryFields->fillPeople(quoteProfile, s.person);
    fillPosters(s.person);
    fillOutlets(s.outlet);

    selectData(headlineWidth, news::headlineWidthId(s.headlineWidth));
    selectData(headlineVAlign, news::headlineVAlignId(s.headlineVAlign));
    // This box may not exist yet, and the same goes for the backdrop picker below.
    if (quoteSize)
        selectData(quoteSize, news::quoteSizeId(s.size));
    flagBoxes.value(QStringLiteral("verified"))->setChecked(s.verified);
    flagBoxes.value(QStringLiteral("hideAccount"))->setChecked(s.hideAccount);
    flagBoxes.value(QStringLiteral("outletShort"))->setChecked(s.outletShort);
    flagBoxes.value(QStringLiteral("outletMark"))->setChecked(s.outletMark);
    flagBoxes.value(QStringLiteral("headlineExtras"))->setChecked(s.headlineExtras);
    // The order must match that of optionBoxes, which has at most these four entries; the first is
    // the highlight step.
    const bool options[] = {s.highlightStep, s.continuation, s.autoPage, s.animations};
    for (int i = 0; i < optionBoxes.size(); ++i)
        optionBoxes.at(i)->setChecked(options[i]);
    // Only the page without speakers offers the highlight step.
    optionBoxes.at(0)->setEnabled(contentStack->currentIndex() == 1);
    backgroundBox->setChecked(s.background == news::QuoteBackground::Graphic);
    if (force || !autoSeconds->hasFocus())
        autoSeconds->setValue(s.autoSeconds);

    if (backdropPicker) {
        backdropPicker->setBackdrop(s.backdrop, s.background == news::QuoteBackground::Graphic,
                                    news::newsTheme(engine));
        quotecardsui::refreshUnderlay(backdropPicker, engine, inputKey, s);
        // Either an address in the card or a photo address already held by the editor is enough;
        // an address of blanks counts as none.
        backdropPicker->setArticlePhotoAvailable(!s.source.url.trimmed().isEmpty() || !articlePhotoUrl.isEmpty(),
                                                 tr("기사 주소를 넣으면 쓸 수 있습니다 (내용 탭 > 주소)."));
    }

    // The list is rebuilt on every refresh, so pointers to its items and its selection do not
    // outlive one.
    quotePullouts->clear();
    for (const news::QuotePullout& pullout : s.pullouts) {
        auto* item = new QListWidgetItem(pullout.text, quotePullouts);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    // With two boxes a third can still be pulled; at three the button goes grey.
    pullButton->setEnabled(s.pullouts.size() < 3);
}

void QuoteEditor::refreshSteps()
{
    const std::shared_ptr<const news::QuoteLayout> layout = news::quoteLayout(engine, inputKey);
    QStringList texts;
    // Stays -1 without a layout; the list then empties and no row is bold.
    int chosen = -1;
    if (layout) {
        for (int i = 0; i < layout->steps.size(); ++i)
            texts.append(QStringLiteral("%1. %2").arg(i + 1).arg(stepLabel(*layout, i)));
        const InputItem* input = engine.input(inputKey);
        // The bold row follows the anchor and stage of the input's own quote, not those of a
        // staged change. The input is used unchecked, which holds because refresh has already
        // returned if there was none.
        chosen = layout->stepIndexFor(input->quote.anchor, input->quote.stage);
    }
    // Rows are rebuilt only when their count or a text differs, so moving from one step to the
    // next keeps the items and just shifts the bold font.
    bool same = quoteSteps->count() == texts.size();
    for (int i = 0; same && i < texts.size(); ++i)
        same = quoteSteps->item(i)->text() == texts.at(i);
    if (!same) {
        quoteSteps->clear();
        quoteSteps->addItems(texts);
    }
    for (int i = 0; i < quoteSteps->count(); ++i) {
        QListWidgetItem* item = quoteSteps->item(i);
        QFont font = item->font();
        // Writing the font makes the list report a changed item, so only rows whose weight is
        // wrong are touched.
        if (font.bold() != (i == chosen)) {
            font.setWeight(i == chosen ? QFont::Bold : QFont::Normal);
            item->setFont(font);
        }
    }
    // Without a chosen step the current row is left where it is.
    if (chosen >= 0 && chosen < quoteSteps->count())
        quoteSteps->setCurrentRow(chosen);
}

// --- change marks -------------------------------------------------------------------

bool jsonValueChanged(const QJsonObject& a, const QJsonObject& b, const QString& key)
{
    // A missing key reads as undefined, so a key present on one side only counts as a change and
    // one absent from both does not.
    return a.value(key) != b.value(key);
}

bool sourceValueChanged(const QJsonObject& a, const QJsonObject& b, const QString& key)
{
    // A card without a source object reads as an empty one, so two such cards compare equal.
    return a.value(QLatin1String("source")).toObject().value(key) != b.value(QLatin1String("source")).toObject().value(key);
}

void setStagedMark(QWidget* widget, bool changed, const QString& colour)
{
    if (!widget)
        return;
    // The property remembers the last state, and a widget never marked reads as false. This spares
    // a new style sheet on every refresh; it also means that a different colour alone does not
    // repaint a marked widget.
    if (widget->property("staged").toBool() == changed)
        return;
    widget->setProperty("staged", changed);
    // The border rule selects by object name, which keeps it off the widget's children. A nameless
    // widget is given one made from its address, so two living widgets cannot share it.
    if (widget->objectName().isEmpty())
        widget->setObjectName(QStringLiteral("stagedField%1").arg(quintptr(widget), 0, 16));
    // The mark replaces the widget's whole style sheet and unmarking empties it, so a widget that
    // can be marked should carry no style of its own there.
    widget->setStyleSheet(changed ? QStringLiteral("#%1 { border: 2px solid %2; }").arg(widget->objectName(), colour)
                                  : QString());
}

void QuoteEditor::markChanged(const news::QuoteSettings& reference, const news::QuoteSettings& shownSettings)
{
    const QJsonObject a = news::quoteToJson(reference);
    const QJsonObject b = news::quoteToJson(shownSettings);
    // Results are gathered first and combined with "or", so a widget named by several checks stays
    // marked if one of them found a change. Each widget is then styled once, at the end.
    QHash<QWidget*, bool> marks;
    const auto mark = [&marks](QWidget* widget, bool changed) {
        if (widget) // a control of a tab not built yet
            marks[widget] = marks.value(widget) || changed;
    };
    const auto top = [&](const char* key) { return jsonValueChanged(a, b, QLatin1String(key)); };
    const auto source = [&](const char* key) { return sourceValueChanged(a, b, QLatin1String(key)); };
    const auto line = [this](const char* name) -> QWidget* { return sourceLines.value(QLatin1String(name)); };
    mark(templateButton, top("template"));
    mark(quoteBody, top("text") || top("highlights"));
    mark(quotePullouts, top("pullouts"));
    mark(line("headline"), top("headline"));
    mark(headlineCardText, top("headline"));
    const QJsonArray speakersA = a.value(QLatin1String("speakers")).toArray();
    const QJsonArray speakersB = b.value(QLatin1String("speakers")).toArray();
    // Reading past the end of a JSON array gives an undefined value and so an empty object. A
    // speaker on one side only is thus marked in the fields it fills.
    for (int i = 0; i < 2; ++i) {
        const QJsonObject sa = speakersA.at(i).toObject();
        const QJsonObject sb = speakersB.at(i).toObject();
        const auto differs = [&](const char* key) { return jsonValueChanged(sa, sb, QLatin1String(key)); };
        mark(speech[i], differs("text") || differs("highlights"));
        mark(speakerContext[i], differs("context"));
        mark(speakerName[i], differs("name"));
        mark(speakerTitle[i], differs("title"));
        mark(quotePerson[i], differs("person"));
    }
    // Lines that show the same value are marked together, including those in groups now hidden, so
    // the mark is right when the template changes.
    for (const char* name : {"outlet", "provider", "headlineOutlet"})
        mark(line(name), source("provider"));
    mark(headlineOutletList, top("outlet"));
    for (const char* name : {"url", "headlineUrl"})
        mark(line(name), source("url"));
    for (const char* name : {"reporter", "headlineReporter"})
        mark(line(name), source("author"));
    for (const char* name : {"date", "headlineDate", "snsDate"})
        mark(line(name), source("date"));
    for (const char* name : {"time", "headlineTime"})
        mark(line(name), top("time"));
    for (const char* name : {"section", "platform", "account", "handle", "posted"})
        mark(line(name), top(name));
    mark(quotePoster, top("person"));
    mark(quoteProfile, top("person"));
    mark(quoteSize, top("size"));
    mark(headlineWidth, top("headlineWidth"));
    mark(headlineVAlign, top("headlineVAlign"));
    const QJsonObject backdropA = a.value(QLatin1String("backdrop")).toObject();
    const QJsonObject backdropB = b.value(QLatin1String("backdrop")).toObject();
    // The gallery reacts to a change anywhere in the backdrop or in the background choice, the
    // underlay control only to the backdrop's input.
    if (backdropPicker) {
        mark(backdropPicker->findChild<QWidget*>(QStringLiteral("backdropGallery")),
             top("backdrop") || top("background"));
        mark(backdropPicker->findChild<QWidget*>(QStringLiteral("backdropUnderlay")),
             jsonValueChanged(backdropA, backdropB, QStringLiteral("input")));
    }
    for (auto it = marks.cbegin(); it != marks.cend(); ++it)
        setStagedMark(it.key(), it.value(), QStringLiteral("#f0a020"));
}

void QuoteEditor::refreshFinish(bool onAir, bool staged)
{
    const news::QuoteSettings settings = current();
    // c is the current entry counted from 0, k the number of entries. With 4 entries and c at 1, a
    // new quote added to the list becomes number 5, while airing it puts it at number 3, right
    // after the current number 2: hence k + 1 and c + 2.
    const int c = settings.article;
    const int k = int(news::quoteArticles(settings).size());
    // The states are tried in the same order as for the band in refresh, so the hints and the band
    // speak of the same card.
    if (draftShown()) {
        finishRow->setState(onAir, true, tr("[목록에 넣기] 송출 화면은 그대로 두고 목록 끝(%1번)에 넣습니다.").arg(k + 1),
                            true,
                            (onAir ? tr("[바로 송출] 송출 화면이 이 새 인용으로 부드럽게 바뀝니다 (목록 %1번, 지금 인용 다음).")
                                   : tr("[바로 송출] 이 새 인용이 목록 %1번에 들어가 지금 인용이 됩니다 (송출 중이 아님)."))
                                .arg(c + 2),
                            statusMessage);
    } else if (editingOther()) {
        finishRow->setState(onAir, false, tr("[목록에 넣기] 필요 없음: 이 인용은 목록에 있고, 고친 것은 바로 저장됩니다."), true,
                            (onAir ? tr("[바로 송출] 송출 화면이 %1번 인용으로 부드럽게 바뀝니다.")
                                   : tr("[바로 송출] %1번 인용이 지금 인용이 됩니다 (송출 중이 아님)."))
                                .arg(editedRow + 1),
                            statusMessage);
    } else if (staged) {
        // An edit of the live card saved as a new quote goes right behind the current one, so it
        // too is number c + 2.
        finishRow->setState(onAir, true,
                            tr("[목록에 넣기] 고친 것을 새 인용으로 목록 %1번에 넣고, 송출 화면은 그대로 둡니다.").arg(c + 2),
                            true, tr("[바로 송출] 기다리는 변경을 지금 송출합니다 ([적용]과 같습니다)."), statusMessage);
    } else if (onAir) {
        finishRow->setState(onAir, false,
                            tr("[목록에 넣기] 송출 중인 인용을 고치면, 고친 것을 새 인용으로 목록에 넣을 수 있습니다."),
                            false, tr("[바로 송출] 이 인용은 지금 송출 중입니다. 고치면 [적용]을 기다립니다."), statusMessage);
    } else {
        // Off air with nothing waiting, the answer depends on whether the card is already drawn:
        // if so there is nothing left to do, and if not the button offers to bring it up in the
        // preview.
        const bool drawn = news::newsPlacement(engine, inputKey).visible;
        finishRow->setState(onAir, false, tr("[목록에 넣기] 필요 없음: 지금 인용이고, 고친 것은 바로 반영됩니다."), !drawn,
                            drawn ? tr("[바로 송출] 이미 지금 인용입니다 (송출 중이 아님).")
                                  : tr("[바로 송출] 송출 중이 아닙니다: 이 인용을 미리보기에 올립니다 (전환하면 나갑니다)."),
                            statusMessage);
    }
}

// This getter and those below use finishRow or stagedBand unchecked, so both must have been built
// before a call.
QPushButton* QuoteEditor::addToListButton() const
{
    return finishRow->addToList;
}

QPushButton* QuoteEditor::airNowButton() const
{
    return finishRow->airNow;
}

QLabel* QuoteEditor::finishHint() const
{
    return finishRow->hint;
}

QLabel* QuoteEditor::stagedText() const
{
    return stagedBand->text;
}

} // namespace tolv::ui
