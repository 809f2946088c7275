#pragma once
// tolv::ui::ControlFileAsk: the file dialogs of the activator and script
// import and export. Each answers the chosen path, empty when cancelled;
// dialogs() asks with QFileDialog, tests put in their own answers.
//
// Threads: GUI thread only.

#include <QString>

#include <functional>

class QWidget;

namespace tolv::ui {

struct ControlFileAsk {
    // name: the suggested file name of a save; empty for an open.
    using Ask = std::function<QString(QWidget* parent, const QString& caption, const QString& name,
                                      const QString& filter)>;
    Ask open;
    Ask save;

    static ControlFileAsk dialogs();
};

} // namespace tolv::ui
