#pragma once
// tolv::datasources::DataSourceFetcher: fetches the web data sources the
// data sources area asks for (dataSourceFetchRequested) and hands every
// answer back exactly once per fetch it started (provideDataSourceContent).
//
// - One fetch per source name at a time: a request for a name whose fetch
//   still runs is dropped.
// - A GET under the rule for outside addresses (platform/net/outsidefetch.h:
//   http and https only, no loopback or link-local host, checked after
//   resolving and at every redirect), ended ("Timed out") once no bytes
//   have moved for 10 s and, however slowly they keep coming, after 300 s
//   in all; at most 32 MiB ("Data source is larger than 32 MiB."),
//   redirects followed only when they are not less safe (never from https
//   to http). A source a caller on the network gave (setHeldOf) reaches no
//   address or name of this computer either (OutsideLimits::elsewhereOnly).
// - What a body will hold is asked as it comes (setHold): a fetch the
//   answer refuses ends there and is not answered (the one who refused says
//   why on the source).
// - A "Google Sheets" source whose address holds "/spreadsheets/d/<id>" is
//   fetched from the sheet service's CSV export address
//   "<host>/spreadsheets/d/<id>/export?format=csv".
//
// The title support of the main window (ui/titles/titlesupport.h) makes it
// and connects it to the data sources area.
//
// Threads: made, called and destroyed on the GUI thread; answers come there.
// The fetches run on the outside-fetch thread (outsidefetch.h), where the
// bodies are taken and inflated: only a whole body, within its bounds, and
// the questions of what it will hold (setHold) cross to the GUI thread.

#include "platform/net/outsidefetch.h"

#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>

namespace tolv::datasources {

class DataSourceFetcher : public QObject {
    Q_OBJECT

public:
    // A fetch ends once no bytes have moved for this long ...
    static constexpr int kIdleMs = 10000;
    // ... and after this long in all.
    static constexpr int kCeilingMs = 300000;
    static constexpr qint64 kMaxBytes = 32 * 1024 * 1024;

    // The type of the source of that name (empty when there is none).
    using TypeOf = std::function<QString(const QString& name)>;
    // Receives one answer: the body, or an error text.
    using Deliver = std::function<void(const QString& name, const QByteArray& bytes, const QString& error)>;

    DataSourceFetcher(TypeOf typeOf, Deliver deliver, QObject* parent = nullptr);
    ~DataSourceFetcher() override;

    // The sheet service's address (scheme and host), "https://docs.google.com".
    void setSheetHost(const QUrl& host) { sheetHost_ = host; }
    // The limits of every fetch (tests shorten them).
    void setLimits(const platform::net::OutsideLimits& limits) { limits_ = limits; }
    // Whether the source of that name came from a caller on the network
    // (DataSource::elsewhereOnly); none are when not set.
    using HeldOf = std::function<bool(const QString& name)>;
    void setHeldOf(HeldOf heldOf) { heldOf_ = std::move(heldOf); }
    // Asked as the body of the source of that name comes, with the bytes it
    // will hold (OutsideLimits::mayHold); false ends the fetch unanswered.
    using Hold = std::function<bool(const QString& name, qint64 bytes)>;
    void setHold(Hold hold) { hold_ = std::move(hold); }
    int running() const { return int(running_.size()); }

    // The address fetched for a source of that type and address.
    QUrl addressFor(const QString& type, const QString& url) const;

    void fetch(const QString& name, const QString& url);

private:
    TypeOf typeOf_;
    HeldOf heldOf_;
    Hold hold_;
    Deliver deliver_;
    QUrl sheetHost_{QStringLiteral("https://docs.google.com")};
    platform::net::OutsideLimits limits_;
    QSet<QString> running_;  // lower-cased names
};

} // namespace tolv::datasources
