#pragma once
// tolv::ui::OmtSourcePage and NdiSourcePage: the two pages of the network
// source form. Each shows the sources its discovery finds (OMT discovery,
// NDI discovery) as a grid of thumbnails, takes a typed source instead, and
// answers the AddInput value of the choice with its receive options ("OMT|"
// or "NDI|", empty while nothing valid is chosen). OMT sources reserved
// for another switcher (the TXT property "zevo" naming another machine)
// are hidden and counted; when NDI cannot run, the NDI page says why.
//
// A thumbnail comes from a short-lived receiver of the source (the OMT
// sender's preview stream, NDI's lowest bandwidth, no sound): at most 8 run
// at once per page, each dropped after its first picture or 8 s. The
// pictures are cached by lower-cased key for the page's life.
//
// Threads: GUI thread only, but for the thumbnail receivers' video sinks,
// which run on each receiver's own thread: they copy (OMT) or shrink (NDI)
// the picture and post it to the GUI thread, where it is used only while
// the page still lives (a weak guard). Receivers are deleted on the GUI
// thread: deferred after a picture or the time-out, at once with the page.

#include <QHash>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QImage;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace tolv::omt {
class OmtReceiver;
}
namespace tolv::ndi {
class NdiReceiver;
}

namespace tolv::ui {

// What both pages share: the source grid, the status line, the address
// field, the thumbnail cache and the thumbnail receivers.
class SourcePageBase : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMaxThumbnailReceivers = 8;
    static constexpr int kThumbnailTimeoutMs = 8000;
    // The second look at the list after the page opened.
    static constexpr int kSecondRefillMs = 4000;

    ~SourcePageBase() override;

    // Drops the key's receiver (deferred); a non-null picture becomes the
    // key's thumbnail (replacing an older one) on every item of that key.
    void setThumbnail(const QString& key, const QImage& image);
    // What the 8 s timer of a key's receiver runs: the receiver, if still
    // there, is dropped (deferred); the NDI page then keeps the placeholder
    // as the key's thumbnail, so it is not asked again until "새로 고침".
    void expireThumbnail(const QString& key);
    // The keys whose thumbnail receivers run now.
    QStringList pendingThumbnails() const;
    bool hasThumbnail(const QString& key) const;
    QString statusText() const;

    // 128 x 72, black, the picture scaled to fit (smooth) and centred.
    static QImage thumbnailPicture(const QImage& image);

signals:
    void changed();
    void activated();

protected:
    // placeholder: the icon of items without a thumbnail; rememberSilent:
    // whether a receiver's time-out stores it as the thumbnail.
    SourcePageBase(const QIcon& placeholder, bool rememberSilent, QWidget* parent);

    // The icon grid of sources: icon mode, 128 x 72 icons on a 176 x 118
    // grid, laid out on resize, fixed items, word wrap, single selection.
    QListWidget* makeSourceList();
    // The source key of the first selected item; empty without one.
    QString selectedKey() const;
    // The first item whose key equals key but for case; null without one.
    QListWidgetItem* itemOf(const QString& key) const;
    // Makes item the current and selected one.
    void select(QListWidgetItem* item);
    QIcon iconFor(const QString& key) const;
    // Not pending and fewer than 8 receivers running.
    bool mayRequest(const QString& key) const;
    // Keeps the started receiver under key and arms its time-out.
    void keepPending(const QString& key, QObject* receiver);
    void clearThumbnails();
    // Deletes every running thumbnail receiver at once.
    void deletePending();
    // Clears the address field when an item is selected; changed().
    void onSelectionChanged();

    QListWidget* list_ = nullptr;
    QLabel* status_ = nullptr;
    QLineEdit* address_ = nullptr;

private:
    void showIcon(const QString& key, const QIcon& icon);

    QIcon placeholder_;
    bool rememberSilent_ = false;
    QHash<QString, QIcon> thumbnails_; // by lower-cased key
    QHash<QString, QObject*> pending_; // by key as given; owned
};

// The OMT page: "OMT|" with an omt:// address as typed or a listed
// source's full name, then "|LowBandwidth", "|AudioOnly",
// "|IncreaseBuffer" and "|Name=" with the sender's spelling of the name
// where it differs. Holds a use of OMT discovery while it lives.
class OmtSourcePage : public SourcePageBase {
    Q_OBJECT

public:
    using ReceiverFactory = std::function<std::unique_ptr<omt::OmtReceiver>()>;

    explicit OmtSourcePage(QWidget* parent);
    ~OmtSourcePage() override;

    QString addInputValue() const;
    // Selects the first item whose key equals key but for case; nothing
    // without one.
    void selectSource(const QString& key);
    void refill();
    void requestThumbnail(const QString& key);

    static QIcon placeholderIcon();
    // The machine name that a source's "zevo" property must name to be
    // listed here.
    static QString thisZevoName();
    // Makes the thumbnail receivers of pages from now on (tests); an empty
    // function restores plain receivers.
    static void setReceiverFactory(ReceiverFactory factory);

private:
    QCheckBox* lowBandwidth_ = nullptr;
    QCheckBox* audioOnly_ = nullptr;
    QCheckBox* increaseBuffer_ = nullptr;
    bool discoveryAcquired_ = false;
};

// The NDI page: "NDI|" with a typed source name as typed, a typed address
// normalised ("host:port") or a listed source's name, then
// "|LowBandwidth", "|AudioOnly" or "|NoAudio", and "|LowLatency". A bare
// IPv4 address (or a list led by one) is for "이 주소에서 찾기", which adds
// the addresses to NDI discovery for the run. Thumbnails only when
// "performance/ndiThumbnails" (read at construction) is on. Holds a use of
// NDI discovery while it lives.
class NdiSourcePage : public SourcePageBase {
    Q_OBJECT

public:
    using ReceiverFactory = std::function<std::unique_ptr<ndi::NdiReceiver>()>;

    explicit NdiSourcePage(QWidget* parent);
    ~NdiSourcePage() override;

    QString addInputValue() const;
    // Selects the first item of that name but for case; else writes the
    // name into the address field.
    void selectSource(const QString& name);
    void refill();
    void searchTypedAddress();
    void requestThumbnail(const QString& name);

    static QIcon placeholderIcon();
    // As OmtSourcePage::setReceiverFactory.
    static void setReceiverFactory(ReceiverFactory factory);

private:
    void onAddressEdited(const QString& text);

    QPushButton* search_ = nullptr;
    QCheckBox* lowBandwidth_ = nullptr;
    QCheckBox* audioOnly_ = nullptr;
    QCheckBox* audio_ = nullptr;
    QCheckBox* lowLatency_ = nullptr;
    bool thumbnailsEnabled_ = true;
};

} // namespace tolv::ui
