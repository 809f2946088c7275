/*
 * Each overlayStatusChanged runs check(), which shows at most one text: the YouTube notice first,
 * then a hint for the programme, then one for the preview. An input whose hint had to wait is not
 * yet in warned_, so a later status change can still bring it up.
 */
#include "ui/desk/overlayhints.h"

#include "api/state/statexml.h"
#include "youtube/youtubewindows.h"
#include "engine/area.h"
#include "engine/engine.h"
#include "engine/model/overlaystatus.h"
#include "ui/kit/panelcontext.h"

#include <QCoreApplication>

namespace tolv::ui {

namespace {

constexpr int kHintMs = 12000;

} // namespace

OverlayHints::OverlayHints(PanelContext& context, ShowFunction show, QObject* parent)
    : QObject(parent)
    , context_(context)
    , engine_(context.engine())
    , show_(std::move(show))
{
    connect(&engine_, &Engine::overlayStatusChanged, this, &OverlayHints::check);
}

QString OverlayHints::coverHint(const Engine& engine, const QUuid& input)
{
    const InputItem* item = engine.input(input);
    if (!item)
        return QString();
    // Both texts are looked up in MonitorView's translation context, so with another context
    // string their translations would no longer be found.
    if (item->type == InputType::Quote)
        return QCoreApplication::translate("tolv::ui::MonitorView",
                                           "인용 배경이 꽉 차 있어 아래 화면을 가립니다. 영상 위에 얹으려면 인용 "
                                           "편집에서 배경을 '투명'으로 바꾸세요.");
    return QCoreApplication::translate("tolv::ui::MonitorView",
                                       "%1은(는) 화면을 꽉 채워 아래 화면을 가립니다. 영상 위에 얹으려면 배경이 "
                                       "투명한 그림을 쓰세요.")
        .arg(inputDisplayTitle(*item));
}

void OverlayHints::check()
{
    if (!show_)
        return;
    if (YouTubeNotices* notices = context_.service<YouTubeNotices>()) {
        const QString notice = notices->firstTimeNotice(engine_);
        if (!notice.isEmpty()) {
            show_(notice, kHintMs);
            return;
        }
    }
    if (!hintAbout(true))
        hintAbout(false);
}

bool OverlayHints::hintAbout(bool programme)
{
    const OverlayStatus& status = tolv::overlayStatus(engine_, programme);
    if (status.coverChannel < 1 || status.coverInput.isNull() || warned_.contains(status.coverInput))
        return false;
    // The key is copied and marked as warned before show_ runs, so a status change set off from
    // inside it neither alters the key nor repeats the hint.
    const QUuid input = status.coverInput;
    warned_.append(input);
    show_(coverHint(engine_, input), kHintMs);
    return true;
}

} // namespace tolv::ui
