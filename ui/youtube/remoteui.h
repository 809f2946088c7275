#pragma once
// tolv::ui::remoteui: the remote camera and screen sources' windows, the
// remote-source feature's cells on an input tile (cell 0 the Loop cell, 1
// the Play cell) and the remote source pieces of the input settings window.
// In their least form until those windows are built: the add-input form
// only names its kind (no value); no cell is used, so nothing is painted,
// there is no tooltip and a click does nothing; no call input has a
// connection page (hasConnectionPage false) and connectionPage is an empty
// page. Other window folders reach the cells through the kit's
// RemoteTileCells (tileCells()), the input settings window the rest
// through the kit's input settings parts.
//
// Threads: GUI thread only.

#include "ui/theme/windowservices.h"

class QUuid;
class QWidget;

namespace tolv::ui {

class InputForm;

namespace remoteui {

// The add-input form of a remote source, parented to parent: kind 0 a
// phone camera, 1 a computer screen, 2 a phone screen.
InputForm* createForm(QWidget* parent, int kind);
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

} // namespace remoteui

} // namespace tolv::ui
