#pragma once
// tolv::ui::YouTubeListForm: the page of a YouTube player input that plays
// several videos one after the other. The add-input picker shows it for a
// new list input; the YouTube settings dialog shows it filled from an
// existing list input (load) and sends the calls of changesFrom.
//
// Links are added one by one (the "추가" button or Return in the link
// edit) or many at once (paste, one link per whitespace-separated part);
// rows are ordered by dragging or with the buttons, and shuffled. Titles
// are looked up one video at a time once the YouTube terms are accepted,
// each video id at most once for the page's life (failures included).
//
// Threads: GUI thread only.

#include "ui/kit/parts/inputform.h"
#include "ui/youtube/youtubeformparts.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tolv {

struct InputItem;

namespace media {
class YouTubeOEmbed;
struct OEmbedResult;
} // namespace media

namespace youtube {
struct Params;
} // namespace youtube

namespace ui {

class YouTubeTermsPanel;

class YouTubeListForm : public InputForm {
    Q_OBJECT

public:
    // The item data of a row.
    static constexpr int kLinkRole = Qt::UserRole + 1;
    static constexpr int kVideoRole = Qt::UserRole + 2;
    static constexpr int kStartRole = Qt::UserRole + 3;

    // inDialog: the page sits in the settings dialog of an existing input
    // (only the outer margins differ).
    YouTubeListForm(QWidget* parent, bool inDialog);

    // Adds a row for every video link among the whitespace-separated parts
    // of text; the first part that is none sets a red message.
    void addLinks(const QString& text);
    // Rebuilds the rows' texts and colours and the status line.
    void refreshItems();
    void setStatus(const QString& text, const QString& colour);
    // Starts the next queued look-up when none runs and the terms are accepted.
    void lookUpNext();
    // Moves the selected rows one place up (-1) or down (+1); nothing when
    // the selection touches that end.
    void moveSelected(int delta);

    QStringList links() const;
    int count() const;
    bool loop() const;
    QString statusText() const;
    // The list and playback options (links, title and times left empty).
    youtube::Params options() const;

    // Empty for an empty list or without the YouTube terms.
    QString addInputValue() const override;
    // Adds the links of the text.
    void setValue(const QString& value) override;

    // Fills the page from an existing YouTube list input; queues nothing.
    void load(const InputItem& input);
    // The engine calls that turn input into what the page shows, in order.
    QList<QPair<QString, QString>> changesFrom(const InputItem& input) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

    QLineEdit* linkEdit() const { return link_; }
    QPushButton* pasteButton() const { return paste_; }
    QListWidget* list() const { return list_; }
    QLabel* statusLabel() const { return status_; }
    QCheckBox* loopBox() const { return loop_; }
    QCheckBox* autoNextBox() const { return autoNext_; }
    const youtubeforms::PlayerOptions& playerOptions() const { return player_; }
    YouTubeTermsPanel* termsPanel() const { return terms_; }

private:
    struct Info {
        QString title;
        QString author;
    };

    void addFromEdit();
    void answered(const media::OEmbedResult& result);
    void appendRow(const QString& link, const QString& videoId, int start);

    QLineEdit* link_;
    QPushButton* add_;
    QPushButton* paste_;
    QLabel* status_;
    QListWidget* list_;
    QCheckBox* loop_;
    QCheckBox* autoNext_;
    youtubeforms::PlayerOptions player_;
    YouTubeTermsPanel* terms_;
    media::YouTubeOEmbed* fetcher_ = nullptr;

    QStringList queue_;
    QString current_;
    QHash<QString, Info> info_;
    QHash<QString, int> answers_;  // 1 found, 2 embedding disabled, 3 not found, 4 other failure
};

} // namespace ui
} // namespace tolv
