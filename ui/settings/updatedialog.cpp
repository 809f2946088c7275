/*
 * Walks one update from offer to outcome as a state machine: setState decides what is visible and
 * worded, and the two button handlers choose the next step by the current state. Accepting leads
 * through startDownload, onFinished, startPrepare and onPrepared, each called once the step before
 * it has reported back. Staging runs on a worker thread, and its result is handed back to the GUI
 * thread through a shared object. Every path that closes the window sets the outcome first,
 * because the opener reads it as soon as exec returns.
 */
#include "ui/settings/updatedialog.h"

#include "engine/settings/settings.h"
#include "ui/kit/display.h"
#include "ui/theme/brand.h"
#include "ui/theme/theme.h"
#include "update/downloader.h"
#include "update/session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace tolv::update {

namespace {

constexpr int kTransferTimeoutMs = 30000;
constexpr int kTestClickMs = 1500;

// The colour is written into the style sheet when the label is made, so a palette change
// afterwards does not reach an existing label.
QLabel* mutedLine(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(theme::palette().textDim.name()));
    return label;
}

} // namespace

MarkIcon::MarkIcon(QWidget* parent)
    : QWidget(parent)
{
}

void MarkIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Leaves one pixel free on each side: a 48 x 48 widget paints the mark into 46 x 46 starting
    // at (1, 1).
    ui::brand::drawMark(painter, QRectF(1, 1, width() - 2, height() - 2));
}

// A manifest without an entry for this platform yields a default Asset here; the dialog still
// opens, and startDownload reports the gap when the address turns out empty.
UpdateDialog::UpdateDialog(const Manifest& manifest, Need need, Context context, QWidget* parent)
    : QDialog(parent)
    , manifest_(manifest)
    , asset_(manifest.platforms.value(platformKey()))
    , need_(need)
    , context_(context)
    , downloadFolder_(downloadFolder())
    , allowLoopback_(session().allowLoopback)
    , title_(new QLabel(this))
    , version_(mutedLine(this))
    , message_(new QLabel(this))
    , notes_(new QTextBrowser(this))
    , progress_(new QProgressBar(this))
    , progressLine_(mutedLine(this))
    , detail_(mutedLine(this))
    , primary_(new QPushButton(this))
    , secondary_(new QPushButton(this))
{
    const QString from = Settings::appVersion();
    const QString to = manifest_.latest;
    const platform::updateinstall::Signing signing = platform::updateinstall::signingFor(asset_, session());
    // Captures copies and not the dialog, since the function is called on the worker thread, where
    // the dialog's members and widgets must not be touched.
    prepare_ = [from, to, signing](const QString& path) {
        return platform::updateinstall::prepare(path, from, to, signing);
    };

    setWindowTitle(tr("ZEVO 업데이트"));
    setModal(true);
    setMinimumWidth(560);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(22, 20, 22, 16);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    auto* mark = new MarkIcon(this);
    mark->setFixedSize(48, 48);
    header->addWidget(mark, 0, Qt::AlignTop);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(3);
    title_->setObjectName(QStringLiteral("updateTitle"));
    title_->setFont(theme::uiFont(17, true));
    title_->setText(tr("ZEVO %1이(가) 나왔습니다").arg(manifest_.latest));
    heading->addWidget(title_);
    version_->setObjectName(QStringLiteral("updateVersion"));
    version_->setText(need_ == Need::Mandatory ? tr("지금 버전 %1 · 꼭 설치해야 하는 업데이트").arg(from)
                                               : tr("지금 버전 %1 · 선택 업데이트").arg(from));
    heading->addWidget(version_);
    header->addLayout(heading, 1);
    column->addLayout(header);

    message_->setObjectName(QStringLiteral("updateMessage"));
    message_->setWordWrap(true);
    message_->setFont(theme::bodyFont());
    column->addWidget(message_);

    auto* notesHeading = new QLabel(tr("바뀐 것"), this);
    notesHeading->setFont(theme::uiFont(12, true));
    column->addWidget(notesHeading);
    notes_->setObjectName(QStringLiteral("updateNotes"));
    notes_->setReadOnly(true);
    notes_->setOpenLinks(false);
    notes_->setOpenExternalLinks(false);
    notes_->setFont(theme::bodyFont());
    notes_->setMinimumHeight(130);
    const QString notes = pickNotes(manifest_.notes, uiLanguage()).trimmed();
    // Set as plain text, so any markup in the manifest's notes appears as characters and is not
    // interpreted.
    notes_->setPlainText(notes.isEmpty() ? tr("(안내 없음)") : notes);
    column->addWidget(notes_, 1);

    progress_->setObjectName(QStringLiteral("updateProgress"));
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    progress_->setFixedHeight(10);
    column->addWidget(progress_);
    progressLine_->setObjectName(QStringLiteral("updateProgressLine"));
    column->addWidget(progressLine_);
    detail_->setObjectName(QStringLiteral("updateDetail"));
    detail_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(detail_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {primary_, secondary_}) {
        button->setMinimumSize(120, 32);
        buttons->addWidget(button);
    }
    primary_->setObjectName(QStringLiteral("updatePrimary"));
    primary_->setDefault(true);
    primary_->setAutoDefault(true);
    secondary_->setObjectName(QStringLiteral("updateSecondary"));
    // With auto-default off, Enter goes to the primary button even while this one has the focus.
    secondary_->setAutoDefault(false);
    column->addLayout(buttons);
    connect(primary_, &QPushButton::clicked, this, &UpdateDialog::primaryClicked);
    connect(secondary_, &QPushButton::clicked, this, &UpdateDialog::secondaryClicked);

    // state_ already holds Prompt, but the call is still needed: it gives the message and buttons
    // their texts and hides the progress and detail lines. It comes last because it touches
    // widgets built above.
    setState(Prompt);
}

