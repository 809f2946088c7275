#include "ui/audio/audiodialogs.h"

#include "audio/audioengine.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

namespace tolv::ui {

AudioEngineDialog::AudioEngineDialog(media::AudioEngine& audio, QWidget* parent)
    : QDialog(parent)
    , audio_(audio)
{
    setWindowTitle(tr("오디오 엔진"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    state_ = new QLabel(this);
    rate_ = new QLabel(this);
    depth_ = new QLabel(this);
    errors_ = new QLabel(this);
    form->addRow(tr("상태"), state_);
    form->addRow(tr("샘플 속도"), rate_);
    form->addRow(tr("비트 깊이"), depth_);
    form->addRow(tr("믹싱 오류"), errors_);
    layout->addLayout(form);

    table_ = new QTableWidget(0, 4, this);
    table_->setHorizontalHeaderLabels({tr("이름"), tr("샘플"), tr("버린 샘플 (읽기 / 쓰기)"), tr("지연")});
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < 4; ++column)
        table_->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(table_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* close = new QPushButton(tr("닫기"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(640, 360);

    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &AudioEngineDialog::refresh);
    timer->start(1000);
    refresh();
}

void AudioEngineDialog::refresh()
{
    const media::AudioEngineStatus status = audio_.status();
    state_->setText(status.running ? tr("실행 중") : tr("멈춤"));
    state_->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;")
                              .arg(status.running ? QStringLiteral("#3cd26e") : QStringLiteral("#ff2d3d")));
    rate_->setText(QStringLiteral("48000 Hz"));
    depth_->setText(tr("32비트 부동소수 (스테레오)"));
    errors_->setText(QString::number(status.resets));

    using Row = std::array<QString, 4>;
    QList<Row> rows;
    rows.append({tr("믹서"), QString::number(status.mixedFrames), QStringLiteral("0 / 0"), QStringLiteral("0 ms")});
    if (status.devices.isEmpty())
        rows.append({tr("출력 (장치 없음)"), QStringLiteral("0"), QStringLiteral("0 / 0"), QStringLiteral("0 ms")});
    for (const media::AudioDeviceStatus& device : status.devices) {
        QString feeds = device.feeds;
        feeds.replace(QStringLiteral("Master"), tr("마스터"));
        feeds.replace(QStringLiteral("Headphones"), tr("헤드폰"));
        feeds.replace(QStringLiteral("Bus "), tr("버스 "));
        rows.append({tr("출력: %1 (%2)").arg(feeds, device.description), QString::number(device.writtenFrames),
                     QStringLiteral("0 / %1").arg(device.droppedFrames), QStringLiteral("%1 ms").arg(device.bufferMs)});
    }
    for (const audio::AudioMixer::SourceStats& source : audio_.mixer().sourceStats()) {
        rows.append({source.name, QString::number(source.ring.read),
                     QStringLiteral("%1 / %2").arg(source.ring.silence).arg(source.ring.dropped),
                     QStringLiteral("%1 ms").arg(source.latencyMs)});
    }

    table_->setRowCount(int(rows.size()));
    for (int row = 0; row < int(rows.size()); ++row) {
        for (int column = 0; column < 4; ++column) {
            QTableWidgetItem* cell = table_->item(row, column);
            if (!cell) {
                cell = new QTableWidgetItem;
                table_->setItem(row, column, cell);
            }
            cell->setText(rows.at(row).at(std::size_t(column)));
            cell->setTextAlignment(column == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
        }
    }
}

AudioBusManagerDialog::AudioBusManagerDialog(PanelContext& context, QWidget* parent)
    : Dialog(context, parent)
{
    setWindowTitle(tr("오디오 버스 관리자"));
}

void AudioSettingsWindow::openFor(Engine&, const QUuid&, QWidget*) {}

} // namespace tolv::ui

#include "moc_audiodialogs.cpp"
