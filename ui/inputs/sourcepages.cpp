/*
 * Fills two grids of network sources from OMT and NDI discovery and turns the user's choice into
 * an AddInput value. Each page's constructor builds its widgets, acquires discovery, connects its
 * signals and then calls refill(), which rebuilds the grid and starts thumbnail receivers. A
 * picture travels from a receiver's thread through postThumbnail() to setThumbnail() on the GUI
 * thread, which drops the receiver, caches the icon and paints it on the items. The selection and
 * the address field exclude each other, so addInputValue() has one source to read. Each page must
 * give up its receivers before it releases discovery.
 */
#include "ui/inputs/sourcepages.h"

#include "ndi/ndibackend.h"
#include "ndi/ndidiscovery.h"
#include "ndi/ndireceiver.h"
#include "ndi/ndisource.h"
#include "omt/omtcontrol.h"
#include "omt/omtdiscovery.h"
#include "omt/omtreceiver.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tolv::ui {

namespace {

// Size of a finished thumbnail. The grid's icon size, the placeholders and thumbnailPicture()
// share it, so real pictures and placeholders fill the same space.
constexpr int kThumbWidth = 128;
constexpr int kThumbHeight = 72;
// The NDI sink shrinks pictures to this before they cross threads.
constexpr int kNdiSinkWidth = 256;
constexpr int kNdiSinkHeight = 144;

// Holds the replaceable maker of OMT receivers, created on first use. While it is empty,
// requestThumbnail() makes a plain OmtReceiver instead. Callers get a reference, so
// setReceiverFactory() assigns through it.
OmtSourcePage::ReceiverFactory& omtFactory()
{
    static OmtSourcePage::ReceiverFactory factory;
    return factory;
}

NdiSourcePage::ReceiverFactory& ndiFactory()
{
    static NdiSourcePage::ReceiverFactory factory;
    return factory;
}

// The ground of both placeholders, and the painter on it with their pen.
void placeholderCanvas(QPainter& painter, QPixmap& pixmap)
{
    pixmap.fill(QColor(48, 53, 60));
    // The painter stays open on return: the caller draws its shape and must end the painter before
    // it builds an icon from the pixmap.
    painter.begin(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(154, 161, 169), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
}

// Posts the picture to the page on the GUI thread, where it is used only
// while the page lives. Called on a receiver's thread.
void postThumbnail(const QPointer<SourcePageBase>& guard, const QString& key, const QImage& picture)
{
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no GUI event loop to post to, so the picture is
    // dropped.
    if (!app)
        return;
    // The call is queued on the application object, not on the page, because the page may be gone
    // by the time it runs. The guard is only copied here and is tested inside the lambda, on the
    // GUI thread where the page is also destroyed, so the page cannot vanish between the test and
    // the call.
    QMetaObject::invokeMethod(
        app,
        [guard, key, picture] {
            if (guard)
                guard->setThumbnail(key, picture);
        },
        Qt::QueuedConnection);
}

// AddInput splits its value at "|": a discovered name holding one cannot
// be named there (nor may it add options of its own).
bool fitsValue(const QString& source)
{
    return !source.contains(QLatin1Char('|'));
}

// Appends an empty horizontal layout to the column, which takes ownership of it; the caller only
// fills it.
QHBoxLayout* row(QVBoxLayout* column)
{
    auto* layout = new QHBoxLayout;
    column->addLayout(layout);
    return layout;
}

QCheckBox* checkBox(QHBoxLayout* layout, const QString& text, const QString& tip, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    if (!tip.isEmpty())
        box->setToolTip(tip);
    layout->addWidget(box);
    return box;
}

QPushButton* pageButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    // Return in the page's fields belongs to the picker's OK.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// --- SourcePageBase ---------------------------------------------------------

SourcePageBase::SourcePageBase(const QIcon& placeholder, bool rememberSilent, QWidget* parent)
    : QWidget(parent)
    , placeholder_(placeholder)
    , rememberSilent_(rememberSilent)
{
}

// The derived destructors have already emptied pending_ by now; this call covers a page type that
// does not, and does nothing when the hash is empty.
SourcePageBase::~SourcePageBase()
{
    deletePending();
}

void SourcePageBase::deletePending()
{
    // The member is emptied before the receivers are deleted, so anything that looks at pending_
    // during their destruction finds no dangling pointers.
    const QHash<QString, QObject*> pending = std::exchange(pending_, {});
    qDeleteAll(pending);
}

QListWidget* SourcePageBase::makeSourceList()
{
    auto* list = new QListWidget(this);
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(kThumbWidth, kThumbHeight));
    list->setGridSize(QSize(176, 118));
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Static);
    list->setWordWrap(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(list, &QListWidget::itemSelectionChanged, this, &SourcePageBase::onSelectionChanged);
    // Only passes on that the user wants the item now; the value still has to be read with
    // addInputValue(), which may be empty.
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { emit activated(); });
    return list;
}

