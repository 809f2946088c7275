#pragma once
// tolv::comments::CommentService as a stand-in until the live chat comments
// land: it fetches nothing.
//
// Threads: GUI thread only.

#include <QObject>
#include <QString>

namespace tolv {

class Engine;

namespace comments {

class CommentService : public QObject {
    Q_OBJECT

public:
    CommentService(Engine& engine, const QString& stateFolder, const QString& tokenStore, QObject* parent = nullptr);
    ~CommentService() override;

    void start() {}
};

} // namespace comments
} // namespace tolv
