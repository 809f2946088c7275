#pragma once
// The desk of the quote card function tests: an engine with the video, news
// graphics and news areas in the application's order, quote cards added
// directly, put on the programme or in overlay channels, functions called by
// name, and the same engine behind the HTTP API on loopback with the state
// document's attributes of an input. Include it in one source file per test
// executable.

#include "api/apiserver.h"
#include "api/tests/httpclient.h"
#include "engine/tests/enginefixture.h"
#include "news/core/newsarea.h"
#include "news/gfxarea/newsgfxarea.h"
#include "video/videoarea.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

namespace tolv::test {

// The application's order: the video area (looks), the news graphics area,
// the news area.
// Installs the areas the rig needs; its tests call it in their initMain.
inline void installQuoteAreas()
{
    installAreas({[](AreaContext& context) { return std::make_unique<video::VideoArea>(context); },
                  [](AreaContext& context) { return std::make_unique<news::NewsGfxArea>(context); },
                  [](AreaContext& context) { return std::make_unique<news::NewsArea>(context); }});
}

inline const QString kLongQuoteText = QString(QStringLiteral("긴 기사의 본문이 여러 쪽에 걸쳐 이어진다. ")).repeated(60);

struct QuoteDesk : Rig {
    news::NewsGfxArea& gfx() { return *news::newsGfxAreaOf(engine); }

    FunctionResult call(const QString& function, const QString& input = QString(), const QString& value = QString(),
                        const QString& selectedIndex = QString())
    {
        FunctionCall call;
        call.function = function;
        call.input = input;
        call.value = value;
        call.selectedIndex = selectedIndex;
        return engine.dispatch(call);
    }
    QUuid card(const QString& title = QStringLiteral("Card"))
    {
        const QUuid key = add(title, InputType::Quote);
        item(key).quote.text = QStringLiteral("live");
        return key;
    }
    // A card on the programme, laid out by a first frame.
    QUuid cardOnAir()
    {
        const QUuid key = card();
        onProgramme(key);
        tickAt(10);
        return key;
    }
    const news::QuoteSettings* staged(const QUuid& key) { return gfx().quoteStaged(key); }
    QString stage(const QUuid& key, const QByteArray& json)
    {
        const FunctionResult result = call(QStringLiteral("QuoteStage"), key.toString(), QString::fromUtf8(json));
        return result.ok ? QString() : result.message;
    }
    void onProgramme(const QUuid& key)
    {
        state().program = key;
        engine.changed(true);
    }
    void overlay(int channel, const QUuid& key)
    {
        OverlayChannel& ch = state().overlays[std::size_t(channel - 1)];
        ch.key = key;
        ch.state = OverlayChannel::On;
        ch.progress = 1.0;
    }
};

inline QString keyText(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

// A file of these bytes in dir; empty when it cannot be written.
inline QString fileWith(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(bytes);
    return path;
}

inline QString base64(const QByteArray& json)
{
    return QString::fromLatin1(json.toBase64());
}

inline QString attribute(const QByteArray& document, const QUuid& key, const QString& name)
{
    // The input element of that key, then its news graphics child's attribute.
    const qsizetype at = document.indexOf(keyText(key).toUtf8());
    if (at < 0)
        return QStringLiteral("<no input>");
    const QString rest = QString::fromUtf8(document.mid(at));
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral(" %1=\"([^\"]*)\"").arg(name)).match(rest);
    return match.hasMatch() ? match.captured(1) : QStringLiteral("<absent>");
}

struct QuoteServer : QuoteDesk {
    ApiServer server{engine};

    Reply http(const QString& function, const QString& value = QString(), const QString& input = QString(),
               const QString& selectedIndex = QString())
    {
        QByteArray target = "/api/?Function=" + QUrl::toPercentEncoding(function);
        if (!input.isEmpty())
            target += "&Input=" + QUrl::toPercentEncoding(input);
        if (!value.isEmpty())
            target += "&Value=" + QUrl::toPercentEncoding(value);
        if (!selectedIndex.isEmpty())
            target += "&SelectedIndex=" + QUrl::toPercentEncoding(selectedIndex);
        return httpRequest(server.port(), target);
    }
    QByteArray document() { return httpRequest(server.port(), "/api").body; }
};
} // namespace tolv::test
