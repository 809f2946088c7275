/*
 * Draws a comment input's frame, either a single message on a title card or a column of chat cards
 * painted with QPainter. renderInto picks the path by mode: cardFrameOf chooses message and
 * animation phase, cardData fills the template and the title renderer draws it, while renderChat
 * measures and stacks the chat cards itself. frameKey repeats the timing decisions of both paths
 * without drawing, so a change to when something moves belongs in both places. The only state kept
 * here is the card set, loaded once and read-only afterwards; everything else comes from the
 * settings and the time passed in.
 */
#include "comments/commentrender.h"

#include "comments/commentfilters.h"

#include "i18n/fonts.h"
#include "titles/titlepictures.h"
#include "titles/titlerender.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

// The card set is a resource bundle of this library; registering it again
// is harmless.
static void registerCardSet()
{
    // The macro declares an external function and does not work inside a namespace, so this helper
    // has to stay above tolv::commentrender.
    Q_INIT_RESOURCE(zevo_comment_cards);
}

namespace tolv::commentrender {

namespace {

const QColor kMembershipAccent(0x1E, 0xB5, 0x7A);
// avatarColour takes the name's hash modulo the number of entries, so adding or removing one gives
// most names another colour.
constexpr QRgb kAvatarPalette[] = {0xFF5B6B7D, 0xFF3D7EA6, 0xFF6C5CA8, 0xFF2F8F6B,
                                   0xFFA85C3D, 0xFF8A4F7D, 0xFF4F6F2F};

// Chat column geometry, in 1920x1080 reference units.
constexpr double kRefWidth = 1920;
constexpr double kRefHeight = 1080;
// The right edge is fixed and settings.width moves the left one: a width of 600 starts the column
// at 1272.
constexpr double kColumnRight = 1872;
constexpr double kColumnBottom = 1020;
// A card whose top would lie above this is left out and ends the column.
constexpr double kColumnTop = 60;
// Applied on both sides of a card; the 28 in renderChat's width and height sums is twice this
// value.
constexpr double kPadding = 14;
constexpr double kAvatar = 44;
// The avatar's 44 plus a gap of 12. renderChat subtracts the same 12 when it computes textWidth,
// so the two must change together.
constexpr double kAvatarStep = 56;
constexpr int kMaxBodyLines = 4;
// Shared by renderChat and frameKey: the key reports movement for just as long as a line is fading
// in.
constexpr double kEntryMs = 260;

// The order of the array matters, since cardTemplate falls back to the first card. A bad entry
// costs only itself; a missing resource gives an empty set, for which card mode draws a
// transparent frame.
QList<TitleTemplate> loadCardSet()
{
    registerCardSet();
    QFile file(QStringLiteral(":/comment-cards/comment-cards.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("ZEVO: comment card templates missing");
        return {};
    }
    QList<TitleTemplate> cards;
    for (const QJsonValue& entry : QJsonDocument::fromJson(file.readAll()).array()) {
        TitleTemplate card;
        QString error;
        // parseTemplate takes JSON text, so each array entry is written back to compact text
        // first.
        if (!titles::parseTemplate(QJsonDocument(entry.toObject()).toJson(QJsonDocument::Compact), &card, &error)) {
            qWarning("ZEVO: comment card template skipped: %s", qUtf8Printable(error));
            continue;
        }
        cards.append(std::move(card));
    }
    return cards;
}

// Seconds to milliseconds, held to 0 to 30 seconds: 45 gives 30000 and -3 gives 0. renderChat and
// frameKey both use it, so they agree on when a line begins to appear.
qint64 clampedDelayMs(const CommentSettings& settings)
{
    return qint64(std::clamp(settings.delay, 0, 30)) * 1000;
}

bool isMembership(CommentMessage::Kind kind)
{
    return kind == CommentMessage::Kind::Membership || kind == CommentMessage::Kind::Milestone
           || kind == CommentMessage::Kind::Gift;
}

// In the chat column these kinds colour the whole card by tier; the others get a dark card and
// show the tier colour only in the badge.
bool isPaid(CommentMessage::Kind kind)
{
    return kind == CommentMessage::Kind::SuperChat || kind == CommentMessage::Kind::SuperSticker;
}

QColor tierColourOf(const CommentMessage& message)
{
    return tierColour(message.tier, message.kind == CommentMessage::Kind::SuperSticker);
}

// The author's palette colour: the same name always gives the same entry.
QColor avatarColour(const QString& author)
{
    // The seed is fixed at 0, so the choice depends on the name alone. A hash of 15 gives 15 % 7 =
    // 1, the second entry.
    return QColor::fromRgb(kAvatarPalette[qHash(author, size_t(0)) % std::size(kAvatarPalette)]);
}

// The first character of the trimmed name (a surrogate pair as one) in upper
// case, or "?".
QString initialOf(const QString& author)
{
    const QString name = author.trimmed();
    if (name.isEmpty())
        return QStringLiteral("?");
    // Cutting after one UTF-16 unit would leave half of an emoji or another character outside the
    // basic plane, so a valid pair is taken whole.
    const bool pair = name.size() > 1 && name.at(0).isHighSurrogate() && name.at(1).isLowSurrogate();
    return name.left(pair ? 2 : 1).toUpper();
}

// The first field with that name, ignoring case, or null. The pointer leads into data.fields and
// is good only until that list changes.
TitleField* fieldNamed(TitleData& data, QLatin1String name)
{
    for (TitleField& field : data.fields) {
        if (field.name.compare(name, Qt::CaseInsensitive) == 0)
            return &field;
    }
    return nullptr;
}

// The card drawn for SuperChat mode: which message, how it moves and from
// when; no message for a transparent frame.
struct CardFrame {
    const TitleTemplate* card = nullptr;
    // Points into the settings given to cardFrameOf, so the frame must not outlive them.
    const CommentMessage* message = nullptr;
    TitleAnim anim = TitleAnim::None;
    // Engine time at which the animation begins; in the second half of a swap it is later than
    // transitionStart.
    qint64 start = 0;
};

// The transition decides before `showing` does, which is read only when no phase runs. An empty
// onAir id gives a transparent frame in every phase, swaps included.
CardFrame cardFrameOf(const CommentSettings& settings, qint64 nowMs)
{
    CardFrame frame;
    frame.card = cardTemplate(settings.cardTemplate);
    if (!frame.card || settings.onAir.id.isEmpty())
        return frame;
    const qint64 since = settings.transitionStart;
    switch (settings.transition) {
    case 1:
        frame = {frame.card, &settings.onAir, TitleAnim::In, since};
        break;
    // A plain exit animates onAir itself; `outgoing` plays a part only in a swap.
    case 2:
        frame = {frame.card, &settings.onAir, TitleAnim::Out, since};
        break;
    // The swap runs one after the other. With since 1000 and an out animation of 400 ms, the
    // outgoing card leaves until 1400, then onAir comes in with 1400 as its start. Without an
    // outgoing message onAir is chosen at once, but its start is still 1400.
    case 3: {
        const qint64 out = frame.card->outDurationMs();
        if (nowMs - since < out && !settings.outgoing.id.isEmpty())
            frame = {frame.card, &settings.outgoing, TitleAnim::Out, since};
        else
            frame = {frame.card, &settings.onAir, TitleAnim::In, since + out};
        break;
    }
    default:
        if (settings.showing)
            frame.message = &settings.onAir;
        break;
    }
    return frame;
}

void renderCardInto(QImage& picture, const CommentSettings& settings, QSize size, qint64 nowMs)
{
    const CardFrame frame = cardFrameOf(settings, nowMs);
    if (!frame.message) {
        // Drawing nothing in an empty area lets drawWithin clear what the last frame left and keep
        // the picture's memory.
        titlerender::drawWithin(picture, size, QRect(), {});
        return;
    }
    TitleData data = cardData(*frame.card, *frame.message, settings.avatars);
    // cardData builds a new TitleData with no animation set, so phase and start are filled in
    // afterwards.
    data.anim = frame.anim;
    data.animStart = frame.start;
    titlerender::renderInto(picture, *frame.card, data, size, nowMs, QDateTime::currentDateTime(), 0);
}

// The fonts and measures shared by every line of the chat column.
struct ChatStyle {
    QFont name = panelFont(24, 700);
    QFont text = panelFont(27, 500);
    QFont badge = panelFont(22, 800);
    QFont initial = panelFont(21, 700);
    // Members are initialised in the order of declaration: the fonts must stay above the metrics
    // built from them, and the metrics above nameHeight.
    QFontMetricsF nameMetrics{name};
    QFontMetricsF badgeMetrics{badge};
    double nameHeight = nameMetrics.height();
    double textLineHeight = QFontMetricsF(text).height();
};

// `colour` at `opacity` times its alpha. The chat column fades its lines
// through their colours, not the painter's opacity: text drawn at a painter
// opacity below 1 leaves the raster engine's glyph fast path, and its slow
// path hands every glyph to a thread pool.
QColor faded(QColor colour, double opacity)
{
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

// The avatar circle at `box` at `opacity`: the picture scaled to cover it,
// else the author's initial on the palette colour.
void drawAvatar(QPainter& painter, const QRectF& box, const CommentMessage& message, const ChatStyle& style,
                double opacity)
{
    // A null picture, whether there is no address or no image for it, falls through to the initial
    // below.
    const QImage picture = message.avatar.isEmpty() ? QImage() : titlerender::cachedImage(message.avatar);
    if (!picture.isNull()) {
        // The picture as the circle's brush, scaled to cover it: cheaper
        // than clipping to the circle.
        const QSizeF cover = QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        QBrush brush(picture);
        // Points are scaled first and then moved, which centres the picture on the circle. A
        // 200x100 picture on the 44 box is scaled by 0.44 to 88x44, so 22 on the left and on the
        // right fall outside the circle.
        brush.setTransform(QTransform::fromTranslate(box.center().x() - cover.width() / 2,
                                                     box.center().y() - cover.height() / 2)
                               .scale(cover.width() / picture.width(), cover.height() / picture.height()));
        painter.save();
        // An image brush has no colour to fade, so the painter's opacity is used here; no text is
        // drawn under it, and restore() ends it before the name is painted.
        painter.setOpacity(opacity);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setPen(Qt::NoPen);
        painter.setBrush(brush);
        titlerender::fillInBands(painter, box, [&] { painter.drawEllipse(box); });
        painter.restore();
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(faded(avatarColour(message.author), opacity));
    titlerender::fillInBands(painter, box, [&] { painter.drawEllipse(box); });
    painter.setFont(style.initial);
    painter.setPen(faded(Qt::white, opacity));
    painter.drawText(box, Qt::AlignCenter, initialOf(message.author));
}

// Expects a painter already scaled to the 1920x1080 reference units. Cards are stacked upwards
// from the newest line at the bottom, and each text is laid out before its card is painted because
// the card's top follows from its height.
void renderChat(const CommentSettings& settings, QPainter& painter, qint64 nowMs)
{
    const QList<CommentLine> lines = comments::visibleChat(settings, nowMs);
    const ChatStyle style;
    const double n = style.nameHeight;
    const double w = std::clamp(settings.width, 200, 1920);
    const double x = kColumnRight - w;
    const double a = settings.avatars ? kAvatar : 0;
    // What is left beside padding and avatar: a width of 600 gives 516 with avatars and 572
    // without.
    const double textWidth = settings.avatars ? w - 28 - a - 12 : w - 28;
    const qint64 delayMs = clampedDelayMs(settings);
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    painter.setPen(Qt::NoPen);

    double bottom = kColumnBottom;
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const CommentLine& line = lines.at(i);
        const CommentMessage& message = line.message;
        const QString label = amountLabel(message);
        // A membership message without text of its own shows its label as the body, so the card
        // does not stay empty under the name.
        const QString body = isMembership(message.kind) && message.text.isEmpty() ? label : message.text;

        QTextLayout layout(body, style.text);
        layout.setTextOption(wrap);
        layout.beginLayout();
        int bodyLines = 0;
        // Text beyond the fourth line is not laid out and so not drawn. An empty body makes no
        // line at all, which leaves a card with the name only.
        while (!body.isEmpty() && bodyLines < kMaxBodyLines) {
            QTextLine l = layout.createLine();
            if (!l.isValid())
                break;
            l.setLineWidth(textWidth);
            l.setPosition(QPointF(0, bodyLines * style.textLineHeight));
            ++bodyLines;
        }
        layout.endLayout();
        const double bodyHeight = bodyLines * style.textLineHeight;
        // The taller of avatar and text decides. With a name 30 high and two lines of 36 the text
        // takes 30 + 72 + 4 = 106 and the card 134; a name alone beside an avatar still gets at
        // least 72.
        const double height = std::max(a, bodyHeight > 0 ? n + bodyHeight + 4 : n) + 28;
        const double top = bottom - height;
        // Stops instead of trying older lines: a shorter one might fit, but the column would then
        // skip a message.
        if (top < kColumnTop)
            break;

        // The entry starts when the delay has passed, not on arrival. Arrived at 1000 with a delay
        // of 2000, the line is at p = 0.5 at 3130: rest is 0.25, so the card sits 4 below its
        // place at opacity 0.75.
        const double p = std::clamp(double(nowMs - line.arrived - delayMs) / kEntryMs, 0.0, 1.0);
        const double rest = (1 - p) * (1 - p);
        const double y = top + rest * 16;
        const double opacity = 1 - rest;

        QColor card, nameColour, messageColour, badgeColour;
        if (isPaid(message.kind)) {
            card = tierColourOf(message);
            // Weighted brightness of the tier colour picks dark or white text: tier 4 comes to
            // about 0.68 and gets dark text, tier 1 to about 0.40 and gets white.
            const bool light = 0.299 * card.redF() + 0.587 * card.greenF() + 0.114 * card.blueF() > 0.6;
            nameColour = messageColour = light ? QColor(0x13, 0x17, 0x1C) : QColor(Qt::white);
            badgeColour = QColor(0, 0, 0, light ? 200 : 70);
            card.setAlpha(235);
        } else {
            card = QColor(0x0C, 0x0E, 0x12, 160);
            messageColour = QColor(0xF4, 0xF6, 0xF9);
            badgeColour = tierColourOf(message);
            badgeColour.setAlpha(230);
            // The order is the rank: an owner who is also a member keeps the owner's colour.
            nameColour = message.owner       ? QColor(0xF2, 0xC9, 0x4C)
                         : message.moderator ? QColor(0x6E, 0xA8, 0xFE)
                         : message.member    ? QColor(0x4A, 0xDE, 0x80)
                                             : QColor(0xC9, 0xCE, 0xD6);
        }
        // The previous card left its text pen set, which would outline this one.
        painter.setPen(Qt::NoPen);
        painter.setBrush(faded(card, opacity));
        // Cards never overlap and the picture starts transparent, so
        // replacing equals blending here, and costs less.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        const QRectF cardBox(x, y, w, height);
        titlerender::fillInBands(painter, cardBox, [&] { painter.drawRoundedRect(cardBox, 14, 14); });
        // Avatar, badge and text have to blend over the card; in Source mode their soft edges
        // would replace it.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

        QPointF content(x + kPadding, y + kPadding);
        if (settings.avatars) {
            drawAvatar(painter, QRectF(content, QSizeF(kAvatar, kAvatar)), message, style, opacity);
            content.rx() += kAvatarStep;
        }

        // Tests the numeric value of the kind, so renumbering the enum changes which messages get
        // a badge.
        const QString badgeText = qint32(message.kind) >= 1 && qint32(message.kind) <= 5 ? label : QString();
        const double badgeWidth = badgeText.isEmpty() ? 0 : style.badgeMetrics.horizontalAdvance(badgeText) + 22;
        // Badge and its gap come off the name's room, but at least 40 stays: with 516 of text
        // width and a badge of 120 the name gets 386.
        const double nameRoom = badgeText.isEmpty() ? textWidth : std::max(textWidth - badgeWidth - 10, 40.0);
        QString name = message.author;
        // Added before eliding, so that name and mark together are held to nameRoom.
        if (message.verified)
            name += QStringLiteral(" \u2713");
        name = style.nameMetrics.elidedText(name, Qt::ElideRight, nameRoom);
        painter.setFont(style.name);
        painter.setPen(faded(nameColour, opacity));
        painter.drawText(QRectF(content.x(), content.y(), nameRoom, n), Qt::AlignLeft | Qt::AlignVCenter, name);

        if (!badgeText.isEmpty()) {
            // Follows the width of the name as elided, so the badge sits 10 after a short name
            // instead of at the card's edge.
            const QRectF badge(content.x() + style.nameMetrics.horizontalAdvance(name) + 10,
                               content.y() + (n - 32) / 2, badgeWidth, 32);
            painter.setPen(Qt::NoPen);
            painter.setBrush(faded(badgeColour, opacity));
            titlerender::fillInBands(painter, badge, [&] { painter.drawRoundedRect(badge, 16, 16); });
            painter.setFont(style.badge);
            painter.setPen(faded(Qt::white, opacity));
            painter.drawText(badge, Qt::AlignCenter, badgeText);
        }

        if (bodyLines > 0) {
            painter.setPen(faded(messageColour, opacity));
            // The 4 between name and body is the same 4 counted in the card's height.
            layout.draw(&painter, QPointF(content.x(), content.y() + n + 4));
        }
        // Measured from the resting top, not from the shifted y, so a card sliding in does not
        // drag the older ones along.
        bottom = top - 10;
    }
}

// The context must equal the one in the QT_TRANSLATE_NOOP marks, or the lookup finds nothing and
// returns the source text.
QString translated(const char* text)
{
    return QCoreApplication::translate("CommentCards", text);
}

} // namespace

QFont panelFont(int pixelSize, int weight)
{
    QFont font;
    font.setFamilies(fonts::uiFamilies());
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Qt rejects pixel sizes of 0 or less, so 1 is the smallest passed on.
    font.setPixelSize(std::max(pixelSize, 1));
    font.setWeight(QFont::Weight(std::clamp(weight, 100, 900)));
    return font;
}

const QList<TitleTemplate>& cardTemplates()
{
    // Initialisation of a local static is serialised by the language, which gives the one-time
    // load without a lock of its own.
    static const QList<TitleTemplate> set = loadCardSet();
    return set;
}

// The pointer leads into the static set, which does not change after loading, so it stays valid
// for as long as the set exists.
const TitleTemplate* cardTemplate(const QString& id)
{
    const QList<TitleTemplate>& set = cardTemplates();
    for (const TitleTemplate& card : set) {
        if (card.id == id)
            return &card;
    }
    return set.isEmpty() ? nullptr : &set.first();
}

QString cardTemplateName(const QString& id)
{
    if (id == QLatin1String("zevo.comment.bubble"))
        return translated(QT_TRANSLATE_NOOP("CommentCards", "말풍선"));
    if (id == QLatin1String("zevo.comment.bar"))
        return translated(QT_TRANSLATE_NOOP("CommentCards", "띠"));
    return translated(QT_TRANSLATE_NOOP("CommentCards", "카드"));
}

QColor tierColour(int tier, bool sticker)
{
    static constexpr QRgb kTiers[] = {0xFF2A6FDB, 0xFF1FA8D6, 0xFF1EB57A, 0xFFE0B01E,
                                      0xFFEC7C1A, 0xFFD92F86, 0xFFC8222B};
    // Must come before the table lookup, where tier 0 would index -1. The two neutral colours
    // equal those of tiers 5 (sticker) and 4.
    if (tier <= 0)
        return QColor::fromRgb(sticker ? 0xFFEC7C1A : 0xFFE0B01E);
    // Tier 4 reads index 3; tier 9 is cut to 7 and reads index 6.
    return QColor::fromRgb(kTiers[std::min(tier, 7) - 1]);
}

// The amount is text and goes in as it stands. A gift without one counts as 1 and a milestone
// shows "?", while other kinds but a new membership may return an empty label, which callers take
// as no badge.
QString amountLabel(const CommentMessage& message)
{
    switch (message.kind) {
    case CommentMessage::Kind::Gift:
        return translated(QT_TRANSLATE_NOOP("CommentCards", "멤버십 선물 %1개"))
            .arg(message.amount.isEmpty() ? QStringLiteral("1") : message.amount);
    case CommentMessage::Kind::Milestone:
        return translated(QT_TRANSLATE_NOOP("CommentCards", "멤버 %1개월"))
            .arg(message.amount.isEmpty() ? QStringLiteral("?") : message.amount);
    case CommentMessage::Kind::Membership:
        return message.amount.isEmpty() ? translated(QT_TRANSLATE_NOOP("CommentCards", "새 멤버")) : message.amount;
    default:
        return message.amount;
    }
}

TitleData cardData(const TitleTemplate& tpl, const CommentMessage& message, bool showAvatar)
{
    TitleData data;
    data.templateId = tpl.id;
    // Starting from the template's defaults keeps fields not named below at the card's own values.
    // Each lookup may fail, so a card can do without any of these fields.
    data.fields = tpl.defaultFields();
    const QColor accent = isMembership(message.kind) ? kMembershipAccent : tierColourOf(message);
    const QString label = amountLabel(message);
    if (TitleField* f = fieldNamed(data, QLatin1String("Name.Text")))
        f->text = message.author;
    if (TitleField* f = fieldNamed(data, QLatin1String("Amount.Text"))) {
        f->text = label;
        f->visible = !label.isEmpty();
    }
    // Hidden under the same condition as the amount, so no empty badge remains.
    if (TitleField* f = fieldNamed(data, QLatin1String("Badge.Fill"))) {
        f->visible = !label.isEmpty();
        f->colour = accent;
    }
    if (TitleField* f = fieldNamed(data, QLatin1String("Message.Text")))
        f->text = message.text;
    // Initial and circle stay visible even when there is an avatar address, so the card has
    // something to show without the picture.
    if (TitleField* f = fieldNamed(data, QLatin1String("Initial.Text"))) {
        f->text = initialOf(message.author);
        f->visible = showAvatar;
    }
    if (TitleField* f = fieldNamed(data, QLatin1String("Avatar.Source"))) {
        f->text = showAvatar ? message.avatar : QString();
        f->visible = showAvatar && !message.avatar.isEmpty();
    }
    if (TitleField* f = fieldNamed(data, QLatin1String("AvatarBg.Fill"))) {
        f->visible = showAvatar;
        f->colour = avatarColour(message.author);
    }
    if (TitleField* f = fieldNamed(data, QLatin1String("Accent.Fill")))
        f->colour = accent;
    return data;
}

QImage render(const CommentSettings& settings, QSize size, qint64 nowMs)
{
    QImage picture;
    renderInto(picture, settings, size, nowMs);
    return picture;
}

void renderInto(QImage& picture, const CommentSettings& settings, QSize size, qint64 nowMs)
{
    // Returning here also keeps empty sizes away from the scaling and the title renderer.
    if (size.isEmpty()) {
        picture = QImage();
        return;
    }
    if (settings.mode != CommentMode::Chat) {
        renderCardInto(picture, settings, size, nowMs);
        return;
    }
    // Only chatArea is cleared on the next reuse of the picture, so whatever renderChat paints has
    // to lie within it.
    titlerender::drawWithin(picture, size, chatArea(settings, size), [&](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // Each axis has its own factor: 1280x720 scales both by two thirds, while a size that is
        // not 16:9 stretches the column.
        painter.scale(size.width() / kRefWidth, size.height() / kRefHeight);
        renderChat(settings, painter, nowMs);
    });
}

QRect chatArea(const CommentSettings& settings, QSize size)
{
    // The column: its cards lie between its top and its bottom, a card
    // coming in 16 below its place; with room for antialiased edges and
    // glyphs that lean out of their lines.
    const double w = std::clamp(settings.width, 200, 1920);
    // A width of 600 gives 1264 to 1880 across and 52 to 1044 down: 8 of margin all round, plus
    // the 16 of the entry slide below.
    const QRectF column(kColumnRight - w - 8, kColumnTop - 8, w + 16, kColumnBottom - kColumnTop + 32);
    const QTransform scale = QTransform::fromScale(size.width() / kRefWidth, size.height() / kRefHeight);
    // Rounded outwards with two more pixels in the target size, then cut to the picture.
    return scale.mapRect(column).toAlignedRect().adjusted(-2, -2, 2, 2) & QRect(QPoint(), size);
}

// Equal keys alone do not mean a frame can be kept: during a movement the key stays the same while
// the drawing changes, so the caller must look at *animating too. The size is not part of the key.
QString frameKey(const CommentSettings& settings, qint64 nowMs, bool* animating)
{
    const qint64 generation = titlerender::remoteImageGeneration();
    bool moving = false;
    QString key;
    if (settings.mode == CommentMode::Chat) {
        key = QStringLiteral("B:%1:%2:").arg(generation).arg(settings.revision);
        const qint64 delayMs = clampedDelayMs(settings);
        for (const CommentLine& line : comments::visibleChat(settings, nowMs)) {
            // Lines can come into view through time alone, without a new revision; their ids make
            // the key change then.
            key += line.message.id + QLatin1Char(',');
            // Uses renderChat's clock: at exactly 260 ms p is 1, the line rests and no longer
            // counts as moving.
            moving = moving || nowMs - line.arrived - delayMs < qint64(kEntryMs);
        }
    } else {
        qint64 length = 0;
        if (const TitleTemplate* card = cardTemplate(settings.cardTemplate)) {
            switch (settings.transition) {
            case 1: length = card->inDurationMs(); break;
            case 2: length = card->outDurationMs(); break;
            case 3: length = qint64(card->inDurationMs()) + card->outDurationMs(); break;
            default: break;
            }
        }
        // The length is the whole phase, for a swap out plus in: 400 and 300 count as moving up to
        // 720 ms after the start, 20 past the end. Idle has length 0 and never moves.
        moving = length > 0 && nowMs - settings.transitionStart <= length + 20;
        // The flag flips from 1 to 0 when the movement ends, which gives the card at rest a key of
        // its own even if the revision stays the same.
        key = QStringLiteral("A:%1:%2:%3").arg(generation).arg(settings.revision).arg(moving ? 1 : 0);
    }
    if (animating)
        *animating = moving;
    return key;
}

QImage cardPreview(const QString& id, QSize size)
{
    const TitleTemplate* card = cardTemplate(id);
    if (!card || size.isEmpty())
        return QImage();
    // The sample goes through the same cardData as a live message. It has no avatar address, so
    // the card shows the initial on its circle.
    CommentMessage sample;
    sample.id = QStringLiteral("preview");
    sample.author = translated(QT_TRANSLATE_NOOP("CommentCards", "시청자"));
    sample.text = translated(QT_TRANSLATE_NOOP("CommentCards", "오늘 방송 잘 보고 있어요!"));
    sample.kind = CommentMessage::Kind::SuperChat;
    sample.amount = QStringLiteral("10,000");
    sample.tier = 4;
    return titlerender::render(*card, cardData(*card, sample, true), size, 0, QDateTime::currentDateTime(), 0);
}

} // namespace tolv::commentrender
