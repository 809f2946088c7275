#pragma once
// The quote card record of a Quote input: the current article (one card's
// content over one of 19 templates), the prepared article list, the reveal
// position and the live fields of the news graphics runtime. The functions
// on these values (templates, items, spans, warnings, the article list) are
// the quote model's (news/quotes/quotemodel.h).
//
// Threads: plain values; any thread.

#include "engine/model/news/newsinput.h"
#include "engine/model/news/quotebackdrop.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace tolv::news {

enum class QuoteTemplate : qint32 {
    Speech = 0,
    Speech2 = 1,
    Article = 2,
    Sns = 3,
    Tablet = 4,
    Phone = 5,
    Headline = 6,
    Portrait = 7, // the data cards start here
    Document = 8,
    Post = 9,
    PhotoPost = 10,
    Comments = 11,
    Chat = 12,
    Number = 13,
    Bars = 14,
    Timeline = 15,
    FactCheck = 16,
    Versus = 17,
    Notice = 18,
};

enum class QuoteVerdict : qint32 { True = 0, MostlyTrue = 1, Half = 2, MostlyFalse = 3, False = 4, Unproven = 5 };
// Auto: full when the card is placed in a box of a screen layout, else basic.
enum class QuoteSize : qint32 { Auto = 0, Basic = 1, Full = 2 };
enum class HeadlineWidth : qint32 { Auto = 0, Safe = 1, Wide = 2 };
enum class HeadlineVAlign : qint32 { Middle = 0, Top = 1, Bottom = 2 };
// Whether the card draws its own graphic background.
enum class QuoteBackground : qint32 { Graphic = 0, None = 1 };

// A passage [start, end) of a text in UTF-16 code units.
struct TextSpan {
    qint32 start = 0;
    qint32 end = 0;
    bool operator==(const TextSpan&) const = default;
};

// One row of a data card; which fields a template uses is quoteItemColumns'.
struct QuoteItem {
    QString label;
    QString value;
    QString unit;
    QString text;
    QString note;
    qint32 side = 0; // 0 left, 1 right (the "me" side of a chat)
    bool operator==(const QuoteItem&) const = default;
};

struct QuoteSpeaker {
    QString person; // people-library id
    QString name;
    QString title;
    QString text; // what the person said
    QList<TextSpan> highlights; // over text
    QString context; // where or when it was said
    bool operator==(const QuoteSpeaker&) const = default;
};

struct QuotePullout {
    QString text;
    qint32 anchor = -1; // the position in the article's text it belongs to; -1 = none
    bool operator==(const QuotePullout&) const = default;
};

// One article: one card's content.
struct QuoteContent {
    QuoteTemplate cardTemplate = QuoteTemplate::Sns; // JSON "template"
    QList<QuoteSpeaker> speakers{QuoteSpeaker(), QuoteSpeaker()}; // at least two
    QString text; // body text: the quote, post, excerpt or claim
    QList<TextSpan> highlights; // over text, normalised
    QList<QuotePullout> pullouts; // at most 3
    QString headline;
    QString section;
    QString time;
    QString platform;
    QString account;
    QString handle;
    bool verified = false;
    QString person; // the poster's people-library id
    QByteArray photo; // the poster's photo (JSON "photoData")
    QString posted;
    bool hideAccount = false;
    SourceInfo source;
    bool highlightStep = true;
    bool autoPage = false; // JSON "auto": pages advance by themselves
    qint32 autoSeconds = 0; // 0..120; 0 = by text length
    QuoteBackground background = QuoteBackground::Graphic;
    Backdrop backdrop;
    QuoteSize size = QuoteSize::Auto;
    QString outlet; // an outlet id
    bool outletShort = false;
    bool outletMark = true;
    bool headlineExtras = false;
    HeadlineWidth headlineWidth = HeadlineWidth::Auto;
    HeadlineVAlign headlineVAlign = HeadlineVAlign::Middle;
    bool animations = true;
    bool continuation = true;
    QList<QuoteItem> items;
    QuoteVerdict verdict = QuoteVerdict::Unproven;
    QString note;
    QByteArray imageData; // the card's picture, PNG or JPEG
    qint32 itemSteps = -1; // -1 by template, 0 no, 1 yes

    // The text the card quotes: speaker number speaker's (clamped into the
    // list) for speech, speech2 and portrait, else the article's own.
    const QString& bodyText(int speaker) const
    {
        if ((cardTemplate == QuoteTemplate::Speech || cardTemplate == QuoteTemplate::Speech2
             || cardTemplate == QuoteTemplate::Portrait)
            && !speakers.isEmpty())
            return speakers.at(std::clamp(speaker, 0, int(speakers.size()) - 1)).text;
        return text;
    }

    bool operator==(const QuoteContent&) const = default;
};

// The settings of a Quote input: the current article (the one being
// edited), then the prepared list, the reveal position and the live fields.
// When articles is not empty, its entry at article is the stored copy of the
// current article.
struct QuoteSettings : QuoteContent {
    QList<QuoteContent> articles; // empty, or 2 to 50
    qint32 article = 0;
    qint32 anchor = 0; // the start of the page on screen
    qint32 stage = 0; // the stage within that page

    // Live fields of the news graphics runtime; never in the JSON, carried
    // over unchanged by every reader and function.
    qint64 contentRevision = 1; // raised whenever the engine changes the card
    qint32 stepIndex = 0;
    qint32 stepCount = 1;
    qint32 pageCount = 1;
    qint32 stepPage = 0;
    qint64 lastAutoStepMs = 0;
    qint32 previousStep = -1;
    bool layoutOverflow = false; // the layout squeezed a text, as last seen
    bool onProgram = false;
    qint64 stepRevision = 0;
    // Raised when a staged copy is applied or a function switches the
    // current article; the card's source cross-fades when it changes.
    quint64 applyCount = 0;

    bool operator==(const QuoteSettings&) const = default;
};

} // namespace tolv::news