void SourcePageBase::onSelectionChanged()
{
    // Clearing the address runs its textChanged handler with empty text, which leaves the
    // selection alone. That handler in turn clears the selection only for non-empty text, so the
    // two never chase each other. An empty selection must not clear the address, or typing the
    // first character would erase itself.
    if (!list_->selectedItems().isEmpty())
        address_->clear();
    emit changed();
}

QString SourcePageBase::selectedKey() const
{
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->data(Qt::UserRole).toString();
}

QIcon SourcePageBase::iconFor(const QString& key) const
{
    // The cache is keyed in lower case, so "PC (Cam)" and "pc (cam)" share one picture.
    return thumbnails_.value(key.toLower(), placeholder_);
}

bool SourcePageBase::hasThumbnail(const QString& key) const
{
    return thumbnails_.contains(key.toLower());
}

QString SourcePageBase::statusText() const
{
    return status_->text();
}

QStringList SourcePageBase::pendingThumbnails() const
{
    QStringList keys = pending_.keys();
    // The hash gives its keys in no fixed order; sorting makes the answer repeatable.
    keys.sort();
    return keys;
}

bool SourcePageBase::mayRequest(const QString& key) const
{
    // With ten new sources, the first eight get a receiver and the other two are turned away.
    // Nothing queues them: they are asked for again at the next refill(), once pictures or
    // time-outs have freed places.
    return !pending_.contains(key) && pending_.size() < kMaxThumbnailReceivers;
}

// Takes ownership of a receiver that is already started. The caller must have asked mayRequest()
// first, since inserting over a key in use would lose the older pointer without deleting it.
void SourcePageBase::keepPending(const QString& key, QObject* receiver)
{
    pending_.insert(key, receiver);
    // The weak pointer turns null when the receiver is deleted, so a later receiver that happens
    // to get the same memory address is not mistaken for this one.
    const QPointer<QObject> started(receiver);
    QTimer::singleShot(kThumbnailTimeoutMs, Qt::CoarseTimer, this, [this, key, started] {
        // Only the receiver this timer was armed for: a later one of the
        // same key has its own timer.
        if (started && pending_.value(key) == started.data())
            expireThumbnail(key);
    });
}

void SourcePageBase::expireThumbnail(const QString& key)
{
    QObject* receiver = pending_.take(key);
    // A picture came first and already removed the receiver, so there is nothing to time out.
    if (!receiver)
        return;
    receiver->deleteLater();
    // When silence is not remembered (the OMT page), hasThumbnail() stays false and the next
    // refill() tries the source again. When it is, the stored placeholder counts as a thumbnail
    // and stops further requests.
    if (rememberSilent_)
        thumbnails_.insert(key.toLower(), placeholder_);
}

// Also handles a picture that was still queued when the time-out ran: no receiver is left to drop,
// but the picture is stored and replaces a remembered placeholder.
void SourcePageBase::setThumbnail(const QString& key, const QImage& image)
{
    if (QObject* receiver = pending_.take(key))
        receiver->deleteLater();
    // A null image still uses up the receiver above, but leaves the cache untouched, so the key
    // can be requested again.
    if (image.isNull())
        return;
    const QIcon icon(QPixmap::fromImage(thumbnailPicture(image)));
    thumbnails_.insert(key.toLower(), icon);
    showIcon(key, icon);
}

