// The quote card editor's text marking: highlights toggled over a
// selection, pull-out boxes, the shown card's highlights painted over
// the text fields.
#include "ui/news/editors/quoteeditor.h"

#include "news/quotes/quotemodel.h"
#include "ui/news/editors/editorcalls.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace tolv::ui {

// --- text marking -----------------------------------------------------------------

void patchHighlights(QuoteEditor& editor, const QString& field, const QList<news::TextSpan>& spans)
{
    // Each span becomes a two-number array, so a span from 3 to 8 is sent as [3,8]. With no spans
    // the patch still carries an empty array, which is how markSelection clears the last
    // highlight.
    QJsonArray list;
    for (const news::TextSpan& span : spans)
        list.append(QJsonArray{span.start, span.end});
    // For a speaker field the patch holds two entries, and the empty object keeps the other
    // speaker's place: position in the array alone says whose highlights these are.
    const QString highlights = QStringLiteral("highlights");
    if (field == QLatin1String("speaker1"))
        editor.patch({{QStringLiteral("speakers"), QJsonArray{QJsonObject{{highlights, list}}, QJsonObject()}}});
    else if (field == QLatin1String("speaker2"))
        editor.patch({{QStringLiteral("speakers"), QJsonArray{QJsonObject(), QJsonObject{{highlights, list}}}}});
    else
        editor.patch({{highlights, list}});
}

// Extra selections are drawn by the widget and leave the document and its undo history untouched.
// Each call replaces the earlier set, so an empty span list wipes the marks.
void paintHighlights(QPlainTextEdit* edit, const QList<news::TextSpan>& spans, const QColor& colour)
{
    QList<QTextEdit::ExtraSelection> selections;
    QTextDocument* document = edit->document();
    // characterCount includes the closing paragraph separator, so a text of 5 characters counts 6
    // and its last cursor position is 5. A span from 3 to 9 is then painted from 3 to 5.
    const int last = std::max(0, document->characterCount() - 1);
    for (const news::TextSpan& span : spans) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(document);
        selection.cursor.setPosition(std::clamp(span.start, 0, last));
        selection.cursor.setPosition(std::clamp(span.end, 0, last), QTextCursor::KeepAnchor);
        selection.format.setBackground(colour);
        selection.format.setForeground(QColor(0x10, 0x15, 0x22));
        selections.append(selection);
    }
    edit->setExtraSelections(selections);
}

// A value of 0 or more names a speech field directly. A negative one lets the shown template
// decide, and without a card the answer is quoteBody.
QPlainTextEdit* QuoteEditor::bodyEdit(int which) const
{
    if (which >= 0)
        return which == 0 ? speech[0] : speech[1];
    if (!exists())
        return quoteBody;
    const news::QuoteTemplate t = shown().cardTemplate;
    const bool speaks = t == news::QuoteTemplate::Speech || t == news::QuoteTemplate::Speech2
        || t == news::QuoteTemplate::Portrait;
    return speaks ? speech[0] : quoteBody;
}

QPlainTextEdit* QuoteEditor::currentBody() const
{
    // Focus wins, so that marking acts on the field being edited. Without focus in any of the
    // three, the template decides, and a speaker template then gives the first speaker's field.
    for (QPlainTextEdit* edit : {speech[0], speech[1], quoteBody}) {
        if (edit->hasFocus())
            return edit;
    }
    return bodyEdit(-1);
}

// These names are what patchHighlights branches on and what the highlight calls pass to the
// engine, so both ends must keep the same spelling.
QString QuoteEditor::bodyField(const QPlainTextEdit* edit) const
{
    if (edit == speech[0])
        return QStringLiteral("speaker1");
    if (edit == speech[1])
        return QStringLiteral("speaker2");
    return QStringLiteral("text");
}

QLineEdit* QuoteEditor::field(const QString& objectName) const
{
    return findChild<QLineEdit*>(objectName);
}

// The positions are not clamped here, so they must lie inside the field's text. The focus request
// lets currentBody find this field when markSelection follows.
void QuoteEditor::selectText(int start, int end, int which)
{
    QPlainTextEdit* edit = bodyEdit(which);
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
    edit->setFocus(Qt::OtherFocusReason);
}

