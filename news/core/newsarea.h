#pragma once
// tolv::news::NewsArea: the news area of the engine. It holds the
// production's news settings (ProductionNews: theme, safe area, sign window,
// people, outlets, the preview guides) and the news runtime, and answers
// what the news painters, the quote card and news bar sources, the state
// document and the news windows ask: which pictures are visible on the
// programme and the preview and where, what the on-air coordinator makes of
// that, where an input is placed, which theme and broadcast day are in
// force, how each input's source label is laid out. On every frame (its tick
// after the fade to black) it re-coordinates the programme when the engine's
// render revision or the broadcast day changed and moves the programme's
// region map towards the result.
//
// Presets carry the production's settings as the last element of the root
// ("newsGraphics") and each input's news settings as the last element of its
// input; a new production starts from the process-wide news defaults. The
// state document gets the production's "newsGraphics" element after the
// audio and an input's "newsGraphics" child when it has news settings.
//
// It registers the twenty news functions (newsfunctions.h), adds the news
// layers to the programme and preview scenes at the graphics step and the
// source masks to every input look (newslayers.h).
//
// Every news change goes through newsDirty: the news revision rises, then
// the engine is marked changed (or its inputs dirty), then newsChanged.
//
// The staged bar regions are a stand-in until staged bars reach the
// preview: nothing fills them. Staged cards and staged bars are the news
// graphics area's (news/gfxarea/newsgfxarea.h), layouts the layout area's
// (news/layouts/layoutarea.h). Both read the news through this area, never
// the other way round: what the inputs of the news graphics area's kinds
// add to an input's preset element and to its state document element, and
// the staged cards that area puts into the preview scene after the news
// layers reach this area through InputGraphics (inputgraphics.h), which
// that area implements.
//
// The free functions below are how the sources and painters read the news
// from an engine: each answers the default when the engine has no news area.
//
// Threads: GUI thread only, like its engine.

#include "engine/area.h"
#include "engine/model/news/newsinput.h"
#include "engine/model/news/quotecard.h"
#include "news/core/coordinator.h"
#include "news/core/library/outlets.h"
#include "news/core/library/people.h"
#include "news/core/newslook.h"
#include "news/core/newsruntime.h"
#include "news/core/newssettings.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QUuid>

#include <memory>
#include <optional>

namespace tolv {

class Engine;

namespace news {

class NewsArea final : public QObject, public Area {
    Q_OBJECT

public:
    // The runtime with the process-wide defaults, the programme's first map
    // (nothing on air) shown at once.
    explicit NewsArea(AreaContext& context);
    ~NewsArea() override;

    QString name() const override { return QStringLiteral("news"); }
    // The news functions (newsfunctions.h).
    void registerFunctions(FunctionTable& table) override;
    void tick(TickStep step, qint64 nowMs, bool& moved) override;
    const preset::Section* presetSection() const override;
    // The settings without the guides and their placeholders.
    void savePreset(PresetData& data) const override;
    // The preset's settings, or the process-wide defaults; guides off.
    void loadPreset(const PresetData& data) override;
    void writeState(StatePlace place, const InputItem* item, QString& out) const override;
    // At the graphics step: the news layers of the programme or the preview
    // (newslayers.h).
    void addToScene(SceneStep step, Scene& scene, bool programme) const override;
    // The input's source masks.
    void adjustLook(const InputItem& item, InputLook& look) const override;

    AreaContext& context() const { return context_; }

    const ProductionNews& production() const { return production_; }
    // The settings to change; mark every change with newsDirty(false).
    ProductionNews& mutableProduction() { return production_; }
    Runtime& runtime() const { return *runtime_; }
    // The people callers on the network without the API password added or
    // changed in this run, by id, with the network of each (what they keep
    // in the people library counts among what such callers leave,
    // callers/callerwrites.h).
    void noteCallersPerson(const QString& id, const QString& network) { callersPeople_.insert(id, network); }
    const QHash<QString, QString>& callersPeople() const { return callersPeople_; }
    // The key under which a person such a caller gave is kept in the people
    // library (platform::CallerWrites::keep).
    static QString keptPersonKey(const QString& id) { return QStringLiteral("people library/") + id; }

    // Raises the news revision, marks the engine (inputs true: its inputs
    // dirty, else changed with the state), then emits newsChanged.
    void newsDirty(bool inputs);
    // The per-frame step; sets *moved while the programme's map moves.
    void tickNews(qint64 now, bool* moved);

    // The programme's regions as they move.
    const RegionMap& newsRegions() const { return runtime_->director.current(); }
    RegionMap newsPreviewRegions() const;
    OnAirState newsOnAir(bool program) const;
    // The programme's regions of the moment when the input shows there, else
    // the preview's; the settled form takes where the movement ends.
    RegionMap newsRegionsFor(const QUuid& input) const;
    RegionMap newsRegionsSettledFor(const QUuid& input) const;
    Placement newsPlacement(const QUuid& input) const;
    Theme newsTheme() const { return production_.theme(); }
    QDate newsBroadcastDay() const { return runtime_->day(); }
    qint64 newsRevision() const { return runtime_->revision; }
    // A copy of the input's laid-out label; the default layout for a key
    // that names no input.
    SourceLabelLayout newsLabelLayout(const QUuid& input) const;
    // The same for an input at hand, on the broadcast day given (a caller
    // laying out every input reads the day once: today's date reads the
    // time zone).
    SourceLabelLayout newsLabelLayout(const InputItem& item, const QDate& day) const;


signals:
    void newsChanged();

private:
    class PresetSection;
    QHash<QString, QString> callersPeople_;

    // The production's element and one input's child of the state document.
    QString productionXml() const;
    QString inputXml(const InputItem& item) const;

    AreaContext& context_;
    ProductionNews production_;
    std::shared_ptr<Runtime> runtime_;
    std::unique_ptr<PresetSection> section_;
};

// The engine's news area; null when it is not built.
NewsArea* newsAreaOf(const Engine& engine);

// The state document's news escape: the ampersand, the angle brackets and
// the double quote; characters XML does not allow are dropped first.
QString newsXmlEscape(const QString& text);

Placement newsPlacement(const Engine& engine, const QUuid& key);
RegionMap newsRegionsFor(const Engine& engine, const QUuid& key);
RegionMap newsRegionsSettledFor(const Engine& engine, const QUuid& key);
Theme newsTheme(const Engine& engine);
QDate newsBroadcastDay(const Engine& engine);
QList<Person> newsPeople(const Engine& engine);
QList<Outlet> newsOutlets(const Engine& engine);
SafeProfile newsSafeProfile(const Engine& engine);


} // namespace news
} // namespace tolv