QListWidgetItem* SourcePageBase::itemOf(const QString& key) const
{
    for (int i = 0; i < list_->count(); ++i) {
        QListWidgetItem* item = list_->item(i);
        if (item->data(Qt::UserRole).toString().compare(key, Qt::CaseInsensitive) == 0)
            return item;
    }
    return nullptr;
}

void SourcePageBase::select(QListWidgetItem* item)
{
    list_->setCurrentItem(item);
    item->setSelected(true);
}

// Goes through the whole list instead of stopping at the first match, because several items may
// differ only in the case of their key and share one cache entry.
void SourcePageBase::showIcon(const QString& key, const QIcon& icon)
{
    for (int i = 0; i < list_->count(); ++i) {
        QListWidgetItem* item = list_->item(i);
        if (item->data(Qt::UserRole).toString().compare(key, Qt::CaseInsensitive) == 0)
            item->setIcon(icon);
    }
}

// Empties the cache only. Running receivers go on, and the items keep their icons until the
// refill() that the callers run next, which shows placeholders and requests pictures again.
void SourcePageBase::clearThumbnails()
{
    thumbnails_.clear();
}

QImage SourcePageBase::thumbnailPicture(const QImage& image)
{
    QImage out(kThumbWidth, kThumbHeight, QImage::Format_RGB32);
    out.fill(Qt::black);
    const QImage scaled = image.scaled(kThumbWidth, kThumbHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&out);
    // Centres the picture, leaving black bars on the spare sides. A 640 x 480 picture scales to 96
    // x 72 and is drawn at x = (128 - 96) / 2 = 16, y = 0; a 16:9 one fills the canvas.
    painter.drawImage((kThumbWidth - scaled.width()) / 2, (kThumbHeight - scaled.height()) / 2, scaled);
    return out;
}

// --- OmtSourcePage ------------------------------------------------------------

OmtSourcePage::OmtSourcePage(QWidget* parent)
    : SourcePageBase(placeholderIcon(), false, parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    auto* hint = new QLabel(tr("다른 PC 화면은 그 PC에 'ZEVO 화면 보내기'를 설치하면 여기 자동으로 보입니다."), this);
    hint->setWordWrap(true);
    row(column)->addWidget(hint, 1);

    list_ = makeSourceList();
    column->addWidget(list_, 1);

    status_ = new QLabel(this);
    status_->setWordWrap(true);
    column->addWidget(status_);

    QHBoxLayout* addRow = row(column);
    addRow->addWidget(new QLabel(tr("주소로 추가"), this));
    address_ = new QLineEdit(this);
    address_->setPlaceholderText(QStringLiteral("omt://192.168.0.10:6400"));
    address_->setToolTip(tr("목록에 나오지 않을 때(멀티캐스트 DNS가 막힌 네트워크) 보내는 PC의 주소와 포트를 적습니다."));
    addRow->addWidget(address_, 1);
    QPushButton* refresh = pageButton(tr("새로 고침"), this);
    addRow->addWidget(refresh);

    QHBoxLayout* options = row(column);
    lowBandwidth_ = checkBox(options, tr("낮은 대역폭 모드"),
                             tr("OMT 미리보기(가로세로 1/8 크기)를 받습니다. 대역폭이 크게 줄어듭니다."), this);
    audioOnly_ = checkBox(options, tr("오디오만"), QString(), this);
    increaseBuffer_ = checkBox(options, tr("버퍼 크기 늘리기"),
                               tr("불안정한 네트워크·무선에서 소리가 끊길 때: 지연이 100 ms 늘어납니다."), this);
    options->addStretch();

    connect(address_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Blank text does not count as typed, matching the trimming in addInputValue(), so stray
        // spaces do not cost the user the selected item.
        if (!text.trimmed().isEmpty())
            list_->clearSelection();
        emit changed();
    });
    connect(refresh, &QPushButton::clicked, this, [this] {
        clearThumbnails();
        refill();
    });

    omt::OmtDiscovery* discovery = omt::OmtDiscovery::instance();
    // Each acquire() is paired with the release() in the destructor. Discovery may already know
    // sources from another use, and those raise no new signal here, so refill() is called directly
    // after connecting.
    discovery->acquire();
    discoveryAcquired_ = true;
    connect(discovery, &omt::OmtDiscovery::sourcesChanged, this, &OmtSourcePage::refill);
    connect(discovery, &omt::OmtDiscovery::statusChanged, this, &OmtSourcePage::refill);
    refill();
    // This look comes at 4 s, before the 8 s time-out, so it can use the places freed by receivers
    // that have delivered, while silent ones still hold theirs.
    QTimer::singleShot(kSecondRefillMs, Qt::CoarseTimer, this, &OmtSourcePage::refill);
}