void QuoteEditor::markSelection()
{
    // This runs before the cursor and the card are read, so the spans below come from the card as
    // it stands after the commit.
    commitNow();
    QPlainTextEdit* target = currentBody();
    const QTextCursor cursor = target->textCursor();
    const int a = std::min(cursor.selectionStart(), cursor.selectionEnd());
    const int b = std::max(cursor.selectionStart(), cursor.selectionEnd());
    if (a == b || !exists())
        return;
    const QString name = bodyField(target);
    const news::QuoteSettings s = shown();
    // Stays empty when the card has no entry for that speaker, and the selection then counts as
    // not covered.
    QList<news::TextSpan> spans;
    if (name == QLatin1String("text"))
        spans = s.highlights;
    else if (const int index = name == QLatin1String("speaker1") ? 0 : 1; index < s.speakers.size())
        spans = s.speakers.at(index).highlights;

    // One single span must contain the whole selection. With spans 2 to 5 and 5 to 9, a selection
    // of 3 to 7 is not covered and is added instead of removed.
    const bool covered = std::any_of(spans.cbegin(), spans.cend(),
                                     [a, b](const news::TextSpan& span) { return span.start <= a && span.end >= b; });
    if (covered) {
        // Cuts the selection out of the spans. Removing 4 to 6 from a span of 2 to 10 leaves 2 to
        // 4 and 6 to 10, while a span equal to the selection leaves nothing.
        QList<news::TextSpan> kept;
        for (const news::TextSpan& span : spans) {
            if (span.end <= a || span.start >= b) {
                kept.append(span);
                continue;
            }
            if (span.start < a)
                kept.append({span.start, a});
            if (b < span.end)
                kept.append({b, span.end});
        }
        // QuoteSetHighlight is called only with at least one span left; an empty remainder goes
        // out as an explicit empty list.
        if (!direct())
            patchHighlights(*this, name, kept);
        else if (!kept.isEmpty())
            callForInput(engine, QStringLiteral("QuoteSetHighlight"), inputKey, news::spansText(kept), name);
        else
            patchHighlights(*this, name, {});
        return;
    }
    if (!direct()) {
        // The patch replaces the list, so it carries the old spans too, normalised against the
        // text length. The direct call below sends just the new range, such as "4,9".
        spans.append({a, b});
        patchHighlights(*this, name, news::normalisedSpans(spans, target->toPlainText().size()));
        return;
    }
    callForInput(engine, QStringLiteral("QuoteAddHighlight"), inputKey, QStringLiteral("%1,%2").arg(a).arg(b), name);
}

void QuoteEditor::pullSelection()
{
    commitNow();
    if (!exists())
        return;
    const QTextCursor cursor = quoteBody->textCursor();
    // selectedText separates paragraphs with U+2029. Runs of white space shrink to one space, so a
    // box is a single line, and a selection of blanks alone adds nothing.
    const QString text = cursor.selectedText().replace(QChar(0x2029), QLatin1Char(' ')).simplified();
    if (text.isEmpty())
        return;
    // Counted in the field's own text, before the white space was tidied.
    const int anchor = std::min(cursor.selectionStart(), cursor.selectionEnd());
    if (direct()) {
        callForInput(engine, QStringLiteral("QuoteAddPullout"), inputKey, text, QString(), QString::number(anchor));
        return;
    }
    const news::QuoteSettings s = shown();
    // Three boxes are the limit on this path, the same one that disables pullButton in
    // refreshShown.
    if (s.pullouts.size() > 2)
        return;
    QJsonArray list;
    for (const news::QuotePullout& pullout : s.pullouts)
        list.append(QJsonObject{{QStringLiteral("text"), pullout.text}, {QStringLiteral("anchor"), pullout.anchor}});
    list.append(QJsonObject{{QStringLiteral("text"), text}, {QStringLiteral("anchor"), anchor}});
    patch({{QStringLiteral("pullouts"), list}});
}

void QuoteEditor::refreshHighlights()
{
    if (!exists())
        return;
    // The spans of the card the fields show, in every state, so that the
    // painted marks always belong to the text in the field.
    const news::QuoteSettings s = shown();
    paintHighlights(quoteBody, s.highlights, QColor(0xff, 0xe0, 0x4d));
    // A speaker the card lacks gets an empty list, which clears marks left from the card shown
    // before.
    for (int i = 0; i < 2; ++i)
        paintHighlights(speech[i], i < s.speakers.size() ? s.speakers.at(i).highlights : QList<news::TextSpan>(),
                        QColor(0x7c, 0xc4, 0xff));
}

} // namespace tolv::ui
