#pragma once
// tolv::ui::LiveNewsPanel: the "실시간 기사" group box beside the news
// editors. It lists today's articles of the article service, latest first
// or ranked by comments, narrowed to a section and searched by title or
// outlet, and hands a clicked article to the editor through articleChosen;
// its context menu copies the title or opens the article in the browser.
// It only shows and hands over articles.
//
// It asks the article service ("/api/news" with a bearer token) while it
// is shown: once when it appears and every 60 s after; a hidden panel
// sends nothing. The address and token are its own once setService was
// called, else the ticker sources service's. The request goes through the
// outside-address rule (platform/net/outsidefetch.h), with 15 s for the
// transfer, an answer of at most 1,048,576 bytes and redirects only within
// the service's origin, which holds the token. A failure keeps the list
// shown, marks it as the last list and says why; no dialog.
//
// Threads: GUI thread only; the request runs on the outside-fetch thread and
// its answer is read on a reading thread (outsidefetch.h, fetchOutsideRead):
// only the list read, or the failure's text, crosses to the GUI thread.

#include "engine/model/news/newsbaritems.h"
#include "platform/net/outsidefetch.h"

#include <QGroupBox>
#include <QUrl>

#include <functional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class QToolButton;

namespace tolv::ui {

// True when the user interface is Korean; the editors offer the panel only then.
bool liveNewsAvailable();
// The display name of a section id ("정치" ... translated); other texts unchanged.
QString liveNewsSectionName(const QString& id);
// The style sheet of the panel's sort buttons and the editors' toggle button.
QString liveNewsToggleStyle();

// An article's title for a flash: over 40 characters its first 39 and "…".
QString elidedArticleTitle(const QString& title);

class LiveNewsPanel : public QGroupBox {
    Q_OBJECT

public:
    static constexpr qint64 kMaxBytes = 1048576;
    static constexpr int kTimeoutMs = 15000;
    static constexpr int kLimit = 40;

    explicit LiveNewsPanel(QWidget* parent = nullptr);
    ~LiveNewsPanel() override;

    void setService(const QUrl& base, std::function<QByteArray()> token);
    QUrl serviceBase() const;
    QByteArray serviceToken() const;

    void refresh();
    // "comments" or "latest".
    QString sort() const;
    // The section id; empty for all sections.
    QString section() const;
    void setSort(const QString& sort);
    void setSection(const QString& section);
    void setQuery(const QString& query);
    void setIntervalMs(int ms);
    void setTargetHint(const QString& text);
    void flash(const QString& text, int ms);

    QSize sizeHint() const override;

signals:
    void articleChosen(const tolv::news::LiveArticle& article);
    void listChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();
    void menu(const QPoint& pos);
    // What the reading thread found in an answer: the list, or the text of
    // the failure (TickerSources::failureText).
    struct Read {
        bool ok = false;
        news::LiveNewsList list;
        QString error;
    };
    void fetched(const Read& read);
    void choose(int row);

    platform::net::OutsideFetch reply_;
    QTimer* refreshTimer_ = nullptr;
    QTimer* flashTimer_ = nullptr;
    bool hasOwnService_ = false;
    QUrl base_;
    std::function<QByteArray()> token_;
    QList<news::LiveArticle> articles_;
    int total_ = 0;
    bool stale_ = false;
    QString receivedAt_;
    QString error_;
    QString targetHint_;

    QPushButton* latest_ = nullptr;
    QPushButton* comments_ = nullptr;
    QButtonGroup* sortGroup_ = nullptr;
    QComboBox* sectionBox_ = nullptr;
    QToolButton* reload_ = nullptr;
    QLineEdit* search_ = nullptr;
    QLabel* hint_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace tolv::ui
