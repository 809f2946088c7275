/*
 * Connects quote cards to the engine's inputs and to the outlet library. One half works out which
 * input lies under a quote, explains in the backdrop picker why none does, and paints that input
 * or a checkerboard below the preview. The other half moves outlets both ways: syncOutletLibrary
 * merges the production's outlets into the process-wide library, and useOutlet copies one from the
 * library into the production.
 */
#include "ui/news/quotecardsui.h"

#include "engine/engine.h"
#include "news/core/library/outlets.h"
#include "news/core/newssettings.h"
#include "news/gfxarea/newsgfxarea.h"
#include "ui/kit/callfunction.h"
#include "ui/news/editors/editorcalls.h"
#include "ui/news/newsui.h"
#include "ui/news/pickers/backdroppicker.h"
#include "video/framesource.h"

#include <QCoreApplication>
#include <QPainter>

#include <memory>

namespace tolv::ui::quotecardsui {

namespace {

// Free functions have no translation context of their own, so these texts are looked up under
// BackdropPicker's.
QString tr(const char* text)
{
    return QCoreApplication::translate("tolv::ui::BackdropPicker", text);
}

bool drawsOwnBackdrop(const news::QuoteSettings& settings)
{
    return settings.background != news::QuoteBackground::None
        && settings.backdrop.kind != news::BackdropKind::Transparent
        && settings.backdrop.kind != news::BackdropKind::Input;
}

// Gives a null id both when the engine has no news graphics area and when the area names no
// underlay for these settings.
QUuid underlayOf(const Engine& engine, const QUuid& quote, const news::QuoteSettings& settings)
{
    const news::NewsGfxArea* area = news::newsGfxAreaOf(engine);
    return area ? area->quoteUnderlay(quote, &settings) : QUuid();
}

} // namespace

// An empty text means nothing to warn about. The missing input is tested first, so a deleted input
// gets its own message and not the one about containing the quote.
QString underlayWarning(const Engine& engine, const QUuid& quote, const news::QuoteSettings& settings)
{
    if (settings.background == news::QuoteBackground::None || settings.backdrop.kind != news::BackdropKind::Input)
        return QString();
    if (!engine.input(settings.backdrop.input))
        return tr("고른 배경 입력이 없어졌습니다. 지금은 투명으로 나갑니다 (배경·크기 탭에서 다른 입력을 고르세요).");
    if (underlayOf(engine, quote, settings).isNull())
        return tr("배경 입력이 이 인용을 레이어나 배경으로 품고 있어 그리지 않습니다. 지금은 투명으로 나갑니다.");
    return QString();
}

void refreshUnderlay(BackdropPicker* picker, const Engine& engine, const QUuid& quote,
                     const news::QuoteSettings& settings)
{
    if (!picker)
        return;
    // While the user has the list open its entries stay as they are; the state text below is still
    // refreshed.
    if (!picker->underlayListOpen()) {
        const news::NewsGfxArea* area = news::newsGfxAreaOf(engine);
        QList<UnderlayChoice> choices;
        const auto& inputs = engine.state().inputs;
        for (int index = 0; index < inputs.size(); ++index) {
            const QUuid key = inputs.at(index).key;
            if (key == quote)
                continue;
            UnderlayChoice choice;
            choice.input = key;
            // The number is the position among all inputs, including the skipped quote: with the
            // quote second of three, the choices are numbered 1 and 3.
            choice.label = QStringLiteral("%1  %2").arg(index + 1).arg(inputs.at(index).title);
            if (area && !area->quoteUnderlayProblem(quote, key).isEmpty())
                choice.problem = tr("이 입력은 이 인용을 레이어나 배경으로 품고 있어 배경으로 쓸 수 없습니다 (서로 물리는 그림).");
            choices.append(choice);
        }
        picker->setUnderlayChoices(choices);
    }
    const QString warning = underlayWarning(engine, quote, settings);
    // The order of the tests matters: a warning comes first, and a background of None counts as
    // transparent even if the backdrop kind is still Input.
    if (!warning.isEmpty())
        picker->setUnderlayState(warning, true);
    else if (settings.background == news::QuoteBackground::None
             || settings.backdrop.kind == news::BackdropKind::Transparent)
        picker->setUnderlayState(tr("투명: 카드와 글자 밖은 비어 있습니다. 레이어·오버레이·화면 구성으로 아래에 배경을 깔거나, 배경 입력을 고르세요."), false);
    else if (settings.backdrop.kind != news::BackdropKind::Input)
        picker->setUnderlayState(tr("배경 입력을 고르면 그 입력이 이 인용의 배경(레이어 0)이 됩니다."), false);
    else
        picker->setUnderlayState(tr("레이어 0: 고른 입력의 지금 화면이 인용 아래에 깔립니다 (그 입력의 레이어 포함). 송출 화면·미리보기·타일에 함께 보입니다."), false);
}

void drawUnderPreview(QPainter& painter, const QRect& rect, const Engine& engine, const QUuid& quote,
                      const news::QuoteSettings& settings, const FrameSource* pictures)
{
    // Leaves the painter untouched when the quote brings its own backdrop.
    if (drawsOwnBackdrop(settings) || rect.isEmpty())
        return;
    QImage picture;
    const QUuid underlay = underlayOf(engine, quote, settings);
    if (pictures && !underlay.isNull())
        picture = pictures->frame(underlay);
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) {
        paintCheckerboard(painter, rect, 10);
        return;
    }
    // The largest centred part of the picture with the rectangle's aspect.
    const double aspect = double(rect.width()) / std::max(1, rect.height());
    QRectF source(0, 0, picture.width(), picture.height());
    // For a 160x90 rectangle the aspect is about 1.78. A 2000x900 picture is wider, so 1600
    // columns are used from x = 200; a 1600x1200 picture is taller, so 900 rows are used from y =
    // 150.
    if (double(picture.width()) / picture.height() > aspect) {
        const double width = picture.height() * aspect;
        source = QRectF((picture.width() - width) / 2.0, 0, width, picture.height());
    } else {
        const double height = picture.width() / aspect;
        source = QRectF(0, (picture.height() - height) / 2.0, picture.width(), height);
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(rect), picture, source);
    painter.restore();
}

// Created and loaded on the first call, then shared. The static keeps ownership, so callers must
// not delete the pointer.
news::OutletLibrary* outletLibrary()
{
    static const std::unique_ptr<news::OutletLibrary> library = [] {
        auto made = std::make_unique<news::OutletLibrary>(news::OutletLibrary::defaultFolder());
        made->load(nullptr);
        return made;
    }();
    return library.get();
}

void syncOutletLibrary(Engine& engine)
{
    syncOutletLibrary(engine, *outletLibrary());
}

int syncOutletLibrary(const Engine& engine, news::OutletLibrary& library)
{
    const int added = library.merge(newsui::production(engine).outlets, false);
    // The library is written only when the merge added something, so repeated syncs without new
    // outlets do not touch the file.
    if (added > 0)
        library.save(nullptr);
    return added;
}

// Returns the id when the production has the outlet or has just received it, and an empty string
// when the library does not know it or the OutletAdd call fails.
QString useOutlet(Engine& engine, const QString& id)
{
    if (newsui::production(engine).outlet(id))
        return id;
    const news::Outlet* outlet = outletLibrary()->find(id);
    if (!outlet)
        return QString();
    const QString json = compactJson(news::outletToJson(*outlet, true));
    return callFunction(engine, QStringLiteral("OutletAdd"), QString(), json).ok ? id : QString();
}

} // namespace tolv::ui::quotecardsui
