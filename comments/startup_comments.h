#pragma once
// tolv::comments::CommentService as a stand-in until the live chat comments
// land: it owns the network access manager that YouTube requests share and
// the account store (auth()), and fetches no chat.
//
// Threads: GUI thread only.

#include <QObject>
#include <QString>

class QNetworkAccessManager;

namespace tolv {

class Engine;

namespace comments {

class YouTubeAuth;

class CommentService : public QObject {
    Q_OBJECT

public:
    // An empty `tokenStore` is the secret store's default folder.
    CommentService(Engine& engine, const QString& stateFolder, const QString& tokenStore, QObject* parent = nullptr);
    ~CommentService() override;

    void start() {}
    // The account store, for the sign-in and account windows.
    YouTubeAuth* auth() const { return auth_; }

private:
    QNetworkAccessManager* network_;
    YouTubeAuth* auth_;
};

} // namespace comments
} // namespace tolv
