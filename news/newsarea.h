#pragma once
// tolv::news::NewsArea: the engine side of the news graphics, as a stand-in
// until the news production, quote card and news bar areas land. It only
// holds the news state that the quote card and news bar sources read
// (NewsState); nothing in this build fills it, so every input reads as
// neither shown nor on air, with no layout, no staged edit, no people or
// outlets, the factory theme and today's broadcast day.
//
// The functions below are how the sources read that state from an engine:
// each answers the default (or null) when the engine has no news area or
// the state holds nothing for the input.
//
// Threads: GUI thread only, like its engine.

#include "engine/area.h"
#include "news/newsgraphics.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QUuid>

#include <memory>
#include <optional>

namespace tolv {

class Engine;

namespace news {

struct NewsState {
    QHash<QUuid, Placement> placements;
    QHash<QUuid, RegionMap> regions; // as the input sees them now
    QHash<QUuid, RegionMap> settledRegions; // once the running moves have settled
    QHash<QUuid, std::shared_ptr<const QuoteLayout>> quoteLayouts; // on air
    QHash<QUuid, QuoteSettings> quoteStaged;
    QHash<QUuid, std::shared_ptr<const QuoteLayout>> quoteStagedLayouts;
    QHash<QUuid, NewsBarSettings> newsBarStaged;
    QHash<QUuid, RegionMap> stagedRegions;
    QList<Person> people;
    QList<Outlet> outlets;
    Theme theme = builtinTheme(QStringLiteral("zevo.navy")); // the factory theme
    QString safeArea = QStringLiteral("Standard");
    QDate broadcastDay; // invalid = today
};

class NewsArea final : public Area {
public:
    explicit NewsArea(AreaContext&) { }

    QString name() const override { return QStringLiteral("news"); }
    NewsState& state() { return state_; }
    const NewsState& state() const { return state_; }

private:
    NewsState state_;
};

// The engine's news state; null when its news area is not built.
NewsState* newsStateOf(const Engine& engine);

Placement newsPlacement(const Engine& engine, const QUuid& key);
RegionMap newsRegionsFor(const Engine& engine, const QUuid& key);
RegionMap newsRegionsSettledFor(const Engine& engine, const QUuid& key);
Theme newsTheme(const Engine& engine);
QDate newsBroadcastDay(const Engine& engine);
QList<Person> newsPeople(const Engine& engine);
QList<Outlet> newsOutlets(const Engine& engine);
// The production's safe-area profile ("Standard").
QString newsSafeArea(const Engine& engine);

std::shared_ptr<const QuoteLayout> quoteLayout(const Engine& engine, const QUuid& key);
std::optional<QuoteSettings> quoteStaged(const Engine& engine, const QUuid& key);
std::shared_ptr<const QuoteLayout> quoteStagedLayout(const Engine& engine, const QUuid& key);
std::optional<NewsBarSettings> newsBarStaged(const Engine& engine, const QUuid& key);
RegionMap newsRegionsStaged(const Engine& engine, const QUuid& key);

// The picture keys of an input's staged card and staged bar: name-based keys
// in fixed namespaces, so they never meet an input's own key.
QUuid quoteStagedKey(const QUuid& key);
QUuid newsStagedKey(const QUuid& key);

} // namespace news
} // namespace tolv
