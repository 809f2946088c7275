#pragma once
// tolv::ui::netui::NetworkWindow: the non-modal "네트워크 상태" window, one
// card per network link the network monitor shows (state, addresses, Wi-Fi
// details, byte totals, live rates with a one-minute sparkline, measured
// latency) and a total card. While it is shown it asks the monitor for
// latency probes; hiding, closing or destroying it stops them. It only reads
// the probe results. The monitor may be destroyed before the window (both
// children of the main window): the destructor then leaves it alone.
// tolv::ui::netui::LinkCards paints the cards from its own copy of the links.
//
// Threads: GUI thread only.

#include "platform/net/netmodel.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPainter;
class QScrollArea;

namespace tolv {
namespace platform::net {
class NetworkMonitor;
}
namespace ui::netui {

class LinkCards : public QWidget {
    Q_OBJECT

public:
    LinkCards(platform::net::NetworkMonitor& monitor, QWidget* parent = nullptr);

    // Takes the visible links in card order (LAN 1..4, Wi-Fi, unnumbered
    // candidates, the rest) and repaints.
    void rebuild();
    const QList<platform::net::Link>& links() const { return links_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintLink(QPainter& painter, const platform::net::Link& link, const QRect& card, qint64 now);
    void paintTotal(QPainter& painter, const QRect& card);

    platform::net::NetworkMonitor& monitor_;
    QList<platform::net::Link> links_;
};

// "%1 B", "%1 kB", "%1 MB" (1 decimal), "%1 GB", "%1 TB" (2 decimals), units of 1000.
QString byteText(quint64 bytes);
// The latency line of a link and its colour (invalid: the palette's text).
QString latencyText(const platform::net::NetworkMonitor& monitor, const platform::net::Link& link, QColor* colour);

class NetworkWindow : public QDialog {
    Q_OBJECT

public:
    NetworkWindow(platform::net::NetworkMonitor& monitor, QWidget* parent = nullptr);
    ~NetworkWindow() override;

    void refresh();
    int cardCount() const;
    LinkCards* cards() const { return cards_; }
    QCheckBox* virtualBox() const { return virtualBox_; }
    QLabel* note() const { return note_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    platform::net::NetworkMonitor& monitor_;
    // The monitor may go first when both belong to one parent.
    QPointer<platform::net::NetworkMonitor> alive_;
    LinkCards* cards_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QCheckBox* virtualBox_ = nullptr;
    QLabel* note_ = nullptr;
};

} // namespace ui::netui
} // namespace tolv
