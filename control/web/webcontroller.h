#pragma once
// tolv::control::WebController: the browser pages on the HTTP API's port. A
// phone or tablet on the network opens "/" for a grid of the production's
// shortcuts, "/controller" for a small switcher that drives "/api" with input
// thumbnails ("/thumbnail"), and "/tally" for a full-screen tally light of one
// input that polls "/tallyupdate/". The pages are built-in resources under
// ":/web/" whose markers are filled here; every route passes the API server's
// access check under its page name ("Shortcuts", "Controller", "Tally",
// "DuziVID"; the style sheet has none, so it never skips the login).
//
// The page builders are static: they read the engine given and keep nothing,
// so every page is built afresh from the production on each request.
//
// Threads: GUI thread only; the API server delivers its requests there.

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtCore/QUuid>
#include <QtGui/QImage>

#include <functional>
#include <optional>

class QColor;

namespace tolv {

class ApiServer;
class Engine;

namespace control {

class WebController : public QObject {
    Q_OBJECT

public:
    // Adds the pages to the server, which must outlive the controller.
    explicit WebController(ApiServer& server, QObject* parent = nullptr);
    ~WebController() override;

    // An input's current picture by key, for "/thumbnail"; empty: 404.
    std::function<QImage(const QUuid&)> thumbnailProvider;

    // The live pen input type's display name, which the navigation shows as
    // the link to "/livepen/"; start-up sets it before the servers listen.
    static void setLivePenName(const QString& name);

    // ":/web/" + name with "{{APP}}", "{{LIVEPEN}}" and the language markers
    // filled; empty when there is no such resource.
    static QByteArray resource(const QString& name);

    // The page bodies. tallyPage and tallyUpdate are empty when the key
    // names no input.
    static QByteArray shortcutsPage(const Engine& engine);
    static QByteArray controllerPage();
    static QByteArray tallyListPage(const Engine& engine);
    static QByteArray tallyPage(const Engine& engine, const QUuid& key);
    static QByteArray tallyUpdate(const Engine& engine, const QUuid& key);
    static QByteArray styleSheet(const Engine& engine);
    // A page of the navigation's first three links and one message.
    static QByteArray messagePage(const QString& title, const QString& message);

    // The readers of the pages' query values: a key with or without braces
    // (anything else is the null key), and a shortcut index, a whole 32-bit
    // number from 0 to below count.
    static QUuid keyOf(const QString& text);
    static std::optional<int> shortcutIndex(const QString& text, int count);

    // "#rrggbb" of the input's tally colour: programme, preview or idle.
    static QString tallyColour(const Engine& engine, int number);
    // "#ffffff" when white reaches a contrast ratio of 3 on the colour, else
    // "#0b0d0f".
    static QString textColourOn(const QColor& colour);

    struct Thumbnail {
        QByteArray body;        // empty for a null picture
        QByteArray contentType; // "image/jpeg", or "image/png" when JPEG fails
    };
    // The picture within 256 x 144, its aspect kept, as JPEG at quality 75.
    static Thumbnail thumbnail(const QImage& picture);

private:
    ApiServer& server_;
};

// The address a browser of this computer opens the pages at: the API's
// port on loopback when the API listens there or on every address
// (bindAddress empty, "0.0.0.0", or "::" for IPv6's loopback), else on the
// one address it listens on. What the Tools menu and the shortcut pad open.
QUrl webControllerUrl(const QString& bindAddress, int port);

} // namespace control
} // namespace tolv