OmtSourcePage::~OmtSourcePage()
{
    // The receivers go first, while this page still holds its use of discovery; the base
    // destructor would run only after the release.
    deletePending();
    if (discoveryAcquired_)
        omt::OmtDiscovery::instance()->release();
}

QString OmtSourcePage::thisZevoName()
{
    return omt::machineName();
}

void OmtSourcePage::setReceiverFactory(ReceiverFactory factory)
{
    omtFactory() = std::move(factory);
}

QIcon OmtSourcePage::placeholderIcon()
{
    // Drawn once, on the first call, and then shared. It cannot be a namespace-level constant,
    // because a QPixmap needs the GUI application to exist.
    static const QIcon icon = [] {
        QPixmap pixmap(kThumbWidth, kThumbHeight);
        QPainter painter;
        placeholderCanvas(painter, pixmap);
        painter.drawRoundedRect(QRectF(40, 18, 48, 30), 3, 3);
        painter.drawLine(QPointF(56, 54), QPointF(72, 54));
        painter.end();
        return QIcon(pixmap);
    }();
    return icon;
}

// Typed text wins over the grid. An invalid address gives an empty value and does not fall back to
// a listed source.
QString OmtSourcePage::addInputValue() const
{
    const QString typed = address_->text().trimmed();
    QString source;
    QString display;
    if (typed.isEmpty()) {
        const QList<QListWidgetItem*> selected = list_->selectedItems();
        if (selected.isEmpty())
            return QString();
        source = selected.first()->data(Qt::UserRole).toString();
        display = selected.first()->data(Qt::UserRole + 1).toString();
        // A listed name holding "|" can be selected but not added: the value stays empty.
        if (!fitsValue(source))
            return QString();
    } else {
        // Called only for its verdict; the parsed parts are not wanted, and the address goes into
        // the value as typed.
        if (!omt::parseUrl(typed, nullptr, nullptr))
            return QString();
        source = typed;
    }
    QString value = QStringLiteral("OMT|") + source;
    if (lowBandwidth_->isChecked())
        value += QStringLiteral("|LowBandwidth");
    if (audioOnly_->isChecked())
        value += QStringLiteral("|AudioOnly");
    if (increaseBuffer_->isChecked())
        value += QStringLiteral("|IncreaseBuffer");
    // The comparison is case-sensitive. A source keyed "pc (cam)" and displayed as "PC (Cam)"
    // gives "OMT|pc (cam)|Name=PC (Cam)"; with identical spelling the option is left out. A typed
    // address has no display name and never gets it.
    if (!display.isEmpty() && display != source)
        value += QStringLiteral("|Name=") + display;
    return value;
}

void OmtSourcePage::selectSource(const QString& key)
{
    if (QListWidgetItem* item = itemOf(key))
        select(item);
}

