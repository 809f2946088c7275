#pragma once
// The pieces the two YouTube add-input pages share (the video page
// YouTubeForm and the list page YouTubeListForm): the dark banner, the
// notice box, the link placeholder, the shared texts (translated in the
// video page's context "tolv::ui::YouTubeForm") and the playback options
// both pages set: mute, play on preview, auto play and pause, render size
// and captions, with how they fill a YouTube record, load from an input,
// write the value's switches and list the engine calls that change them.
//
// Threads: GUI thread only.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QRadioButton;
class QVBoxLayout;
class QWidget;

namespace tolv {

struct InputItem;

namespace youtube {
struct Params;
} // namespace youtube

namespace ui::youtubeforms {

// One engine call of a page's changesFrom: (function name, value text).
using Change = QPair<QString, QString>;

// A text of the video page's translation context.
QString text(const char* source);
// The link edit's placeholder: the shapes of a watch and a short address.
QString linkPlaceholder();
// "아래 YouTube 약관에 동의하면 제목을 확인합니다."
QString consentWaitText();
// The notice lines both pages carry (the video page's first and third).
QString adsNotice();
QString wholePlayerNotice();

// A page's column: no spacing of its own, margins 12, 12, 12, 10 in the
// settings dialog, else 6, 6, 10, 10.
QVBoxLayout* makePageLayout(QWidget* page, bool inDialog);
// The options grid: spacing 12 across, 6 down, column 5 takes the spare width.
QGridLayout* makeOptionsGrid();
// A right-aligned label of the grid's first column.
QLabel* makeOptionLabel(const QString& text, QWidget* parent);
// The dark banner at a page's top.
QLabel* makeBanner(const QString& text, QWidget* parent);
// The pale yellow notice box, lines joined by line feeds.
QLabel* makeNotice(const QStringList& lines, QWidget* parent);

// The options both pages show; made as children of parent, the auto play
// and pause boxes from the application settings (read once).
struct PlayerOptions {
    explicit PlayerOptions(QWidget* parent);

    // Rows 2 to 5 of a page's options grid: auto play, pause, render size
    // and captions. The mute box is placed by the page itself.
    void addRows(QGridLayout* grid) const;
    // Mute, play on preview, size, captions and their language into params.
    void fill(youtube::Params& params) const;
    // Mute, play on preview, auto play and pause, size and captions from input.
    void load(const InputItem& input);
    // "|AutoPlay=%1|AutoPause=%2" with True or False.
    QString switchesValue() const;
    // The calls from input to params (made by fill) and these boxes: Mute,
    // PlayOnPreview, Size and Captions when they differ, then the loop
    // switch (from `loop`), then AutoPlay and AutoPause.
    void appendChanges(const youtube::Params& params, bool loop, const InputItem& input, QList<Change>& out) const;

    QCheckBox* mute;
    QCheckBox* playOnPreview;
    QCheckBox* autoPlay;
    QCheckBox* autoPause;
    QRadioButton* size720;
    QRadioButton* size1080;
    QButtonGroup* sizes;
    QComboBox* captions;
    QComboBox* language;
};

} // namespace ui::youtubeforms
} // namespace tolv