UpdateDialog::~UpdateDialog()
{
    // The downloader (a child) lets go of its transfer when destroyed; a
    // staging in progress is waited for.
    if (worker_)
        worker_->wait();
}

// A requested click also bypasses the display check, so that run goes through the real dialog. One
// click is enough at start-up: it begins the download, and onPrepared accepts without asking again
// when the context is Startup.
int UpdateDialog::runForStartup(const Manifest& manifest, Need need, bool clickPrimary)
{
    if (!ui::hasDisplay() && !clickPrimary) {
        qInfo("Update: no display, the update dialog is not shown");
        return need == Need::Mandatory ? Quit : Continue;
    }
    UpdateDialog dialog(manifest, need, Startup);
    QTimer click;
    if (clickPrimary) {
        click.setSingleShot(true);
        click.setTimerType(Qt::PreciseTimer);
        connect(&click, &QTimer::timeout, &dialog, [&dialog] { dialog.primary_->click(); });
        // Started before exec but fires inside it, as the timer needs the dialog's event loop.
        click.start(kTestClickMs);
    }
    dialog.exec();
    return dialog.outcome();
}

// The one combination in which refusing means quitting. The same mandatory update opened from the
// settings page can be put off, and the program goes on.
bool UpdateDialog::mandatoryAtStart() const
{
    return context_ == Startup && need_ == Need::Mandatory;
}

QString UpdateDialog::laterText() const
{
    return mandatoryAtStart() ? tr("종료") : tr("나중에");
}

QString UpdateDialog::promptText() const
{
    if (mandatoryAtStart())
        return tr("이 업데이트를 설치해야 ZEVO를 쓸 수 있습니다. [지금 업데이트]를 누르면 내려받아 확인한 뒤 설치하고 "
                  "새 버전으로 다시 엽니다.");
    if (context_ == Startup)
        return tr("[지금 업데이트]를 누르면 내려받아 확인한 뒤 설치하고 새 버전으로 다시 엽니다. [나중에]를 누르면 지금 "
                  "버전으로 시작합니다.");
    QString text = tr("내려받아 확인한 다음 ZEVO를 닫고 설치합니다. 설치가 끝나면 새 버전이 열립니다.");
    if (need_ == Need::Mandatory)
        text += QLatin1Char(' ') + tr("다음에 시작할 때는 이 업데이트를 꼭 설치해야 합니다.");
    return text;
}

