/*
 * Turns a source's name and address into a bounded web fetch and hands on either a body or an
 * error text. A lower-cased name stays in running_ from the start of its fetch until the answer
 * comes, which is what drops a second request meanwhile. Limits are copied as a fetch starts, so a
 * later change counts from the next one.
 */
#include "datasources/fetcher.h"

#include <QtCore/QRegularExpression>

#include <memory>

namespace tolv::datasources {

DataSourceFetcher::DataSourceFetcher(TypeOf typeOf, Deliver deliver, QObject* parent)
    : QObject(parent)
    , typeOf_(std::move(typeOf))
    , deliver_(std::move(deliver))
{
    limits_.maxBytes = kMaxBytes;
    limits_.idleMs = kIdleMs;
    limits_.timeoutMs = kCeilingMs;
    limits_.noLessSafeRedirects = true;
}

DataSourceFetcher::~DataSourceFetcher() = default;

QUrl DataSourceFetcher::addressFor(const QString& type, const QString& url) const
{
    if (type.compare(QLatin1String("Google Sheets"), Qt::CaseInsensitive) == 0) {
        static const QRegularExpression sheet(QStringLiteral("/spreadsheets/d/([A-Za-z0-9_-]+)"));
        const QRegularExpressionMatch match = sheet.match(url);
        // Only the id is kept: "/spreadsheets/d/abc/edit#gid=5" becomes
        // "/spreadsheets/d/abc/export?format=csv" on sheetHost_. An address without an id falls
        // through and is fetched as given.
        if (match.hasMatch()) {
            QUrl address = sheetHost_;
            address.setPath(QStringLiteral("/spreadsheets/d/%1/export").arg(match.captured(1)));
            address.setQuery(QStringLiteral("format=csv"));
            return address;
        }
    }
    return QUrl(url.trimmed());
}

void DataSourceFetcher::fetch(const QString& name, const QString& url)
{
    const QString key = name.toLower();
    if (running_.contains(key))
        return;
    running_.insert(key);
    const QUrl address = addressFor(typeOf_ ? typeOf_(name) : QString(), url);
    platform::net::OutsideLimits limits = limits_;
    limits.elsewhereOnly = heldOf_ && heldOf_(name);
    // Set when the hold refused the body: the fetch then ends unanswered.
    const auto refused = std::make_shared<bool>(false);
    if (hold_) {
        limits.mayHold = [this, name, refused](qint64 bytes) {
            *refused = !hold_(name, bytes);
            return !*refused;
        };
    }
    platform::net::fetchOutside(address, limits, this,
                                [this, name, key, refused](const QByteArray& body, const QString& error) {
                                    // Freed before the refusal check, as a name left here would
                                    // never be fetched again.
                                    running_.remove(key);
                                    if (*refused)
                                        return;
                                    QString message = error;
                                    // Matches the beginning of the fetch's own size error, so the
                                    // two wordings must stay in step.
                                    if (message.startsWith(QLatin1String("larger than")))
                                        message = QStringLiteral("Data source is larger than 32 MiB.");
                                    else if (!message.isEmpty())
                                        message[0] = message.at(0).toUpper();
                                    // A body is passed on only without an error, never both.
                                    deliver_(name, message.isEmpty() ? body : QByteArray(), message);
                                });
}

} // namespace tolv::datasources

#include "moc_fetcher.cpp"
