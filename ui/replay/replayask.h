#pragma once
// tolv::replay::ReplayAsk: the questions the replay dialogs put to the
// operator (a folder, a file to open or save, a yes/no question, a warning),
// as one set of functions. The program uses the platform dialogs
// (platformAsk); tests fill in their own answers so nothing blocks an
// unattended run.
//
// Threads: GUI thread only.

#include <QString>

#include <functional>

class QWidget;

namespace tolv::replay {

struct ReplayAsk {
    // A folder (title, start folder); empty when cancelled.
    std::function<QString(QWidget* parent, const QString& title, const QString& start)> folder;
    // A file to open (title, start path, name filter); empty when cancelled.
    std::function<QString(QWidget* parent, const QString& title, const QString& start, const QString& filter)>
        openFile;
    // A file to save (title, start path, name filter); empty when cancelled.
    std::function<QString(QWidget* parent, const QString& title, const QString& start, const QString& filter)>
        saveFile;
    // A yes/no question (title, text); true for yes.
    std::function<bool(QWidget* parent, const QString& title, const QString& text)> question;
    // A warning (title, text).
    std::function<void(QWidget* parent, const QString& title, const QString& text)> warning;
};

// The platform's file, folder and message dialogs.
ReplayAsk platformAsk();

} // namespace tolv::replay