void OmtSourcePage::refill()
{
    // Read before the list is cleared, because the key lives in the selected item that clear()
    // deletes.
    const QString remembered = selectedKey();
    const QString self = thisZevoName();
    omt::OmtDiscovery* discovery = omt::OmtDiscovery::instance();

    QList<omt::SourceInfo> kept;
    int hidden = 0;
    for (const omt::SourceInfo& info : discovery->sources()) {
        const QString reservedFor = info.txt.value(QStringLiteral("zevo")).trimmed();
        // An absent or blank property means the source is open to everyone. Names are compared
        // without case, so "studio-1" matches a machine called "STUDIO-1".
        if (!reservedFor.isEmpty() && reservedFor.compare(self, Qt::CaseInsensitive) != 0) {
            ++hidden;
            continue;
        }
        kept.append(info);
    }
    // Sorts by machine, then by source within a machine, both ignoring case. Entries equal in both
    // keep discovery's order, so they do not swap places between refills.
    std::stable_sort(kept.begin(), kept.end(), [](const omt::SourceInfo& a, const omt::SourceInfo& b) {
        if (const int c = a.machine.compare(b.machine, Qt::CaseInsensitive))
            return c < 0;
        return a.source.compare(b.source, Qt::CaseInsensitive) < 0;
    });

    {
        // Without the block, reselecting the remembered item would run onSelectionChanged() and
        // emit changed() while the grid is half built. The single emit at the end of the method
        // reports the finished state instead.
        const QSignalBlocker block(list_);
        list_->clear();
        for (const omt::SourceInfo& info : std::as_const(kept)) {
            const QString& key = info.name;
            const QString display = info.displayName();
            QString machine;
            QString source;
            // A name that does not split into machine and source is shown whole on the first line,
            // with the second line left empty.
            if (!omt::splitFullName(display, &machine, &source)) {
                source = display;
                machine.clear();
            }
            // Passing list_ adds the item and gives the list ownership. The label has the source
            // on the first line and the machine below it; the key that identifies the item is kept
            // in the item data, not read back from this text.
            auto* item = new QListWidgetItem(iconFor(key), source + QLatin1Char('\n') + machine, list_);
            item->setData(Qt::UserRole, key);
            item->setData(Qt::UserRole + 1, display);
            QString tip = key;
            if (!info.addresses.isEmpty())
                tip += QLatin1Char('\n') + info.addresses.first().toString() + QLatin1Char(':')
                       + QString::number(info.port);
            item->setToolTip(tip);
            // If the remembered source has disappeared nothing is selected, and the value becomes
            // empty.
            if (!remembered.isEmpty() && key.compare(remembered, Qt::CaseInsensitive) == 0)
                select(item);
            // A source not yet resolved is listed but gets no receiver; a later refill() asks
            // again once it is resolved.
            if (!hasThumbnail(key) && info.resolved())
                requestThumbnail(key);
        }
    }

    QString status;
    // A discovery problem takes precedence even when sources are listed. Hidden sources do not
    // count as found: if all are reserved for others, the line says it is still searching and adds
    // the hidden count.
    if (const QString problem = discovery->status(); !problem.isEmpty())
        status = tr("네트워크 검색을 쓸 수 없습니다: %1. 주소로 추가할 수 있습니다.").arg(problem);
    else if (!kept.isEmpty())
        status = tr("OMT 소스 %n개", nullptr, int(kept.size()));
    else
        status = tr("같은 네트워크에서 OMT 소스를 찾는 중입니다...");
    if (hidden > 0)
        status += QStringLiteral("  ") + tr("(다른 ZEVO용으로 지정된 소스 %n개는 숨김)", nullptr, hidden);
    status_->setText(status);
    emit changed();
}

void OmtSourcePage::requestThumbnail(const QString& key)
{
    if (!mayRequest(key))
        return;
    // The first pair of parentheses fetches the factory, the second calls it; an empty factory
    // tests false.
    std::unique_ptr<omt::OmtReceiver> receiver = omtFactory() ? omtFactory()() : std::make_unique<omt::OmtReceiver>();
    const QPointer<SourcePageBase> guard(this);
    receiver->setVideoSink([guard, key](const QImage& picture, const omt::VideoHeader&, qint64) {
        // Runs on the receiver's thread. The deep copy gives the queued call its own pixels, which
        // stay valid after the sink returns, whatever happens to the receiver's buffer.
        postThumbnail(guard, key, picture.copy());
    });
    omt::ReceiverOptions options;
    options.source = key;
    options.video = true;
    options.audio = false;
    options.preview = true;
    options.quality = omt::Quality::Default;
    options.retryMs = 3000;
    options.connectTimeoutMs = 2000;
    receiver->start(options);
    // The receiver starts before it is recorded, yet its picture cannot arrive too early: delivery
    // is queued to the GUI thread, which is still busy here. From this point pending_ owns the
    // receiver.
    keepPending(key, receiver.release());
}

