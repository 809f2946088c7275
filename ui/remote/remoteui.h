#pragma once
// tolv::ui::remoteui: the remote camera and screen sources' windows and the
// pieces of the main window through which call and remote inputs are
// reached: the large QR window (showQr, remoteqrdialog.h), the network and
// quality labels, the context menu of a remote input with the join code
// entries that guest call menus reuse, the two extra cells of a call
// input's tile (cell 0 "QR" on the Loop cell, cell 1 reconnect on the Play
// cell), the "연결" page of the input settings window, the address of the
// screen sender's download page and the documentation pictures. Other
// window folders reach the cells through the kit's RemoteTileCells
// (tileCells()), the video-call menu the context menu through the kit's
// RemoteInputMenu (inputMenus()), the input settings window the page
// through the kit's input settings parts. The add-input form of a remote source
// (remoteform.cpp) offers the registered devices of its kind
// (devicepage.h) or a link with a secret token and its QR code; once an
// input was added from the link it opens that input's QR window.
//
// Threads: GUI thread only.

#include "call/callwindows.h"
#include "ui/kit/windowservices.h"

class QMenu;
class QUuid;
class QWidget;

namespace tolv::ui {

class InputForm;
class RemoteQrDialog;

namespace remoteui {

// Keeps the engine every remote form reads its inputs from and watches
// (the window is not used); called once at start-up.
void install(QWidget* mainWindow, Engine& engine);
// The add-input form of a remote source, parented to parent (the caller
// owns it): kind 0 (and below) a phone camera, 1 a computer screen, 2 (and
// above) a phone screen.
InputForm* createForm(QWidget* parent, int kind);

// The labels of the network ids "Auto", "Lan", "External" and the quality
// ids "720p", "1080p", "1080p30", "1080p60" (exact ids; any other text
// reads as "Auto" and "1080p30").
QString networkLabel(const QString& network);
QString qualityLabel(const QString& quality);
// Opens the QR window of that input, or raises the one already open.
RemoteQrDialog* showQr(QWidget* parent, Engine& engine, const QUuid& key);
// The question before a link is made anew (Yes/No, No by default); true
// for Yes.
bool confirmNewLink(QWidget* parent);

// The whole context menu of a remote camera or screen input, into menu:
// true; false, menu untouched, for every other input.
bool inputMenu(QWidget* parent, Engine& engine, const InputItem& input, MenuSlot& menu);
// inputMenu as the kit's RemoteInputMenu, for the window's context.
RemoteInputMenu& inputMenus();

// Whether the feature uses that cell of this input's tile.
bool tileCell(const InputItem& input, int cell);
void paintTileCell(QPainter& painter, const InputItem& input, int cell, const QRect& rect);
QString tileTip(const InputItem& input, int cell);
// A left click on that cell of the tile.
void tileClick(QWidget* tile, Engine& engine, const InputItem& input, int cell);
// The functions above as the kit's RemoteTileCells, for the window's context.
RemoteTileCells& tileCells();
// True for a call input that others join here (not one made to connect
// out to another address).
bool hasConnectionPage(const InputItem& input);
// Its connection page (QR code, join code and link), made under parent.
QWidget* connectionPage(Engine& engine, const QUuid& key, QWidget* parent);

// The download page of the companion screen sender: the Korean page for a
// user-interface language starting with "ko", else the English page.
QString senderDownloadUrl();

// Saves the QR window ("remote_qr.png"), the context menu ("menu_remote.png")
// and the connection page ("remote_connection.png") of a remote camera input
// added for the purpose and removed afterwards; the link page of the add
// form of each kind ("remote_form_camera.png", "remote_form_screen.png",
// "remote_form_phonescreen.png") and the settings window's devices page
// ("settings_devices_page.png").
void grab(const QString& folder, Engine& engine, QWidget* parent);

} // namespace remoteui

} // namespace tolv::ui
