#pragma once
// tolv::youtube::YouTubeArea: the engine side of YouTube player inputs, the
// on-air rules and the player functions.
//
// On air. A YouTube input's picture is on air directly (programme, the
// target of a running transition, an overlay channel that is on) or through
// another input that shows it: its visible layers, a virtual input's
// source, a quote card's input backdrop, a Mix input's active input, a live
// pen's background, a news layout's studio background (showsVisibly).
//
// The rules the area enforces:
// - its sound plays only while its picture is on air: every frame
//   (tickYouTube) mutes the players that are not, and AudioOn and Audio
//   refuse to switch a player's sound on off air;
// - nothing covers a visible player: the player rules (youtuberules.h) run
//   on every programme and preview scene at SceneStep::PlayerRules, with the
//   coverage test of the scene's pictures (youtubepictures.h);
// - a player whose own controls are open in the direct-control window
//   cannot be put on air: a call that would bring it there is refused
//   before its handler runs (youtubeDirectRefusal), and a player that
//   becomes visible anyway loses its direct control.
// The per-frame pass also plays, pauses and restarts players that go on
// and off air only through other inputs (players that go on air by
// themselves get that from the engine's switching), and runs the
// play-on-preview option.
//
// Functions: SetYouTubeProperty and YouTubeWithGraphics, and the YouTube
// meanings of AddInput (its AutoPlay, AutoPause and AutoRestart options),
// NextItem, PreviousItem, SelectIndex, ListAdd, ListRemove, ListRemoveAll,
// ListShuffle, ListMoveItem, SetListProperty, AudioOn and Audio: each wraps
// the handler registered before it under the same name and leaves every
// other input to it (youtubefunctions.cpp). The end of a YouTube list's
// video moves the list on or ends it (youtubeListEnded).
//
// Threads: GUI thread only, like its engine; the picture tests as
// youtubepictures.h says.

#include "youtube/youtubepictures.h"
#include "engine/area.h"

#include <QtCore/QList>
#include <QtCore/QUuid>

namespace tolv {

class Engine;

namespace youtube {

class YouTubeArea final : public Area {
public:
    explicit YouTubeArea(AreaContext& context);

    // The engine's YouTube area; null when it has none.
    static YouTubeArea* of(const Engine& engine);

    QString name() const override { return QStringLiteral("youtube"); }
    void registerFunctions(FunctionTable& table) override;
    // Refuses a call that would bring a player in direct control on air.
    std::optional<FunctionResult> routeCall(const FunctionCall& call) override;
    // The per-frame pass, after the control step.
    void tick(TickStep step, qint64 nowMs, bool& moved) override;
    // The player rules, at SceneStep::PlayerRules.
    void addToScene(SceneStep step, Scene& scene, bool programme) const override;
    bool shownElsewhere(const QUuid& key) const override { return youtubeShownByOthers(key); }
    bool mediaEnded(InputItem& item) override { return youtubeListEnded(item); }

    // --- on air ---------------------------------------------------------------
    // root's picture is target or shows it through the links above, at any
    // depth; cycles end through the visited set.
    bool showsVisibly(const QUuid& root, const QUuid& target) const;
    // The input's picture is on air through another input: the programme,
    // the running transition's target or an overlay channel that is on.
    bool youtubeShownByOthers(const QUuid& input) const;
    // On air by itself or through another input.
    bool youtubePictureOnAir(const QUuid& input) const;
    // The per-frame pass over the YouTube inputs.
    void tickYouTube();
    // The refusal text of a call that would bring a player in direct
    // control on air; empty when the call may run.
    QString youtubeDirectRefusal(const FunctionCall& call) const;

    // --- pictures -------------------------------------------------------------
    // Start-up installs the media cache's pictures; an empty one takes it away.
    void setPictureProvider(PictureTests::Provider provider) { pictures_.setProvider(std::move(provider)); }
    bool pictureDrawsIn(const QUuid& input, const QRectF& rect, const Scene& scene) const
    {
        return pictures_.drawsIn(input, rect, scene);
    }
    bool pictureOpaque(const QUuid& input, const Scene& scene) const { return pictures_.opaque(input, scene); }

    // --- lists ----------------------------------------------------------------
    // Makes entry index (clamped) of a YouTube list current and reloads the
    // player; nothing for a single video.
    void selectYouTubeEntry(InputItem& input, int index);
    // The media of a YouTube input ended: a list goes on to its next video
    // (with AutoNext) or stops at its end and fires "OnCompletion"; true
    // then. A single video answers false and ends as any media does.
    bool youtubeListEnded(InputItem& input);

private:
    AreaContext& context_;
    PictureTests pictures_;
    // The per-frame pass's view of the previous frame.
    QUuid previewKey_;
    QList<QUuid> visible_;
    QList<QUuid> shownOnly_;
    QList<QUuid> known_;
};

} // namespace youtube
} // namespace tolv
