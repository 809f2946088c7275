#pragma once
// The titles page on the HTTP API port: a plain HTML page (one form, links,
// no script files) with which an operator on a phone or tablet changes the
// texts of title inputs, stores them as title presets and recalls or deletes
// presets. Every change goes through the engine's functions SetText,
// TitlePresetImport, SelectTitlePreset and TitlePresetRemove, as an API call
// of the page's caller.
// The server runs its access check before the page, as for the function
// API.
//
// Threads: GUI thread, inside the HTTP server's request handling; the
// functions run before the page is built, so it shows the state after them.

#include <QtCore/QString>

class QHttpServerResponse;

namespace tolv {

class ApiServer;
class PageRequest;
class Engine;
struct PageCaller;

// Adds the page on "/titles" and "/titles/" of the server, behind its
// access check; the pages without login open it when they name "Titles" or
// the function API ("API"). GUI thread, before the server starts listening.
void installTitlesPage(ApiServer& server, Engine& engine);

// True for "/titles" and paths beginning with "/titles/" (with case).
bool isWebTitlesPath(const QString& path);
// Status 200, "text/html; charset=utf-8": the list of title inputs, or the
// page of the input named by the query item "key" after the request's
// change, made for its caller (a caller on the network without the
// password is held and counted as over the function API). A preset link's
// recall or delete answers 303 See Other to the input's plain page
// ("/titles/?key=KEY"), so that the address a browser keeps does nothing.
QHttpServerResponse webTitles(Engine& engine, const PageRequest& request, const PageCaller& caller);

// The whole page around a body, in the user-interface language.
QString titlesPage(const QString& windowTitle, const QString& body);
QHttpServerResponse htmlResponse(const QString& page);

} // namespace tolv