// Error expects its message and detail to be set beforehand, as showError does, and Manual expects
// its detail from onPrepared; the other states bring all their own texts. While Preparing both
// buttons are hidden, so nothing but the busy bar is left.
void UpdateDialog::setState(State state)
{
    state_ = state;
    progress_->setVisible(state == Downloading || state == Preparing);
    progressLine_->setVisible(state == Downloading);
    detail_->setVisible(state == Error || state == Manual);
    primary_->setVisible(state != Downloading && state != Preparing);
    secondary_->setVisible(state != Preparing && state != Manual);
    primary_->setEnabled(true);
    switch (state) {
    case Prompt:
        message_->setText(promptText());
        primary_->setText(tr("지금 업데이트"));
        secondary_->setText(laterText());
        primary_->setFocus();
        break;
    case Downloading:
        message_->setText(tr("내려받는 중..."));
        // Preparing leaves the range at 0 to 0, so a retry after a failed preparation needs the
        // thousandths back before a value means anything.
        progress_->setRange(0, 1000);
        progress_->setValue(0);
        progressLine_->setText(QStringLiteral("%1 / %2").arg(sizeText(0), sizeText(asset_.size)));
        secondary_->setText(mandatoryAtStart() ? tr("취소하고 종료") : tr("취소"));
        break;
    case Preparing:
        message_->setText(tr("내려받은 파일을 확인했습니다(크기·SHA-256). 설치를 준비하는 중..."));
        // An empty range turns the bar into a busy indicator, as staging reports no progress.
        progress_->setRange(0, 0);
        break;
    case Ready:
        message_->setText(
            tr("준비가 끝났습니다. [닫고 설치]를 누르면 ZEVO를 닫고 설치한 뒤 새 버전으로 다시 엽니다."));
        primary_->setText(tr("닫고 설치"));
        secondary_->setText(tr("나중에"));
        primary_->setFocus();
        break;
    case Error:
        primary_->setText(tr("다시 시도"));
        secondary_->setText(laterText());
        primary_->setFocus();
        break;
    case Manual:
        message_->setText(platform::updateinstall::current().unmoved
                              ? tr("ZEVO가 디스크 이미지나 다운로드 폴더에서 바로 실행되고 있어 자동으로 바꿀 수 "
                                   "없습니다. 내려받은 패키지가 있는 폴더를 열었습니다: 패키지를 풀어 그 안의 "
                                   "\"ZEVO\" 폴더를 설치한 ZEVO 폴더 위에 덮어쓴 뒤, 그 폴더에서 ZEVO를 여세요. "
                                   "그러면 다음부터 자동으로 업데이트됩니다.")
                              : tr("ZEVO를 자동으로 바꾸지 못했습니다(폴더 권한 또는 설치하지 않은 복사본). 내려받은 "
                                   "패키지가 있는 폴더를 열었습니다: 패키지를 풀어 그 안의 \"ZEVO\" 폴더를 설치한 "
                                   "ZEVO 폴더 위에 덮어쓴 뒤 ZEVO를 다시 여세요."));
        primary_->setText(tr("확인"));
        break;
    }
    // Emitted last, so a listener finds the new state, texts and visibility already in place.
    emit stateChanged(state);
}

// Uses done and not reject, because reject is overridden to act like a button and would lead back
// here.
void UpdateDialog::closeByNeed()
{
    clearPendingInstall();
    outcome_ = mandatoryAtStart() ? Quit : Continue;
    done(QDialog::Rejected);
}

