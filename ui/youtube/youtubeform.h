#pragma once
// tolv::ui::YouTubeForm: the page of a YouTube player input that plays one
// link (a video, a short, a live stream or a playlist). The add-input
// picker shows it for a new input; the YouTube settings dialog shows it
// filled from an existing input (load) and sends the calls of changesFrom.
//
// While the link is typed the page checks it and, 400 ms after the last
// change that produced a new canonical link, looks up the title, channel
// and thumbnail through the oEmbed fetcher, but only once the YouTube terms
// are accepted; without them the look-up waits for the terms panel. A
// failed look-up only sets the status line and never blocks adding.
//
// Threads: GUI thread only.

#include "ui/kit/parts/inputform.h"
#include "ui/youtube/youtubeformparts.h"

#include <QList>
#include <QPair>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace tolv {

struct InputItem;

namespace media {
class YouTubeOEmbed;
struct OEmbedResult;
} // namespace media

namespace youtube {
struct Link;
struct Params;
} // namespace youtube

namespace ui {

class YouTubeTermsPanel;

class YouTubeForm : public InputForm {
    Q_OBJECT

public:
    static constexpr int kLookUpDelayMs = 400;

    // inDialog: the page sits in the settings dialog of an existing input
    // (only the outer margins differ).
    YouTubeForm(QWidget* parent, bool inDialog);

    youtube::Link link() const;
    bool loop() const;
    bool autoPlay() const;
    bool autoPause() const;
    QString statusText() const;
    // What the page shows as a YouTube record (the link text left empty).
    youtube::Params options() const;

    // The AddInput value; empty for no link, no consent, a time that does
    // not parse or an end not after the start.
    QString addInputValue() const override;
    // Puts the text into the link edit.
    void setValue(const QString& value) override;

    // Fills the page from an existing YouTube input; sends no look-up.
    void load(const InputItem& input);
    // The engine calls that turn input into what the page shows, in order.
    QList<QPair<QString, QString>> changesFrom(const InputItem& input) const;

    QLineEdit* linkEdit() const { return link_; }
    QLineEdit* startEdit() const { return start_; }
    QLineEdit* endEdit() const { return end_; }
    QPushButton* pasteButton() const { return paste_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* channelLabel() const { return channel_; }
    QLabel* statusLabel() const { return status_; }
    QLabel* thumbnailLabel() const { return thumbnail_; }
    QCheckBox* loopBox() const { return loop_; }
    const youtubeforms::PlayerOptions& playerOptions() const { return player_; }
    YouTubeTermsPanel* termsPanel() const { return terms_; }
    QTimer* lookUpTimer() const { return timer_; }

public slots:
    void linkEdited();
    void lookUp();
    void showResult(const tolv::media::OEmbedResult& result);

private:
    void setStatus(const QString& text, const char* colour);
    void forgetLink();
    void showEmptyThumbnail();

    QLineEdit* link_;
    QPushButton* paste_;
    QLabel* thumbnail_;
    QLabel* title_;
    QLabel* channel_;
    QLabel* status_;
    QLineEdit* start_;
    QLineEdit* end_;
    QCheckBox* loop_;
    youtubeforms::PlayerOptions player_;
    YouTubeTermsPanel* terms_;
    QTimer* timer_;
    media::YouTubeOEmbed* fetcher_ = nullptr;

    QString rememberedTitle_;
    QString rememberedChannel_;
    QString rememberedLink_;
    bool startEdited_ = false;
    bool pending_ = false;
};

} // namespace ui
} // namespace tolv
