#pragma once
// tolv::SharedStateDocument: the XML state document (api/statexml.h) that
// the callers asking for it close together share. Built once, it is handed
// out again while the engine's revisions stay, the engine reports no other
// change (a function run, meters, playback, recording, outputs, the overlay
// status, a preset or the settings) and less than kFreshMs passed on the
// engine's clock since it was built (what moves with time alone, a
// recording's duration, moves on after that). So a crowd of readers that
// ask at once costs one build, and a caller always reads what it changed
// itself. Nothing is kept once the engine reports a change.
//
// Threads: lives on the GUI thread with the engine; every member is called
// there.

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>

namespace tolv {

class Engine;

class SharedStateDocument : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kFreshMs = 100;

    explicit SharedStateDocument(const Engine& engine, QObject* parent = nullptr);

    // The document, and the same in UTF-8.
    const QString& text();
    const QByteArray& bytes();

private:
    bool fresh() const;
    void forget();

    const Engine& engine_;
    bool built_ = false;
    quint64 stateRevision_ = 0;
    quint64 renderRevision_ = 0;
    qint64 builtAt_ = 0;
    QString text_;
    QByteArray bytes_;
};

} // namespace tolv
