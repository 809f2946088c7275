#pragma once
// A real engine on a manual clock with the comments area (which adds the
// YouTube inputs), the YouTube area and the overlay status, for the YouTube window tests: adds YouTube inputs, sets their
// player status and gives a bus a fixed overlay status.
#include "comments/commentsarea.h"
#include "youtube/overlaystatus.h"
#include "youtube/youtubearea.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"

#include <QTest>
#include <QtGlobal>

#include <memory>

namespace tolv::test {

// Installs the areas the rig needs; its tests call it in their initMain.
inline void installYouTubeRigAreas()
{
    installAreas({[](AreaContext& context) -> std::unique_ptr<Area> {
                      return std::make_unique<comments::CommentsArea>(context);
                  },
                  [](AreaContext& context) -> std::unique_ptr<Area> {
                      return std::make_unique<youtube::YouTubeArea>(context);
                  },
                  [](AreaContext& context) -> std::unique_ptr<Area> {
                      return std::make_unique<youtube::OverlayStatusArea>(context);
                  }});
}

struct YouTubeRig {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000);
    Engine engine{clock};
    // The first input added goes to programme: a colour holds it, so the
    // players the tests add stand by until a test puts them on air.
    QUuid programme = add(QStringLiteral("Colour|000000"));

    // Adds an input with that AddInput value and answers its key (null on failure).
    QUuid add(const QString& value)
    {
        const FunctionResult result = engine.dispatch(QStringLiteral("AddInput"), QString(), value);
        if (!result.ok) {
            qWarning("AddInput %s: %s", qPrintable(value), qPrintable(result.message));
            return {};
        }
        return engine.lastAddedKey();
    }
    QUuid addVideo(const QString& id = QStringLiteral("dQw4w9WgXcQ"))
    {
        return add(QStringLiteral("YouTube|https://youtu.be/") + id);
    }
    // A YouTube list of count videos, titled "Clip 1" and on, at entry.
    QUuid addList(int count, int entry)
    {
        QString value = QStringLiteral("YouTubeList");
        for (int i = 0; i < count; ++i)
            value += QStringLiteral("|https://youtu.be/") + QStringLiteral("clip%1xxxxxxx").arg(i, 2, 10, QLatin1Char('0')).left(11);
        const QUuid key = add(value);
        if (key.isNull())
            return key;
        InputItem* item = engine.mutableInput(key);
        for (int i = 0; i < item->youtube.entries.size(); ++i)
            item->youtube.entries[i].title = QStringLiteral("Clip %1").arg(i + 1);
        item->youtube.entry = entry;
        return key;
    }
    // A list of 10 at entry 3, its player ready, playing 65 of 252 s.
    QUuid addPlayingList()
    {
        const QUuid key = addList(10, 2);
        InputItem& playing = item(key);
        playing.youtube.status.ready = true;
        playing.position = 65000;
        playing.duration = 252000;
        return key;
    }
    InputItem& item(const QUuid& key) { return *engine.mutableInput(key); }
    QString id(const QUuid& key) const { return key.toString(QUuid::WithoutBraces); }
    youtube::OverlayStatusArea& overlayStatus() { return *engine.area<youtube::OverlayStatusArea>(); }
    // Holds channels on a bus in front of the players.
    void hold(bool programme, const QList<int>& channels, const QList<QUuid>& players)
    {
        OverlayStatus status;
        status.channels = channels;
        status.heldChannels = channels;
        status.protectedPlayers = players;
        overlayStatus().overrideStatus(programme, status);
    }
};

} // namespace tolv::test