// --- NdiSourcePage ------------------------------------------------------------

NdiSourcePage::NdiSourcePage(QWidget* parent)
    : SourcePageBase(placeholderIcon(), true, parent)
{
    setObjectName(QStringLiteral("ndiSourcePage"));
    thumbnailsEnabled_ = QSettings().value(QStringLiteral("performance/ndiThumbnails"), true).toBool();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    QHBoxLayout* top = row(column);
    auto* hint = new QLabel(tr("같은 네트워크의 NDI® 카메라·변환기·프로그램이 여기 저절로 나타납니다."), this);
    hint->setObjectName(QStringLiteral("ndiHint"));
    hint->setWordWrap(true);
    top->addWidget(hint, 1);
    auto* link = new QLabel(QStringLiteral("NDI®: ") + ndi::linkHtml(), this);
    link->setObjectName(QStringLiteral("ndiLink"));
    link->setToolTip(tr("NDI 기술과 NDI 도구 안내 (웹 브라우저에서 열림)"));
    link->setTextFormat(Qt::RichText);
    link->setOpenExternalLinks(true);
    top->addWidget(link);

    list_ = makeSourceList();
    list_->setObjectName(QStringLiteral("ndiSources"));
    column->addWidget(list_, 1);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("ndiStatus"));
    status_->setWordWrap(true);
    column->addWidget(status_);

    QHBoxLayout* addRow = row(column);
    addRow->addWidget(new QLabel(tr("이름 또는 주소로 추가"), this));
    address_ = new QLineEdit(this);
    address_->setObjectName(QStringLiteral("ndiAddress"));
    address_->setPlaceholderText(tr("STUDIO-PC (Camera 1) 또는 192.168.0.20"));
    address_->setToolTip(tr("목록에 나오지 않는 소스: 이름(\"컴퓨터 (소스)\"), 보내는 쪽 주소와 포트(192.168.0.20:5961), "
                            "또는 다른 서브넷 컴퓨터의 IP 주소(그 컴퓨터의 소스를 찾아 목록에 보여 줍니다)."));
    addRow->addWidget(address_, 1);
    search_ = pageButton(tr("이 주소에서 찾기"), this);
    search_->setObjectName(QStringLiteral("ndiSearchAddress"));
    search_->setEnabled(false);
    addRow->addWidget(search_);
    QPushButton* refresh = pageButton(tr("새로 고침"), this);
    refresh->setObjectName(QStringLiteral("ndiRefresh"));
    addRow->addWidget(refresh);

    QHBoxLayout* options = row(column);
    lowBandwidth_ = checkBox(options, tr("낮은 대역폭 모드"),
                             tr("보내는 쪽의 낮은 해상도 스트림(프록시)을 받습니다. 대역폭이 크게 줄어듭니다."), this);
    audioOnly_ = checkBox(options, tr("오디오만"), tr("영상 없이 소리만 받습니다."), this);
    audio_ = checkBox(options, tr("소리 받기"), tr("끄면 이 소스의 소리를 받지 않습니다(믹서에 채널이 생기지 않음)."), this);
    audio_->setChecked(true);
    lowLatency_ = checkBox(options, tr("낮은 지연"),
                           tr("소리 버퍼를 100 ms에서 40 ms로 줄입니다. 네트워크가 안정적일 때만 켜세요."), this);
    options->addStretch();

    connect(address_, &QLineEdit::textChanged, this, &NdiSourcePage::onAddressEdited);
    connect(address_, &QLineEdit::returnPressed, this, [this] {
        // Return starts a search only when the text begins with a bare IP address, the condition
        // that onAddressEdited() keeps in the button's enabled state.
        if (search_->isEnabled())
            searchTypedAddress();
    });
    connect(search_, &QPushButton::clicked, this, &NdiSourcePage::searchTypedAddress);
    connect(refresh, &QPushButton::clicked, this, [this] {
        clearThumbnails();
        ndi::Discovery::instance()->refresh();
        refill();
    });
    connect(audioOnly_, &QCheckBox::toggled, this, [this](bool on) {
        // Audio only makes no sense with sound turned off, so the sound box is forced on and
        // locked. Switching audio only off unlocks it but leaves it checked; an earlier unchecked
        // state is not restored.
        if (on)
            audio_->setChecked(true);
        audio_->setEnabled(!on);
        emit changed();
    });
    // audioOnly_ is left out because its own handler above already emits changed().
    for (QCheckBox* box : {lowBandwidth_, audio_, lowLatency_})
        connect(box, &QCheckBox::toggled, this, &SourcePageBase::changed);

    ndi::Discovery* discovery = ndi::Discovery::instance();
    discovery->acquire();
    connect(discovery, &ndi::Discovery::sourcesChanged, this, &NdiSourcePage::refill);
    connect(discovery, &ndi::Discovery::problemChanged, this, &NdiSourcePage::refill);
    refill();
    QTimer::singleShot(kSecondRefillMs, Qt::CoarseTimer, this, &NdiSourcePage::refill);
}

