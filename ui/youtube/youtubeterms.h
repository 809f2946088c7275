#pragma once
// tolv::ui::YouTubeTermsPanel: the three policy links and the one consent
// box that every YouTube page and dialog carries. The box shows the stored
// consent record (youtube/consent.h) and writes it the moment the
// operator ticks or unticks it; every panel of every window follows the
// record through its notifier, and announces the state with changed().
// ensureYouTubeConsent is the gate that a YouTube input created by a drop
// or a paste passes: true at once with consent, else it asks in a small
// dialog. Other window folders make the panel through the window service
// youtubeconsent::TermsPanels (youtube/termspanels.h), which
// youtubeui::termsPanels implements.
//
// Threads: GUI thread only.

#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;

namespace tolv::youtubeconsent {
class TermsPanels;
}

namespace tolv::ui {

class YouTubeTermsPanel : public QWidget {
    Q_OBJECT

public:
    // `dialogColours` selects the link colour: the light one of the dark
    // dialogs, else the darker one of the add-input pages.
    YouTubeTermsPanel(QWidget* parent, bool dialogColours);

    // The rich text of the links label.
    static QString linksHtml(bool dialogColours);
    // Brings the box in line with the record (without writing it) and emits changed().
    void refresh();
    bool accepted() const;

    QCheckBox* box() const { return box_; }
    QLabel* linksLabel() const { return links_; }

signals:
    void changed(bool accepted);

private:
    QLabel* links_;
    QCheckBox* box_;
};

// True when the current terms are accepted; otherwise shows the modal
// dialog "YouTube 약관 동의" over parent and answers true only when it was
// closed with OK and the terms are accepted then.
bool ensureYouTubeConsent(QWidget* parent);

namespace youtubeui {
// YouTubeTermsPanel as the window service youtubeconsent::TermsPanels.
youtubeconsent::TermsPanels& termsPanels();
} // namespace youtubeui

} // namespace tolv::ui
