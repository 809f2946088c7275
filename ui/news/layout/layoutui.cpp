/*
 * Turns an input's stored layout into menu entries and windows without changing any layout itself.
 * appendMenu reads the layout once, so the check marks show the state at the moment the menu is
 * built. Each entry keeps copies of a function name and its values and sends them through
 * callFunction when it is triggered. Pictures come through one replaceable function held in a
 * function-local static.
 */
#include "ui/news/layout/layoutui.h"

#include "engine/engine.h"
#include "news/core/layout/layoutpresets.h"
#include "news/core/newswindows.h"
#include "news/layouts/layoutarea.h"
#include "ui/kit/callfunction.h"
#include "ui/news/layout/layouteditor.h"
#include "ui/news/layout/layoutoptions.h"
#include "ui/news/layout/materialui.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace tolv::ui::layoutui {

namespace {

ThumbnailProvider& provider()
{
    // Made on first use, so it does not depend on the order in which statics elsewhere are set up;
    // it starts out empty.
    static ThumbnailProvider installed;
    return installed;
}

QString text(const char* source)
{
    return QCoreApplication::translate("LayoutUi", source);
}

// A checkable entry that runs function with value on input (empty: no
// input) when triggered.
QAction* entry(QMenu* menu, const QString& label, bool checked, Engine& engine, const QString& function,
               const QString& input, const QString& value)
{
    QAction* action = menu->addAction(label);
    action->setCheckable(true);
    // setChecked does not emit triggered, so marking an entry while the menu is built runs no
    // function.
    action->setChecked(checked);
    // The lambda keeps a pointer, since capturing the reference by value would copy the Engine.
    // The engine must outlive the menu.
    Engine* target = &engine;
    QObject::connect(action, &QAction::triggered, action,
                     [target, function, input, value] { callFunction(*target, function, input, value); });
    return action;
}

} // namespace

void setThumbnails(ThumbnailProvider thumbnails)
{
    provider() = std::move(thumbnails);
}

QImage thumbnail(const QUuid& key, QSize size)
{
    const ThumbnailProvider& installed = provider();
    // Calling an empty std::function throws, so a provider that is not installed has to be caught
    // before the call.
    if (key.isNull() || !installed)
        return QImage();
    return installed(key, size);
}

bool sizeGuidesOn(const Engine& engine)
{
    const news::LayoutArea* area = news::layoutAreaOf(engine);
    return area && area->layoutSizeGuides();
}

QString inputLabel(const Engine& engine, const QUuid& key)
{
    const InputItem* item = key.isNull() ? nullptr : engine.input(key);
    if (!item)
        return QString();
    // The title is put in last, so a title that itself contains %1 or %2 stays as it is.
    return QStringLiteral("%1  %2").arg(engine.numberOf(key)).arg(item->title);
}

