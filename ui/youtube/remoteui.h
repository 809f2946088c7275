#pragma once
// tolv::ui::remoteui: the remote camera and screen sources' windows and the
// remote-source feature's cells on an input tile (cell 0 the Loop cell, 1
// the Play cell). In their least form until those windows are built: the
// add-input form only names its kind (no value), and no cell is used, so
// nothing is painted, there is no tooltip and a click does nothing. Other
// window folders reach the cells through the kit's RemoteTileCells
// (tileCells()).
//
// Threads: GUI thread only.

#include "ui/theme/windowservices.h"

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

} // namespace remoteui

} // namespace tolv::ui
