/*
 * Holds the production's news settings and turns them into on-screen regions, scene layers, preset
 * elements and state XML. Edits go through newsDirty, which raises the runtime's revision and
 * notifies the engine and listeners. Tick aims the runtime's director at the regions the on-air
 * state calls for and advances it, and programme queries read their regions from that director,
 * while preview regions are worked out on request. The free functions at the end give the same
 * answers from an Engine, with fallbacks when it has no NewsArea.
 */
#include "news/core/newsarea.h"

#include "engine/areacontext.h"
#include "engine/engine.h"
#include "engine/preset/presetsection.h"
#include "engine/xmltext.h"
#include "news/core/inputgraphics.h"
#include "news/core/newsfunctions.h"
#include "news/core/newslayers.h"

#include <QJsonObject>
#include <QXmlStreamReader>

namespace tolv::news {

namespace {

// The default motion of the first target, before any theme is read.
constexpr int kFirstMoveMs = 280;
constexpr int kFirstFadeMs = 160;

} // namespace

QString newsXmlEscape(const QString& text)
{
    QString out = xmlClean(text);
    // The ampersand goes first, since the later replacements bring in ampersands of their own:
    // "a<b" becomes "a&lt;b", which a later ampersand pass would turn into "a&amp;lt;b".
    out.replace(u'&', QLatin1String("&amp;"));
    out.replace(u'<', QLatin1String("&lt;"));
    out.replace(u'>', QLatin1String("&gt;"));
    out.replace(u'"', QLatin1String("&quot;"));
    return out;
}

// The news elements of presets: an input's element carries its news
// settings and what the news graphics areas add to them in one JSON object.
class NewsArea::PresetSection final : public preset::Section {
public:
    explicit PresetSection(const Engine& engine) : engine_(engine) {}