// Error starts again with the download whatever had failed, so a failed preparation also fetches
// the package anew. The two busy states do nothing, which matters because the method is public and
// can be called while the button is hidden.
void UpdateDialog::primaryClicked()
{
    switch (state_) {
    case Prompt:
    case Error:
        startDownload();
        break;
    case Ready:
        // The pending install must be set before the dialog closes with Install, since that
        // outcome tells the opener it is there.
        setPendingInstall(pending_);
        outcome_ = Install;
        accept();
        break;
    case Manual:
        // Nothing was replaced in this case, so a mandatory update at start-up still ends in Quit.
        outcome_ = mandatoryAtStart() ? Quit : Continue;
        done(QDialog::Rejected);
        break;
    case Downloading:
    case Preparing:
        break;
    }
}

void UpdateDialog::secondaryClicked()
{
    switch (state_) {
    case Prompt:
    case Ready:
    case Error:
        closeByNeed();
        break;
    case Downloading:
        // Only asks for the stop. The state stays Downloading until onFinished receives Cancelled
        // and either closes the dialog or returns to the prompt.
        if (downloader_)
            downloader_->cancel();
        break;
    case Preparing:
    case Manual:
        break;
    }
}

// Escape and the window's close button arrive here, and they act like the button that suits the
// state. During Preparing the request is dropped, which keeps the dialog open until the staging
// has ended.
void UpdateDialog::reject()
{
    switch (state_) {
    case Preparing:
        break;
    case Manual:
        primaryClicked();
        break;
    default:
        secondaryClicked();
        break;
    }
}

void UpdateDialog::startDownload()
{
    if (asset_.url.isEmpty()) {
        showError(tr("이 운영체제용 파일이 목록에 없습니다."), platformKey());
        return;
    }
    // Created on the first attempt and reused for retries, so the signals are connected once and a
    // second attempt does not report twice.
    if (!downloader_) {
        downloader_ = new Downloader(this);
        connect(downloader_, &Downloader::progress, this, &UpdateDialog::showProgress);
        connect(downloader_, &Downloader::finished, this, &UpdateDialog::onFinished);
    }
    // The state changes before the start, so a result delivered from within start would not be
    // overwritten by Downloading.
    setState(Downloading);
    qInfo("Update: downloading %s (%lld bytes)", qPrintable(asset_.url.toString()), asset_.size);
    downloader_->start(asset_, downloadFolder_, allowLoopback_, kTransferTimeoutMs);
}

void UpdateDialog::showProgress(qint64 received, qint64 total, double bytesPerSecond)
{
    // Multiplies before dividing, as the integer quotient alone would stay 0 until the end:
    // 5242880 of 20971520 bytes gives 250. A total below 1 shows 0 and avoids dividing by zero.
    progress_->setValue(total < 1 ? 0 : int(received * 1000 / total));
    progressLine_->setText(QStringLiteral("%1 / %2 · %3/s")
                               .arg(sizeText(received), sizeText(total), sizeText(qint64(bytesPerSecond))));
}

// The string is the package's path on success and the error text otherwise. Success moves on to
// staging; each failure except a cancellation ends in showError, with the raw error as the detail
// below a readable message.
void UpdateDialog::onFinished(bool ok, const QString& pathOrError, Downloader::Failure failure)
{
    if (ok) {
        qInfo("Update: %s verified (size %lld, SHA-256 %s)", qPrintable(pathOrError), asset_.size,
              asset_.sha256.constData());
        startPrepare(pathOrError);
        return;
    }
    qWarning("Update: download failed: %s", qPrintable(pathOrError));
    switch (failure) {
    case Downloader::Cancelled:
        // Cancelling a mandatory update at start-up closes the program at once, as the button's
        // text announced; in the other cases the offer returns and can be accepted again.
        if (mandatoryAtStart()) {
            outcome_ = Quit;
            done(QDialog::Rejected);
        } else {
            setState(Prompt);
        }
        break;
    case Downloader::Hash:
        showError(tr("내려받은 파일이 손상되었습니다(SHA-256이 맞지 않음). 파일을 지웠습니다."), pathOrError);
        break;
    case Downloader::Size:
        showError(tr("내려받은 파일의 크기가 맞지 않습니다. 파일을 지웠습니다."), pathOrError);
        break;
    case Downloader::NotAllowed:
        showError(tr("허용되지 않은 주소입니다.") + QLatin1Char(' ') + updateHost() + tr("의 https 주소만 받습니다."),
                  pathOrError);
        break;
    case Downloader::Disk:
        showError(tr("임시 폴더에 쓸 수 없습니다."), pathOrError);
        break;
    default:
        showError(tr("내려받지 못했습니다. 인터넷 연결을 확인하고 다시 시도하세요."), pathOrError);
        break;
    }
}

