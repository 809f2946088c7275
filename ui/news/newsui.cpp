/*
 * Hooks the news features into the main window, the Tools menu and text fields, and hands out the
 * objects they share. install remembers the panel context, then connects the engine's stateChanged
 * to noSourceWarning and the news area's newsChanged to mergePeople, which fills the one library
 * from library(). The library, the context pointer and the opener of the input settings are
 * function-local statics. An engine without a news area is allowed throughout: there is no
 * warning, no merge and no tidying, and production falls back to defaults.
 */
#include "ui/news/newsui.h"

#include "callers/callerwrites.h"
#include "engine/engine.h"
#include "news/core/library/people.h"
#include "news/core/newsarea.h"
#include "news/core/newsgrid.h"
#include "news/core/sourcelabel.h"
#include "platform/net/networkparts.h"
#include "ui/kit/panelcontext.h"
#include "ui/news/newsgraphicswindow.h"
#include "ui/news/newspeopledialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QUuid>

#include <memory>

namespace tolv::ui {

namespace {

constexpr int kWarningMs = 6000;

// Whether the production uses any news feature: people, a sign input, or an
// input with a person, a source record or a layout.
bool newsInUse(const Engine& engine, const news::ProductionNews& production)
{
    if (!production.people.isEmpty() || !production.sign.input.isNull())
        return true;
    const news::SourceInfo none;
    for (const InputItem& item : engine.state().inputs) {
        if (!item.news.person.isEmpty() || !(item.news.source == none) || !item.news.layout.preset.isEmpty())
            return true;
    }
    return false;
}

} // namespace

QString newsui::noSourceWarning(const Engine& engine, QUuid* lastProgramme)
{
    const QUuid programme = engine.state().program;
    // stateChanged also comes for changes that leave Program alone; returning here keeps one input
    // from being warned about again and again.
    if (programme == *lastProgramme)
        return QString();
    *lastProgramme = programme;
    // The new input is already remembered at this point, so one that gives no warning because the
    // setting is off is not looked at again until Program has changed.
    const InputItem* input = engine.input(programme);
    const news::NewsArea* area = news::newsAreaOf(engine);
    if (!input || !area || !area->production().warnNoSource || !newsInUse(engine, area->production()))
        return QString();
    if (!news::sourceWarnings(input->news.source, false, input->type == InputType::Video)
             .contains(news::SourceWarning::NoSource))
        return QString();
    return QCoreApplication::translate("NewsUi", "입력 %1 \"%2\": 출처가 없습니다 (입력 설정 > 출처·가림)")
        .arg(QString::number(engine.numberOf(programme)), input->title);
}

int newsui::mergePeople(const Engine& engine, news::PeopleLibrary& library)
{
    const news::NewsArea* area = news::newsAreaOf(engine);
    if (!area)
        return 0;
    // A person a caller on the network gave is kept as one of the files such
    // callers leave, in its device's part of them; one past that part stays
    // in the production only.
    QList<news::Person> people;
    for (const news::Person& person : area->production().people) {
        const auto caller = area->callersPeople().constFind(person.id);
        // People the library already has skip the keep call, so a later newsChanged does not ask
        // to keep the same person again.
        if (caller != area->callersPeople().constEnd() && !library.find(person.id)) {
            const platform::net::CallerOnThisThread asked(*caller);
            if (!platform::CallerWrites::shared().keep(news::NewsArea::keptPersonKey(person.id), person.photo.size()))
                continue;
        }
        people.append(person);
    }
    const int added = library.merge(people, false);
    // Written off the GUI thread: a library of many people and photos takes
    // a while.
    if (added > 0)
        library.saveInBackground();
    return added;
}

news::PeopleLibrary& newsui::library()
{
    // Made once, also against two first uses at the same time.
    static news::PeopleLibrary shared = [] {
        news::PeopleLibrary made(news::PeopleLibrary::defaultFolder());
        made.load(nullptr);
        return made;
    }();
    return shared;
}

const news::ProductionNews& newsui::production(const Engine& engine)
{
    // Static because a reference is returned: a local default would be gone by the time the caller
    // reads it.
    static const news::ProductionNews none;
    const news::NewsArea* area = news::newsAreaOf(engine);
    return area ? area->production() : none;
}

QLabel* newsui::greyNote(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #6b7480;"));
    return label;
}

namespace {

const PanelContext*& windowContext()
{
    static const PanelContext* context = nullptr;
    return context;
}

} // namespace

const PanelContext* newsui::context()
{
    return windowContext();
}

void newsui::setContext(const PanelContext* context)
{
    windowContext() = context;
}

void newsui::install(QWidget* mainWindow, PanelContext& context)
{
    Engine& engine = context.engine();
    setContext(&context);
    // Compares before clearing: when a second window has installed its own context by then, the
    // end of the first one leaves that in place.
    QObject::connect(mainWindow, &QObject::destroyed, [context = &context] {
        if (newsui::context() == context)
            newsui::setContext(nullptr);
    });
    // Only this connection uses it; it starts at the input on Program now, so
    // that input is checked once another has been on Program.
    const auto lastProgramme = std::make_shared<QUuid>(engine.state().program);
    QObject::connect(&engine, &Engine::stateChanged, mainWindow, [&context, lastProgramme] {
        const QString warning = noSourceWarning(context.engine(), lastProgramme.get());
        if (!warning.isEmpty())
            context.showStatus(warning, kWarningMs);
    });
    // The merge runs on each newsChanged, not at install, and is connected only when the engine
    // already has a news area here.
    if (news::NewsArea* area = news::newsAreaOf(engine))
        QObject::connect(area, &news::NewsArea::newsChanged, mainWindow, [&engine] { mergePeople(engine, library()); });
}

void newsui::addToolsMenuItems(QMenu* menu, PanelContext& context, QWidget* parent)
{
    // The receiver ends the connections: with a parent they go when it does, so the captured
    // parent pointer is not used after it.
    QObject* receiver = parent ? static_cast<QObject*>(parent) : menu;
    menu->addSeparator();
    QObject::connect(menu->addAction(QCoreApplication::translate("ToolsMenu", "뉴스 그래픽...")), &QAction::triggered,
                     receiver, [&context, parent] { NewsGraphicsWindow::open(context.engine(), parent); });
    QObject::connect(menu->addAction(QCoreApplication::translate("ToolsMenu", "인물 목록...")), &QAction::triggered,
                     receiver, [&context, parent] { NewsPeopleDialog::open(context.engine(), parent); });
}

void newsui::installTypography(QLineEdit* edit, Engine& engine)
{
    // Slots run in the order they were connected, so an editingFinished handler that should read
    // the tidied text has to be connected after this one. The setting is read at each finish and
    // so takes effect without reinstalling.
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit, &engine] {
        const news::NewsArea* area = news::newsAreaOf(engine);
        if (!area || !area->production().typography)
            return;
        news::TypographyOptions options;
        options.smartQuotes = true;
        options.ellipsis = true;
        options.collapseSpaces = true;
        const QString tidied = news::normalizeTypography(edit->text(), options);
        // setText drops the undo history and moves the cursor to the end, so text that is already
        // tidy is left alone.
        if (tidied != edit->text())
            edit->setText(tidied);
    });
}

namespace {

newsgfxui::InputSettingsOpener& opener()
{
    static newsgfxui::InputSettingsOpener open;
    return open;
}

} // namespace

void newsgfxui::setInputSettingsOpener(InputSettingsOpener open)
{
    opener() = std::move(open);
}

// Empty until an opener is set, and calling an empty std::function throws, so test it before the
// call.
const newsgfxui::InputSettingsOpener& newsgfxui::inputSettingsOpener()
{
    return opener();
}

} // namespace tolv::ui
