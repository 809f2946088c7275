#include "ui/audio/audiodialogs.h"

#include "audio/audioengine.h"
#include "engine/engine.h"
#include "engine/model/audio/audiobuses.h"
#include "ui/audio/audiowindow.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/panelcontext.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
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
    resize(560, 420);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("입력 필터"), this));
    filter_ = new QComboBox(this);
    filter_->addItem(tr("모든 입력"), -1);
    filter_->addItem(tr("비디오·오디오 파일"), int(InputType::Video));
    filter_->addItem(tr("카메라"), int(InputType::Camera));
    filter_->addItem(tr("오디오 장치"), int(InputType::AudioInput));
    top->addWidget(filter_);
    top->addStretch(1);
    layout->addLayout(top);
    table_ = new QTableWidget(this);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->verticalHeader()->hide();
    layout->addWidget(table_, 1);
    auto* close = new QPushButton(tr("닫기"), this);
    close->setAutoDefault(false);
    layout->addWidget(close, 0, Qt::AlignRight);

    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(filter_, &QComboBox::currentIndexChanged, this, &AudioBusManagerDialog::rebuild);
    connect(table_, &QTableWidget::cellClicked, this, &AudioBusManagerDialog::cellClicked);
    Engine& engine = context.engine();
    connect(&engine, &Engine::stateChanged, this, &AudioBusManagerDialog::rebuild);
    connect(&engine, &Engine::inputsChanged, this, &AudioBusManagerDialog::rebuild);
    connect(&engine, &Engine::settingsChanged, this, &AudioBusManagerDialog::rebuild);
    rebuild();
}

void AudioBusManagerDialog::rebuild()
{
    if (rebuilding_)
        return;
    rebuilding_ = true;
    const Engine& engine = context().engine();
    busColumns_ = {0};
    for (int bus = 1; bus <= kAudioBuses; ++bus) {
        if (engine.audioBusEnabled(bus))
            busColumns_.append(bus);
    }
    QStringList headers{tr("입력")};
    for (const int bus : std::as_const(busColumns_))
        headers.append(bus == 0 ? tr("M") : audioBusLetter(bus));
    headers.append(QString());
    table_->setColumnCount(int(headers.size()));
    table_->setHorizontalHeaderLabels(headers);
    QHeaderView* header = table_->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < int(headers.size()); ++column) {
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        table_->setColumnWidth(column, 34);
    }

    const int type = filter_->currentData().toInt();
    QList<const InputItem*> rows;
    for (const InputItem& input : engine.state().inputs) {
        if (input.hasAudio && (type == -1 || int(input.type) == type))
            rows.append(&input);
    }
    table_->setRowCount(int(rows.size()));
    const QColor onText(6, 32, 27);
    const QColor onBack(46, 196, 182);
    const QColor offBack = theme::palette().button;
    for (int row = 0; row < int(rows.size()); ++row) {
        const InputItem& input = *rows.at(row);
        auto* name = new QTableWidgetItem(QStringLiteral("%1  %2").arg(engine.numberOf(input.key)).arg(input.title));
        name->setData(Qt::UserRole, input.key);
        table_->setItem(row, 0, name);
        for (int i = 0; i < int(busColumns_.size()); ++i) {
            const int bus = busColumns_.at(i);
            const bool on = bus == 0 ? input.sendToMaster : bool((input.audio.busses >> (bus - 1)) & 1);
            auto* cell = new QTableWidgetItem(on ? (bus == 0 ? QStringLiteral("M") : audioBusLetter(bus)) : QString());
            cell->setTextAlignment(Qt::AlignCenter);
            cell->setForeground(on ? onText : QColor(Qt::white));
            cell->setBackground(on ? onBack : offBack);
            table_->setItem(row, i + 1, cell);
        }
        auto* gear = new QTableWidgetItem(QStringLiteral("⚙"));
        gear->setTextAlignment(Qt::AlignCenter);
        gear->setToolTip(tr("버스 믹서"));
        table_->setItem(row, int(busColumns_.size()) + 1, gear);
    }
    rebuilding_ = false;
}

void AudioBusManagerDialog::cellClicked(int row, int column)
{
    const QTableWidgetItem* name = table_->item(row, 0);
    if (column == 0 || !name)
        return;
    const QUuid key = name->data(Qt::UserRole).toUuid();
    if (column == int(busColumns_.size()) + 1) {
        if (AudioSettingsWindow* window = AudioSettingsWindow::openFor(context(), key, parentWidget()))
            window->tabs()->setCurrentIndex(7);
        return;
    }
    if (column < 1 || column > int(busColumns_.size()))
        return;
    const int bus = busColumns_.at(column - 1);
    callFunction(context().engine(), QStringLiteral("AudioBus"), key.toString(QUuid::WithoutBraces),
                 bus == 0 ? QStringLiteral("M") : audioBusLetter(bus));
}

} // namespace tolv::ui

#include "moc_audiodialogs.cpp"
