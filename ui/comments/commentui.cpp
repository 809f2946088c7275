/*
 * Supplies the shared wording and entry points for comments inputs: status and filter texts, the
 * tile's badge, the context menu, the add form and the wipe of YouTube data. Badge and menu are
 * computed from the InputItem passed in and keep nothing between calls. Menu commands reach the
 * engine by name through callFunction, with the input's key as text. Badges only forwards to the
 * free functions, so callers of the interface and of this namespace get the same result.
 */
#include "ui/comments/commentui.h"

#include "comments/commentqueue.h"
#include "comments/commentservice.h"
#include "comments/commentwindows.h"
#include "engine/model/inputitem.h"
#include "titles/titlepictures.h"
#include "ui/comments/commentsform.h"
#include "ui/comments/commentwindow.h"
#include "ui/comments/youtubeconnectdialog.h"
#include "ui/kit/callfunction.h"

#include <QAction>
#include <QColor>
#include <QCoreApplication>
#include <QMenu>

namespace tolv::ui::commentui {

namespace {

// A free function standing in for QObject::tr, as nothing here is a QObject. Its fixed context
// "CommentUi" is shared with groupTr in commentsform.cpp.
QString tr(const char* text)
{
    return QCoreApplication::translate("CommentUi", text);
}

class Badges final : public CommentTileBadge {
public:
    QString tileBadge(const InputItem& input, QColor* colour) const override
    {
        // The qualification is needed: a plain tileBadge would find this member first and call
        // itself. The same goes for inputMenu below.
        return commentui::tileBadge(input, colour);
    }
    QMenu* inputMenu(QWidget* parent, Engine& engine, const InputItem& input) override
    {
        return commentui::inputMenu(parent, engine, input);
    }
};

} // namespace

InputForm* createForm(QWidget* parent)
{
    return new CommentsForm(parent);
}

QString filterLabel(CommentFilter filter)
{
    switch (filter) {
    case CommentFilter::Major:
        return tr("주요");
    case CommentFilter::SuperChat:
        return tr("슈퍼챗");
    default:
        return tr("전체");
    }
}

// The same wording is kept in majorRule in commentsform.cpp; change both together.
QString majorRuleText()
{
    return tr("YouTube API에는 '인기 채팅' 순위가 없어 ZEVO가 정한 기준입니다: 채널 주인, 운영자, 멤버, 인증된 "
              "채널의 메시지와 슈퍼챗·슈퍼 스티커·멤버십 소식.");
}

QString statusText(const CommentSettings& settings)
{
    switch (settings.status) {
    case CommentStatus::NotConfigured:
        return tr("YouTube 연결 준비 중");
    case CommentStatus::NeedsConsent:
        return tr("약관 동의 필요");
    case CommentStatus::NotConnected:
        return tr("연결 안 됨");
    case CommentStatus::WaitingForLive:
        return tr("라이브 대기 중");
    case CommentStatus::Connecting:
        return tr("연결 중");
    case CommentStatus::Connected:
        return tr("연결됨");
    case CommentStatus::QuotaExceeded:
        return tr("할당량 초과");
    default:
        return tr("오류");
    }
}

// Once connected, the badge shows the work instead of the status: a Super Chat input with three
// waiting entries reads "3개 대기", a chat with the Major filter "실시간 · 주요". Otherwise it is the
// status text, amber while something is awaited, grey without a connection and red for the rest. A
// null colour is accepted.
QString tileBadge(const InputItem& input, QColor* colour)
{
    const CommentSettings& settings = input.comments;
    QColor tint;
    QString text;
    switch (settings.status) {
    case CommentStatus::Connected:
        tint = QColor(60, 210, 110);
        text = settings.mode == CommentMode::Chat ? tr("실시간 · %1").arg(filterLabel(settings.filter))
                                                  : tr("%1개 대기").arg(commentqueue::pendingCount(settings.queue));
        break;
    case CommentStatus::NeedsConsent:
    case CommentStatus::WaitingForLive:
    case CommentStatus::Connecting:
        tint = QColor(224, 176, 30);
        text = statusText(settings);
        break;
    case CommentStatus::NotConfigured:
    case CommentStatus::NotConnected:
        tint = QColor(154, 161, 169);
        text = statusText(settings);
        break;
    default:  // QuotaExceeded, Error and unknown values
        tint = QColor(255, 45, 61);
        text = statusText(settings);
        break;
    }
    if (colour)
        *colour = tint;
    return text;
}

// The menu belongs to parent; with a null parent the caller has to delete it. It is a snapshot of
// the input's mode and filter, so build a new one for each opening.
QMenu* inputMenu(QWidget* parent, Engine& engine, const InputItem& input)
{
    auto* menu = new QMenu(parent);
    // The actions fire after this function has returned, when the input may have changed or gone.
    // They therefore hold copies of the key and its text, not the InputItem. The engine is held by
    // reference and must outlive the menu.
    const QUuid key = input.key;
    const QString reference = key.toString(QUuid::WithoutBraces);
    QWidget* window = parent ? parent->window() : nullptr;
    QObject::connect(menu->addAction(tr("댓글 관리...")), &QAction::triggered, menu,
                     [&engine, key, window] { CommentWindow::openFor(engine, key, window); });
    menu->addSeparator();
    if (input.comments.mode == CommentMode::Chat) {
        for (const CommentFilter filter : {CommentFilter::All, CommentFilter::Major, CommentFilter::SuperChat}) {
            QAction* action = menu->addAction(filterLabel(filter));
            action->setCheckable(true);
            action->setChecked(input.comments.filter == filter);
            if (filter == CommentFilter::Major)
                action->setToolTip(majorRuleText());
            const QString name = comments::filterName(filter);
            QObject::connect(action, &QAction::triggered, menu, [&engine, reference, name] {
                callFunction(engine, QStringLiteral("CommentFilter"), reference, name);
            });
        }
        // QMenu does not show its actions' tooltips by default, so without this the Major rule
        // would never appear.
        menu->setToolTipsVisible(true);
    } else {
        // Each pair is the visible text and the engine function it calls. The functions get only
        // the input's key, as these steps need no further value.
        const QList<QPair<QString, QString>> steps{{tr("다음 (넘기기)"), QStringLiteral("CommentNext")},
                                                   {tr("이전"), QStringLiteral("CommentPrevious")},
                                                   {tr("카드 보이기"), QStringLiteral("CommentShow")},
                                                   {tr("카드 숨기기"), QStringLiteral("CommentHide")},
                                                   {tr("다음 것 건너뛰기"), QStringLiteral("CommentSkip")}};
        for (const auto& [text, function] : steps) {
            // The init capture copies the name into the lambda; before C++20 a structured binding
            // cannot be captured by its plain name.
            QObject::connect(menu->addAction(text), &QAction::triggered, menu,
                             [&engine, reference, function = function] { callFunction(engine, function, reference); });
        }
    }
    menu->addSeparator();
    QObject::connect(menu->addAction(tr("YouTube 계정...")), &QAction::triggered, menu, [window] {
        YouTubeConnectDialog dialog(window);
        dialog.exec();
    });
    return menu;
}

CommentTileBadge& tileBadges()
{
    // One instance, created at the first call and kept until the program ends, so the returned
    // reference stays valid for callers that store it.
    static Badges badges;
    return badges;
}

void clearAllYouTubeData()
{
    if (comments::CommentService* service = comments::CommentService::instance())
        service->clearAllData();
    // Runs with or without a service, since the picture cache is separate from it. The function
    // passed in decides which cached addresses count as YouTube pictures.
    titlerender::dropRemoteImages(titlerender::isYouTubeImageUrl);
}

} // namespace tolv::ui::commentui
