#pragma once
// An engine on a manual clock with the areas YouTube inputs meet in the
// application's order (the extras' list functions, the comments area that
// adds YouTube inputs, the YouTube area, the overlay status), a Blank input
// 1 on programme and preview, inputs added by AddInput or directly, and the
// pictures the YouTube area's picture tests see. Include it in one source
// file per test executable, after engine/tests/enginefixture.h.

#include "comments/commentsarea.h"
#include "youtube/overlaystatus.h"
#include "youtube/youtubearea.h"
#include "engine/tests/enginefixture.h"
#include "extras/extrasarea.h"

#include <QHash>
#include <QImage>

namespace tolv::test {

inline const QString kVideoId = QStringLiteral("dQw4w9WgXcQ");

// The areas, then those given.
inline void installYouTubeAreas(const QList<AreaFactory>& more = {})
{
    QList<AreaFactory> factories{
        [](AreaContext& c) -> std::unique_ptr<Area> { return std::make_unique<extras::ExtrasArea>(c); },
        [](AreaContext& c) -> std::unique_ptr<Area> { return std::make_unique<comments::CommentsArea>(c); },
        [](AreaContext& c) -> std::unique_ptr<Area> { return std::make_unique<youtube::YouTubeArea>(c); },
        [](AreaContext& c) -> std::unique_ptr<Area> { return std::make_unique<youtube::OverlayStatusArea>(c); }};
    installAreas(factories + more);
}

struct YouTubeRig {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000);
    Engine engine{clock};
    QUuid blank;
    // The pictures the picture tests see, and how often they asked.
    QHash<QUuid, QImage> pictures;
    int pictureCalls = 0;

    YouTubeRig()
    {
        blank = add(QStringLiteral("Blank"));
        youtube().setPictureProvider([this](const QUuid& key) {
            ++pictureCalls;
            return pictures.value(key);
        });
    }

    youtube::YouTubeArea& youtube() { return *youtube::YouTubeArea::of(engine); }
    SwitcherState& state() { return EngineTestAccess::state(engine); }
    InputItem& item(const QUuid& key) { return *engine.mutableInput(key); }
    QString number(const QUuid& key) const { return QString::number(engine.numberOf(key)); }

    FunctionResult call(const QString& function, const QString& input = QString(), const QString& value = QString())
    {
        return engine.dispatch(function, input, value);
    }
    // AddInput with the value; the key of the input it added (null when it failed).
    QUuid add(const QString& value)
    {
        return call(QStringLiteral("AddInput"), QString(), value).ok ? engine.lastAddedKey() : QUuid();
    }
    QUuid addYouTube(const QString& options = QString()) { return add(QStringLiteral("YouTube|") + kVideoId + options); }
    // A YouTube list of videos "vid00000001", "vid00000002", ...
    QUuid addList(int count, const QString& options = QString())
    {
        QString value = QStringLiteral("YouTubeList");
        for (int n = 1; n <= count; ++n)
            value += QStringLiteral("|https://youtu.be/") + videoId(n);
        return add(value + options);
    }
    static QString videoId(int n) { return QStringLiteral("vid") + QString::number(n).rightJustified(8, u'0'); }
    // An input appended directly, with AddInput's defaults left out.
    QUuid raw(InputType type)
    {
        InputItem item;
        item.key = QUuid::createUuid();
        item.type = type;
        state().inputs.append(item);
        engine.inputsDirty();
        return item.key;
    }
    // Shows `shown` as the first free layer of `host`.
    void show(const QUuid& host, const QUuid& shown, bool visible = true)
    {
        for (VideoLayer& layer : item(host).video.layers) {
            if (!layer.input.isNull())
                continue;
            layer.input = shown;
            layer.visible = visible;
            break;
        }
        engine.inputsDirty();
    }
    void overlay(int channel, const QUuid& key, int on = OverlayChannel::On)
    {
        OverlayChannel& ch = state().overlays[std::size_t(channel - 1)];
        ch.key = key;
        ch.state = on;
        ch.progress = 1.0;
        engine.changed(true);
    }
    void tick(qint64 ms = 20)
    {
        clock->advance(ms);
        engine.tick();
    }
};

// A picture of that size filled with one colour (alpha included).
inline QImage filled(QRgb colour, QSize size = QSize(64, 36), QImage::Format format = QImage::Format_ARGB32_Premultiplied)
{
    QImage image(size, format);
    image.fill(QColor::fromRgba(colour));
    return image;
}

} // namespace tolv::test