NdiSourcePage::~NdiSourcePage()
{
    // As on the OMT page, the receivers are deleted before the use of discovery is given up.
    deletePending();
    ndi::Discovery::instance()->release();
}

void NdiSourcePage::setReceiverFactory(ReceiverFactory factory)
{
    ndiFactory() = std::move(factory);
}

QIcon NdiSourcePage::placeholderIcon()
{
    static const QIcon icon = [] {
        QPixmap pixmap(kThumbWidth, kThumbHeight);
        QPainter painter;
        placeholderCanvas(painter, pixmap);
        painter.drawRoundedRect(QRectF(42, 20, 34, 24), 3, 3);
        const QPointF lens[] = {{76, 27}, {88, 21}, {88, 43}, {76, 37}};
        painter.drawPolygon(lens, 4);
        painter.drawLine(QPointF(59, 44), QPointF(59, 54));
        painter.drawLine(QPointF(46, 54), QPointF(72, 54));
        painter.end();
        return QIcon(pixmap);
    }();
    return icon;
}

void NdiSourcePage::onAddressEdited(const QString& text)
{
    if (!text.trimmed().isEmpty())
        list_->clearSelection();
    search_->setEnabled(ndi::isBareIp(text.section(QLatin1Char(','), 0, 0)));
    emit changed();
}

QString NdiSourcePage::addInputValue() const
{
    const QString typed = address_->text().trimmed();
    QString source;
    if (!typed.isEmpty()) {
        // A source name is tried first and kept as typed; otherwise isAddress() must accept the
        // text and writes its normalised form into source. Text that is neither gives an empty
        // value.
        if (ndi::isSourceName(typed))
            source = typed;
        else if (!ndi::isAddress(typed, &source))
            return QString();
    } else {
        source = selectedKey();
        if (source.isEmpty())
            return QString();
    }
    // Checked for typed and listed sources alike, since both end up in the same "|"-separated
    // value.
    if (!fitsValue(source))
        return QString();
    QString value = QStringLiteral("NDI|") + source;
    if (lowBandwidth_->isChecked())
        value += QStringLiteral("|LowBandwidth");
    // The two options exclude each other: with audio only on, the sound box is ignored. Low
    // bandwidth, audio only and low latency together give
    // "NDI|<source>|LowBandwidth|AudioOnly|LowLatency".
    if (audioOnly_->isChecked())
        value += QStringLiteral("|AudioOnly");
    else if (!audio_->isChecked())
        value += QStringLiteral("|NoAudio");
    if (lowLatency_->isChecked())
        value += QStringLiteral("|LowLatency");
    return value;
}