void appendMenu(MenuSlot& menu, QWidget* parent, Engine& engine, const QUuid& input)
{
    const InputItem* item = engine.input(input);
    if (!item || item->news.layout.preset.isEmpty())
        return;
    const news::LayoutSettings& layout = item->news.layout;
    const QString key = input.toString(QUuid::WithoutBraces);

    QMenu* target = nullptr;
    if (menu) {
        menu->addSeparator();
        target = menu->addMenu(text("뉴스 화면 구성"));
    } else {
        menu.reset(new QMenu(parent));
        target = menu.get();
    }

    QMenu* presets = target->addMenu(text("뉴스 화면 구성 프리셋"));
    const int current = news::presetStyleGroupOf(layout.preset, layout.style, layout.marginsProfile);
    const QList<news::PresetStyleGroup>& groups = news::presetStyleGroups();
    for (int g = 0; g < groups.size(); ++g) {
        QMenu* group = presets->addMenu(news::presetStyleGroupName(g));
        if (g == current) {
            QFont bold = group->menuAction()->font();
            bold.setWeight(QFont::Bold);
            group->menuAction()->setFont(bold);
        }
        const QString style = groups.at(g).styleValue();
        for (const QString& preset : news::presetStyleGroupPresets(g)) {
            // The group has to match as well as the preset, so a preset listed under several
            // groups is checked only under the current one. The stored name is trimmed and
            // compared without regard to case.
            const bool mine = g == current && preset.compare(layout.preset.trimmed(), Qt::CaseInsensitive) == 0;
            entry(group, news::layoutPresetName(preset), mine, engine, QStringLiteral("LayoutSet"), key,
                  preset + u',' + style);
        }
    }

    QAction* edit = target->addAction(text("화면 구성 편집..."));
    Engine* editing = &engine;
    // The editor opens over parent, which is kept as a bare pointer and so has to be alive when
    // the entry is triggered.
    QObject::connect(edit, &QAction::triggered, edit, [editing, input, parent] { openEditor(*editing, input, parent); });
    materialui::appendBoxMenu(target, parent, engine, input);

    target->addSeparator();
    QMenu* background = target->addMenu(text("배경"));
    struct Kind {
        const char* label;
        news::LayoutBackground kind;
    };
    // The labels are only marked for translation here. text() translates them each time a menu is
    // built, so the static table does not fix the language.
    static const Kind kKinds[] = {
        {QT_TRANSLATE_NOOP("LayoutUi", "그래픽"), news::LayoutBackground::Graphic},
        {QT_TRANSLATE_NOOP("LayoutUi", "흐림 (자료 화면)"), news::LayoutBackground::Blur},
        {QT_TRANSLATE_NOOP("LayoutUi", "단색 (틈 색)"), news::LayoutBackground::Solid},
        {QT_TRANSLATE_NOOP("LayoutUi", "없음"), news::LayoutBackground::None},
    };
    for (const Kind& kind : kKinds)
        entry(background, text(kind.label), layout.background == kind.kind, engine, QStringLiteral("LayoutBackground"),
              key, news::backgroundId(kind.kind));
    // The table above has no studio kind, so none of its entries is checked for a studio
    // background. This disabled entry shows the state without offering it as a choice.
    if (layout.background == news::LayoutBackground::Studio) {
        QAction* studio = background->addAction(text("스튜디오 (고른 입력)"));
        studio->setCheckable(true);
        studio->setChecked(true);
        studio->setEnabled(false);
    }

    target->addSeparator();
    entry(target, text("이름표"), layout.nameTags, engine, QStringLiteral("LayoutNameTagsOnOff"), key, QString());
    // The size guides belong to the production, so no input is named, and the check mark comes
    // from the news area instead of the layout.
    entry(target, text("인물 크기 안내선 (미리보기)"), sizeGuidesOn(engine), engine, QStringLiteral("LayoutSizeGuides"),
          QString(), QString());

    target->addSeparator();
    QAction* clear = target->addAction(text("뉴스 화면 구성 해제 (레이어는 그대로)"));
    QObject::connect(clear, &QAction::triggered, clear,
                     [editing, key] { callFunction(*editing, QStringLiteral("LayoutClear"), key, QString()); });
}

NewsLayoutMenu& menus()
{
    class Menus final : public NewsLayoutMenu {
    public:
        void appendMenu(MenuSlot& menu, QWidget* parent, Engine& engine, const QUuid& key) override
        {
            // The qualified name is needed: a plain appendMenu would find this member first and
            // call itself without end.
            layoutui::appendMenu(menu, parent, engine, key);
        }
    };
    static Menus menus;
    return menus;
}

void openEditor(Engine& engine, const QUuid& input, QWidget* from)
{
    LayoutWindow* window = LayoutWindow::find(input);
    if (!window) {
        window = new LayoutWindow(engine, input, from ? from->window() : nullptr);
        // Closing the editor deletes it, so no pointer to the window may be kept beyond this
        // function.
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

QWidget* createLayersPanel(Engine& engine, const QUuid& input, QWidget* parent)
{
    return new LayoutLayersPanel(engine, input, parent);
}

} // namespace tolv::ui::layoutui
