// The title entries of the main window's menus: the Add Input menu's
// "타이틀" submenu of the built-in templates by family, the step after the
// add-input dialog added an input, and the small tools menu.
#include "engine/engine.h"
#include "news/core/newswindows.h"
#include "titles/titlelibrary.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/panelcontext.h"
#include "ui/titles/titleeditor.h"
#include "ui/titles/titleui.h"

#include <QCoreApplication>
#include <QHash>
#include <QMenu>

namespace tolv::ui {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("TitleUi", text);
}

// A text from data shown as itself: "&" never becomes a mnemonic.
QString menuText(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

void titleui::addTitleMenu(QMenu* menu, PanelContext& context, QWidget* parent, std::function<void()> more)
{
    QMenu* titles = menu->addMenu(tr("타이틀"));
    const QList<TitleTemplate>& templates = titles::builtInTemplates();
    for (const QString& family : titles::families()) {
        QMenu* sub = nullptr;
        for (const TitleTemplate& tpl : templates) {
            if (titles::familyOf(tpl) != family)
                continue;
            if (!sub)
                sub = titles->addMenu(menuText(titles::familyName(family)));
            const QString value = QStringLiteral("Title|") + tpl.id;
            QObject::connect(sub->addAction(menuText(tpl.name)), &QAction::triggered, parent, [&context, parent, value] {
                Engine& engine = context.engine();
                if (callFunction(engine, QStringLiteral("AddInput"), QString(), value).ok)
                    TitleEditor::openFor(context, engine.lastAddedKey(), parent);
            });
        }
    }
    titles->addSeparator();
    QObject::connect(titles->addAction(tr("더 보기...")), &QAction::triggered, parent, [more] {
        if (more)
            more();
    });
}

void titleui::afterInputAdded(PanelContext& context, const QString& value, QWidget* parent)
{
    if (value.startsWith(QLatin1String("Title|"), Qt::CaseInsensitive)) {
        TitleEditor::openFor(context, context.engine().lastAddedKey(), parent);
        return;
    }
    if (NewsInputAdded* news = context.service<NewsInputAdded>())
        news->afterInputAdded(context.engine(), value, parent);
}

void titleui::showToolsMenu(QWidget* anchor, PanelContext& context, QWidget* parent)
{
    QMenu menu(parent);
    QObject::connect(menu.addAction(tr("데이터 소스 관리자")), &QAction::triggered, &menu,
                     [&context, parent] { DataSourcesDialog::open(context, parent); });
    // Tools that are not part of this program: shown, never chosen.
    for (const char* text :
         {QT_TRANSLATE_NOOP("TitleUi", "트리거 관리자"), QT_TRANSLATE_NOOP("TitleUi", "오디오 버스 관리자"),
          QT_TRANSLATE_NOOP("TitleUi", "소셜"), QT_TRANSLATE_NOOP("TitleUi", "타이틀 디자이너"),
          QT_TRANSLATE_NOOP("TitleUi", "비디오 도구"), QT_TRANSLATE_NOOP("TitleUi", "미디어 변환기"),
          QT_TRANSLATE_NOOP("TitleUi", "진단"), QT_TRANSLATE_NOOP("TitleUi", "브라우저에서 웹 컨트롤러 열기")})
        menu.addAction(tr(text))->setEnabled(false);
    menu.exec(anchor->mapToGlobal(QPoint(0, -menu.sizeHint().height())));
}

} // namespace tolv::ui