// The worker writes the shared result and the GUI thread reads it only after finished, so no lock
// is needed. Shared ownership keeps it alive for both lambdas, and the staging function is copied
// so the thread does not read prepare_.
void UpdateDialog::startPrepare(const QString& path)
{
    setState(Preparing);
    auto result = std::make_shared<platform::updateinstall::Prepared>();
    QThread* thread = QThread::create([result, prepare = prepare_, path] { *result = prepare(path); });
    thread->setParent(this);
    // A guarded pointer: it becomes null once deleteLater has removed the thread, so the
    // destructor waits only for a thread that still exists.
    worker_ = thread;
    // Naming the dialog as context makes the call queued to the GUI thread, where onPrepared may
    // touch widgets, and drops it if the dialog is gone.
    connect(thread, &QThread::finished, this, [this, thread, result] {
        thread->deleteLater();
        onPrepared(*result);
    });
    thread->start(QThread::InheritPriority);
}

// The manual case is tested first and so takes precedence over ok. It opens the package's folder
// for the user, and a failure to do so is appended to the detail, not treated as an error of its
// own.
void UpdateDialog::onPrepared(const platform::updateinstall::Prepared& prepared)
{
    if (prepared.manual) {
        qInfo("Update: installing by hand (%s)", qPrintable(prepared.error));
        QString openError;
        QString detail = prepared.error;
        if (!platform::updateinstall::openManual(prepared.imagePath, &openError))
            detail += QStringLiteral("; ") + openError;
        detail_->setText(detail);
        setState(Manual);
        return;
    }
    if (prepared.ok) {
        pending_.fromVersion = prepared.fromVersion;
        pending_.toVersion = prepared.toVersion;
        pending_.imagePath = prepared.imagePath;
        pending_.stagedBundle = prepared.stagedBundle;
        pending_.bundlePath = prepared.bundlePath;
        pending_.mode = prepared.mode;
        // From the settings page the program is in use, so Ready waits for a second click before
        // anything is committed. At start-up the first click already covers the install, and the
        // dialog accepts straight away.
        if (context_ == SettingsPage) {
            setState(Ready);
        } else {
            setPendingInstall(pending_);
            outcome_ = Install;
            accept();
        }
        return;
    }
    qWarning("Update: preparing failed: %s", qPrintable(prepared.error));
    showError(tr("설치를 준비하지 못했습니다."), prepared.error);
}

// The texts are filled in before the state changes, because setState leaves both alone for Error
// and then makes the detail visible.
void UpdateDialog::showError(const QString& message, const QString& detail)
{
    message_->setText(message);
    detail_->setText(detail);
    setState(Error);
}

QString UpdateDialog::uiLanguage()
{
    return tr("ko");
}

// Counts 1048576 bytes to the megabyte: 1572864 gives "1.5 MB", and 0 gives "0.0 MB".
QString UpdateDialog::sizeText(qint64 bytes)
{
    return QStringLiteral("%1 MB").arg(double(bytes) / 1048576.0, 0, 'f', 1);
}

// This and the readers below take their values from the widgets, so they return what the dialog
// currently holds for display, even in a line that is hidden.
QString UpdateDialog::titleText() const
{
    return title_->text();
}

QString UpdateDialog::messageText() const
{
    return message_->text();
}

QString UpdateDialog::progressText() const
{
    return progressLine_->text();
}

QString UpdateDialog::notesText() const
{
    return notes_->toPlainText();
}

int UpdateDialog::progressValue() const
{
    return progress_->value();
}

} // namespace tolv::update

#include "moc_updatedialog.cpp"