void NdiSourcePage::selectSource(const QString& name)
{
    if (QListWidgetItem* item = itemOf(name))
        select(item);
    else
        address_->setText(name);
}

void NdiSourcePage::refill()
{
    const QString remembered = selectedKey();
    ndi::Discovery* discovery = ndi::Discovery::instance();
    const QList<ndi::Source> sources = discovery->sources();
    {
        const QSignalBlocker block(list_);
        // Works like the OMT refill(): signals blocked, selection restored by key, one changed()
        // at the end. Here the sources stay in the order discovery gives and none is hidden.
        list_->clear();
        for (const ndi::Source& found : sources) {
            QString machine;
            QString source;
            if (!ndi::splitName(found.name, &machine, &source)) {
                source = found.name;
                machine.clear();
            }
            auto* item = new QListWidgetItem(iconFor(found.name), source + QLatin1Char('\n') + machine, list_);
            item->setData(Qt::UserRole, found.name);
            item->setToolTip(found.url.isEmpty() ? found.name : found.name + QLatin1Char('\n') + found.url);
            if (!remembered.isEmpty() && found.name.compare(remembered, Qt::CaseInsensitive) == 0)
                select(item);
            if (thumbnailsEnabled_ && !hasThumbnail(found.name))
                requestThumbnail(found.name);
        }
    }

    QString status;
    if (const ndi::Problem problem = discovery->problem(); problem.kind != ndi::Problem::None)
        status = tr("NDI®를 쓸 수 없습니다: %1").arg(media::ndiProblemText(problem));
    else if (sources.isEmpty())
        status = tr("같은 네트워크에서 NDI 소스를 찾는 중입니다...");
    else
        status = tr("NDI 소스 %n개", nullptr, int(sources.size()));
    // Appended whatever the main text says, so the extra search addresses stay visible during a
    // problem or an empty search too.
    if (const QString extra = discovery->sessionIps(); !extra.isEmpty())
        status += QStringLiteral("  ") + tr("(더 찾는 주소: %1)").arg(extra);
    status_->setText(status);
    emit changed();
}

void NdiSourcePage::searchTypedAddress()
{
    const QString typed = address_->text().trimmed();
    if (typed.isEmpty())
        return;
    ndi::Discovery::instance()->addSessionIps(typed);
    address_->clear();
    // Refills at once so that the status line shows the added address without waiting for
    // discovery to report a source.
    refill();
}

void NdiSourcePage::requestThumbnail(const QString& name)
{
    if (!mayRequest(name))
        return;
    std::unique_ptr<ndi::NdiReceiver> receiver = ndiFactory() ? ndiFactory()() : std::make_unique<ndi::NdiReceiver>();
    const QPointer<SourcePageBase> guard(this);
    receiver->setVideoSink([guard, name](const QImage& picture, const ndi::VideoFrame&) {
        // A picture over the limit in either direction is shrunk within 256 x 144, keeping its
        // shape: 1920 x 1080 becomes 256 x 144, 1080 x 1920 becomes 81 x 144. The quick scaling
        // suffices because thumbnailPicture() scales smoothly afterwards. Smaller pictures are
        // copied, so in both cases the queued call owns its pixels.
        const bool large = picture.width() > kNdiSinkWidth || picture.height() > kNdiSinkHeight;
        postThumbnail(guard, name,
                      large ? picture.scaled(kNdiSinkWidth, kNdiSinkHeight, Qt::KeepAspectRatio, Qt::FastTransformation)
                            : picture.copy());
    });
    ndi::ReceiverOptions options;
    options.name = name;
    // Looked up at the moment of the request, so a new attempt after a refill uses the address
    // discovery holds by then.
    options.url = ndi::Discovery::instance()->urlOf(name);
    options.bandwidth = 1;
    options.video = true;
    options.audio = false;
    options.receiverName = QCoreApplication::applicationName() + QStringLiteral(" (thumbnail)");
    options.retryMs = 3000;
    options.noSourceMs = 4000;
    receiver->start(options);
    keepPending(name, receiver.release());
}

} // namespace tolv::ui

#include "moc_sourcepages.cpp"
