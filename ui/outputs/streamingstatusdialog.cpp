#include "ui/outputs/streamingstatusdialog.h"

#include "engine/settings/outputchoices.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tolv::ui {

namespace {

constexpr int kSlots = 5;
constexpr int kLogLinesKept = 1000;

StreamingStatusDialog::Source managerSource(media::OutputManager& outputs)
{
    media::OutputManager* manager = &outputs;
    return {[manager](int slot) { return manager->streamInfo(slot); },
            [manager](int slot) { return manager->streamLog(slot); }};
}

// Where the new lines of `log` start when it is `shown` with lines added at
// the end and perhaps some of the oldest gone; -1 when it is not, or when
// nothing is shown yet.
qsizetype grownFrom(const QList<QString>& shown, const QList<QString>& log)
{
    if (shown.isEmpty())
        return -1;
    // The newest line equal to the last one shown ends the old part:
    // log[0..last] must be the newest lines of shown, and some must follow.
    const qsizetype last = log.lastIndexOf(shown.last());
    const qsizetype count = last + 1;
    if (last < 0 || count > shown.size() || count == log.size())
        return -1;
    for (qsizetype i = 0; i < count; ++i) {
        if (log[i] != shown[shown.size() - count + i])
            return -1;
    }
    return count;
}

} // namespace

StreamingStatusDialog::StreamingStatusDialog(Engine& engine, media::OutputManager& outputs, int slot, QWidget* parent)
    : StreamingStatusDialog(engine, managerSource(outputs), slot, parent)
{
}

StreamingStatusDialog::StreamingStatusDialog(Engine& engine, Source source, int slot, QWidget* parent)
    : QDialog(parent)
    , engine_(engine)
    , source_(std::move(source))
    , slot_(slot)
{
    setWindowTitle(tr("송출 로그"));
    resize(640, 420);
    auto* layout = new QVBoxLayout(this);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("streamStatus"));
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(status_);
    log_ = new QPlainTextEdit(this);
    log_->setObjectName(QStringLiteral("streamLog"));
    log_->setReadOnly(true);
    log_->setMaximumBlockCount(kLogLinesKept);
    layout->addWidget(log_, 1);
    auto* buttons = new QHBoxLayout;
    auto* folder = new QPushButton(tr("로그 파일 보기"), this);
    folder->setObjectName(QStringLiteral("logFolder"));
    auto* close = new QPushButton(tr("닫기"), this);
    close->setObjectName(QStringLiteral("close"));
    buttons->addWidget(folder);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(folder, &QPushButton::clicked, this, [] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(media::OutputManager::streamLogFolder()));
    });
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &StreamingStatusDialog::refresh);
    timer_->start();
    refresh();
}

QString StreamingStatusDialog::uptimeText(qint64 ms)
{
    ms = std::max<qint64>(ms, 0);
    return QStringLiteral("%1:%2:%3")
        .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'));
}

void StreamingStatusDialog::refresh()
{
    QStringList lines;
    for (int n = 0; n < kSlots; ++n) {
        const media::OutputManager::StreamInfo info = source_.info(n);
        if (info.status == StreamStatus::Off && n != slot_)
            continue;
        lines.append(tr("스트림 %1: %2  %3  %4  %5 kbps  프레임 %6  드롭 %7  재연결 %8  %9")
                         .arg(QString::number(n + 1), outputs::statusName(info.status), info.url,
                              uptimeText(info.liveMs), QString::number(std::llround(info.kbps)),
                              QString::number(info.frames), QString::number(info.dropped),
                              QString::number(info.attempts), info.encoder));
    }
    status_->setText(lines.join(QLatin1Char('\n')));

    // The view shows the log as it is (its last kLogLinesKept lines). A log
    // that only grew, its oldest lines perhaps gone, loses those lines from
    // the view's top and gets its new lines appended, instead of a new text
    // of all the lines.
    QList<QString> log = source_.log(slot_);
    if (log.size() > kLogLinesKept)
        log = log.mid(log.size() - kLogLinesKept);
    if (log == shownLog_)
        return;
    const qsizetype from = grownFrom(shownLog_, log);
    if (from >= 0) {
        if (const qsizetype gone = shownLog_.size() - from; gone > 0) {
            QTextCursor cursor(log_->document());
            cursor.movePosition(QTextCursor::Start);
            cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, int(gone));
            cursor.removeSelectedText();
        }
        QString added;
        for (qsizetype i = from; i < log.size(); ++i) {
            if (i > from)
                added += QLatin1Char('\n');
            added += log[i];
        }
        log_->appendPlainText(added);
    } else {
        log_->setPlainText(log.join(QLatin1Char('\n')));
    }
    shownLog_ = log;
    ++logReplacements_;
}

} // namespace tolv::ui

#include "moc_streamingstatusdialog.cpp"
