/*
 * Answers questions about the news state of an engine. Each reader goes through newsStateOf() and
 * returns its result by value, falling back to a default when there is no news area. Readers of
 * one input pass a table of NewsState to valueOf() or optionalOf(), which differ in whether a
 * missing entry can be told from a default one. The two key functions at the end use no engine at
 * all.
 */
#include "news/newsarea.h"

#include "engine/engine.h"

namespace tolv::news {

namespace {

// The table is a pointer to member, so one body serves every hash. A missing key gives a default
// T, which for a shared pointer is null; the lookup inserts nothing.
template <class T> T valueOf(const Engine& engine, QHash<QUuid, T> NewsState::*table, const QUuid& key)
{
    const NewsState* state = newsStateOf(engine);
    return state ? (state->*table).value(key) : T();
}

// Used where a staged copy with default settings must still count as staged; only a missing entry
// or missing state gives nullopt.
template <class T>
std::optional<T> optionalOf(const Engine& engine, QHash<QUuid, T> NewsState::*table, const QUuid& key)
{
    const NewsState* state = newsStateOf(engine);
    if (!state)
        return std::nullopt;
    const auto found = (state->*table).constFind(key);
    if (found == (state->*table).cend())
        return std::nullopt;
    return *found;
}

} // namespace

// The pointer leads into the area itself and is writable even though the engine is const, so
// changes made through it reach every reader here. It must not outlive the area.
NewsState* newsStateOf(const Engine& engine)
{
    NewsArea* area = engine.area<NewsArea>();
    return area ? &area->state() : nullptr;
}

Placement newsPlacement(const Engine& engine, const QUuid& key)
{
    return valueOf(engine, &NewsState::placements, key);
}

RegionMap newsRegionsFor(const Engine& engine, const QUuid& key)
{
    return valueOf(engine, &NewsState::regions, key);
}

RegionMap newsRegionsSettledFor(const Engine& engine, const QUuid& key)
{
    return valueOf(engine, &NewsState::settledRegions, key);
}

Theme newsTheme(const Engine& engine)
{
    const NewsState* state = newsStateOf(engine);
    // The fallback reads the default from a fresh NewsState, so the factory theme is named in one
    // place only.
    return state ? state->theme : NewsState().theme;
}

QDate newsBroadcastDay(const Engine& engine)
{
    const NewsState* state = newsStateOf(engine);
    // An unset day is resolved at each call, so the answer moves on at midnight, while a valid
    // stored day stays put.
    return state && state->broadcastDay.isValid() ? state->broadcastDay : QDate::currentDate();
}

QList<Person> newsPeople(const Engine& engine)
{
    const NewsState* state = newsStateOf(engine);
    return state ? state->people : QList<Person>();
}

QList<Outlet> newsOutlets(const Engine& engine)
{
    const NewsState* state = newsStateOf(engine);
    return state ? state->outlets : QList<Outlet>();
}

QString newsSafeArea(const Engine& engine)
{
    const NewsState* state = newsStateOf(engine);
    // This fallback comes from a default OnAirState, so changing the default in NewsState does not
    // reach it.
    return state ? state->safeArea : OnAirState().safeArea;
}

// The caller shares ownership, so a layout it holds stays alive after the table entry is replaced
// or removed.
std::shared_ptr<const QuoteLayout> quoteLayout(const Engine& engine, const QUuid& key)
{
    return valueOf(engine, &NewsState::quoteLayouts, key);
}

std::optional<QuoteSettings> quoteStaged(const Engine& engine, const QUuid& key)
{
    return optionalOf(engine, &NewsState::quoteStaged, key);
}

std::shared_ptr<const QuoteLayout> quoteStagedLayout(const Engine& engine, const QUuid& key)
{
    return valueOf(engine, &NewsState::quoteStagedLayouts, key);
}

std::optional<NewsBarSettings> newsBarStaged(const Engine& engine, const QUuid& key)
{
    return optionalOf(engine, &NewsState::newsBarStaged, key);
}

// An input without a staged entry gets an empty map here, not its live regions.
RegionMap newsRegionsStaged(const Engine& engine, const QUuid& key)
{
    return valueOf(engine, &NewsState::stagedRegions, key);
}

// The key is computed from the namespace and the 16 bytes of the input key, so the same input
// gives the same result in every run and nothing needs storing. Changing the namespace changes
// every staged key.
QUuid quoteStagedKey(const QUuid& key)
{
    static const QUuid space(QStringLiteral("{6f1c2b7e-52a4-4d0f-9b1e-3f6a0c7d2e11}"));
    return QUuid::createUuidV5(space, key.toRfc4122());
}

// Its namespace differs from that of quoteStagedKey(), so one input key yields separate picture
// keys for a card and a bar.
QUuid newsStagedKey(const QUuid& key)
{
    static const QUuid space(QStringLiteral("{b3e0d9a4-7c15-4e62-a8f3-91d2c4e5f607}"));
    return QUuid::createUuidV5(space, key.toRfc4122());
}

} // namespace tolv::news