    // The last of an input's feature elements.
    void writeInputTail(QXmlStreamWriter& writer, const InputItem& item) const override
    {
        QJsonObject json = inputNewsToJson(item.news);
        // The areas write into the object that already holds the input's news settings, so a key
        // used twice would lose its earlier value.
        for (const InputGraphics* graphics : inputGraphicsOf(engine_))
            graphics->addPresetJson(item, json);
        preset::writeInputNews(writer, json);
    }
    void writeProduction(QXmlStreamWriter& writer, const PresetData& data) const override
    {
        preset::writeProductionNews(writer, data);
    }
    bool readElement(QXmlStreamReader& reader, InputItem* item, PresetData& data) const override
    {
        // False leaves the reader where it stands, so the element can still be offered elsewhere.
        if (reader.name() != QLatin1String("newsGraphics"))
            return false;
        // Inputs and the production share the element name; a null item is what marks the
        // production's element.
        if (item) {
            const QJsonObject json = preset::readInputNews(reader, item);
            for (const InputGraphics* graphics : inputGraphicsOf(engine_))
                graphics->readPresetJson(json, *item);
        } else {
            preset::readProductionNews(reader, &data);
        }
        return true;
    }

private:
    // Held by reference, so the engine must outlive this section.
    const Engine& engine_;
};

NewsArea::NewsArea(AreaContext& context)
    : context_(context)
    , production_(productionDefaults())
    , runtime_(std::make_shared<Runtime>())
    , section_(std::make_unique<PresetSection>(context.engine()))
{
    // Gives the director regions for an empty on-air state at time 0, so that queries made before
    // the first tick have a target to read.
    runtime_->director.setTarget(coordinate(OnAirState()), 0, kFirstMoveMs, kFirstFadeMs);
}

NewsArea::~NewsArea() = default;

void NewsArea::registerFunctions(FunctionTable& table)
{
    registerNewsFunctions(*this, table);
}

void NewsArea::addToScene(SceneStep step, Scene& scene, bool programme) const
{
    if (step != SceneStep::Graphics)
        return;
    addNewsToScene(*this, scene, programme);
    // Staged cards take the live cards' places last, the news layers included.
    if (!programme) {
        for (const InputGraphics* graphics : inputGraphicsOf(context_.engine()))
            graphics->finishPreview(scene);
    }
}

void NewsArea::adjustLook(const InputItem& item, InputLook& look) const
{
    addNewsMasks(item, look);
}

void NewsArea::tick(TickStep step, qint64 nowMs, bool& moved)
{
    // The flag is handed on by pointer and tickNews never clears it, so movement reported earlier
    // in the same tick survives.
    if (step == TickStep::AfterFade)
        tickNews(nowMs, &moved);
}

const preset::Section* NewsArea::presetSection() const
{
    return section_.get();
}

void NewsArea::savePreset(PresetData& data) const
{
    // Guides are left out of presets; clearing them on a copy keeps them showing in the running
    // production.
    ProductionNews copy = production_;
    copy.guides = false;
    copy.guidePlaceholders.clear();
    setPresetNews(data, copy);
}

void NewsArea::loadPreset(const PresetData& data)
{
    const ProductionNews* stored = presetNews(data);
    // A preset without news resets the production to its defaults instead of keeping the previous
    // settings.
    production_ = stored ? *stored : productionDefaults();
    production_.guides = false;
    production_.guidePlaceholders.clear();
    newsDirty(false);
}

void NewsArea::newsDirty(bool inputs)
{
    // Raised before the notifications, so a listener that reads the revision in response already
    // finds the new number.
    ++runtime_->revision;
    if (inputs)
        context_.inputsDirty();
    else
        context_.changed(true);
    emit newsChanged();
}

void NewsArea::tickNews(qint64 now, bool* moved)
{
    Runtime& r = *runtime_;
    bool dayChanged = false;
    // Looks up the day about once a second: after a check at 5000, a tick at 5999 skips it and one
    // at 6000 does it. A clock that steps back is checked at once, otherwise checks would stop
    // until it caught up again.
    if (now < r.lastDayCheck || r.lastDayCheck < 0 || now - r.lastDayCheck > 999) {
        r.lastDayCheck = now;
        const QDate day = r.day();
        dayChanged = day != r.lastDay;
        r.lastDay = day;
    }
    const qint64 renderRevision = qint64(context_.engine().renderRevision());
    // The regions are coordinated anew when the day or the engine's render revision changes. The
    // runtime's own revision is not consulted, so a change that should move programme regions has
    // to show in the render revision.
    if (dayChanged || renderRevision != r.lastRenderRevision) {
        r.lastRenderRevision = renderRevision;
        const Theme theme = newsTheme();
        r.director.setTarget(coordinate(newsOnAir(true)), now, theme.motion.base, theme.motion.fast);
    }
    // The update stands left of && so that it runs on every tick, with or without a new target and
    // even when moved is null.
    if (r.director.update(now) && moved)
        *moved = true;
}

RegionMap NewsArea::newsPreviewRegions() const
{
    return coordinate(newsOnAir(false));
}

OnAirState NewsArea::newsOnAir(bool program) const
{
    return runtime_->onAir(context_.engine(), production_, program);
}

RegionMap NewsArea::newsRegionsFor(const QUuid& input) const
{
    // On programme this follows a move while it runs; newsRegionsSettledFor takes the director's
    // target instead, where the move will end. Inputs off programme get the preview regions from
    // both.
    return onProgramme(context_.engine(), input) ? runtime_->director.current() : newsPreviewRegions();
}

RegionMap NewsArea::newsRegionsSettledFor(const QUuid& input) const
{
    return onProgramme(context_.engine(), input) ? runtime_->director.target() : newsPreviewRegions();
}

Placement NewsArea::newsPlacement(const QUuid& input) const
{
    return placementOf(context_.engine(), input);
}

SourceLabelLayout NewsArea::newsLabelLayout(const QUuid& input) const
{
    const InputItem* item = context_.input(input);
    if (!item)
        return SourceLabelLayout();
    return runtime_->labelFor(input, item->news.source, runtime_->day());
}

// Takes the item and the day from the caller, so the item need not be found in the engine and the
// label can be laid out for another day.
SourceLabelLayout NewsArea::newsLabelLayout(const InputItem& item, const QDate& day) const
{
    return runtime_->labelFor(item.key, item.news.source, day);
}

void NewsArea::writeState(StatePlace place, const InputItem* item, QString& out) const
{
    if (place == StatePlace::Production)
        out += productionXml();
    else if (place == StatePlace::InputChildren && item)
        out += inputXml(*item);
}

QString NewsArea::productionXml() const
{
    const ProductionNews& n = production_;
    QString out = QStringLiteral("<newsGraphics");
    appendAttribute(out, QLatin1String("theme"), shortThemeId(n.themeId));
    // The accent comes from the resolved theme and is written in capitals, such as "#1A2B3C".
    appendAttribute(out, QLatin1String("accent"), newsTheme().accent.name().toUpper());
    appendAttribute(out, QLatin1String("safeProfile"), safeProfileName(n.safeProfile));
    // The quotes are written by hand around appendTruth, which adds to the string in place.
    out += QLatin1String(" sign=\"");
    appendTruth(out, n.sign.on);
    out += u'"';
    appendAttribute(out, QLatin1String("signInput"), QString::number(context_.engine().numberOf(n.sign.input)));
    appendAttribute(out, QLatin1String("signSize"), signSizeId(n.sign.size));
    appendAttribute(out, QLatin1String("signShape"), signShapeId(n.sign.shape));
    appendAttribute(out, QLatin1String("signMode"), signModeId(n.sign.mode));
    appendAttribute(out, QLatin1String("people"), QString::number(n.people.size()));
    out += QLatin1String(" guides=\"");
    appendTruth(out, n.guides);
    out += u'"';
    appendAttribute(out, QLatin1String("date"), newsBroadcastDay().toString(Qt::ISODate));
    out += QLatin1String(" />");
    return out;
}

QString NewsArea::inputXml(const InputItem& item) const
{
    // Gathered before the early return, because attributes from a graphics area are enough to need
    // the element even when the input's own news settings are all default.
    QString graphics;
    for (const InputGraphics* kind : inputGraphicsOf(context_.engine()))
        graphics += kind->stateAttributes(item);
    const InputNews& news = item.news;
    const bool defaultSource = news.source == SourceInfo();
    if (news.person.isEmpty() && defaultSource && news.layout.preset.isEmpty() && graphics.isEmpty())
        return QString();
    QString out = QStringLiteral("<newsGraphics");
    if (!news.person.isEmpty()) {
        appendAttribute(out, QLatin1String("person"), newsXmlEscape(news.person));
        // An id that the production's people no longer contain is still written, just without a
        // personName.
        if (const Person* person = production_.person(news.person))
            appendAttribute(out, QLatin1String("personName"), newsXmlEscape(person->name));
    }
    if (!defaultSource) {
        const SourceInfo& source = news.source;
        appendAttribute(out, QLatin1String("source"), newsXmlEscape(sourceKindId(source.kind)));
        appendAttribute(out, QLatin1String("provider"), newsXmlEscape(source.provider));
        appendAttribute(out, QLatin1String("date"), newsXmlEscape(sourceDateText(source.date)));
        appendAttribute(out, QLatin1String("dateStyle"), dateStyleId(source.dateStyle));
        out += QLatin1String(" label=\"");
        appendTruth(out, labelVisible(source));
        out += u'"';
        // Worded for the broadcast day, so the text can change with the day while the source stays
        // the same. It is written even when label says the label is hidden.
        appendAttribute(out, QLatin1String("labelText"),
                        newsXmlEscape(sourceLabelText(source, newsBroadcastDay()).joined()));
        appendAttribute(out, QLatin1String("masks"), QString::number(source.masks.size()));
    }
    // Appended as it is, so stateAttributes must supply its own leading space and escaping.
    out += graphics;
    out += QLatin1String(" />");
    return out;
}

// --- reading the news from an engine -------------------------------------------------

NewsArea* newsAreaOf(const Engine& engine)
{
    return engine.area<NewsArea>();
}

QList<const InputGraphics*> inputGraphicsOf(const Engine& engine)
{
    QList<const InputGraphics*> found;
    // The list keeps the engine's area order, which therefore sets the order of preset additions,
    // preview finishing and state attributes.
    for (const Area* area : engine.areas()) {
        if (const auto* graphics = dynamic_cast<const InputGraphics*>(area))
            found.append(graphics);
    }
    return found;
}

Placement newsPlacement(const Engine& engine, const QUuid& key)
{
    const NewsArea* area = newsAreaOf(engine);
    return area ? area->newsPlacement(key) : Placement();
}

RegionMap newsRegionsFor(const Engine& engine, const QUuid& key)
{
    const NewsArea* area = newsAreaOf(engine);
    return area ? area->newsRegionsFor(key) : RegionMap();
}

RegionMap newsRegionsSettledFor(const Engine& engine, const QUuid& key)
{
    const NewsArea* area = newsAreaOf(engine);
    return area ? area->newsRegionsSettledFor(key) : RegionMap();
}

Theme newsTheme(const Engine& engine)
{
    const NewsArea* area = newsAreaOf(engine);
    // Without a news area the theme is that of a default-constructed ProductionNews, not of
    // productionDefaults().
    return area ? area->newsTheme() : ProductionNews().theme();
}

QDate newsBroadcastDay(const Engine& engine)
{
    const NewsArea* area = newsAreaOf(engine);
    return area ? area->newsBroadcastDay() : QDate::currentDate();
}

QList<Person> newsPeople(const Engine& engine)
{
    const NewsArea* area = newsAreaOf(engine);
    return area ? area->production().people : QList<Person>();
}

QList<Outlet> newsOutlets(const Engine& engine)
{
    const NewsArea* area = newsAreaOf(engine);
    return area ? area->production().outlets : QList<Outlet>();
}

SafeProfile newsSafeProfile(const Engine& engine)
{
    const NewsArea* area = newsAreaOf(engine);
    return area ? area->production().safeProfile : ProductionNews().safeProfile;
}

} // namespace tolv::news

#include "moc_newsarea.cpp"
