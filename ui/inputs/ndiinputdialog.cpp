#include "ui/inputs/ndiinputdialog.h"

#include "engine/engine.h"
#include "ndi/ndibackend.h"
#include "ndi/ndidiscovery.h"
#include "ndi/ndiimage.h"
#include "ndi/ndisource.h"
#include "ndi/ndistatus.h"
#include "ui/kit/callfunction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

constexpr int kRefreshMs = 500;

QHash<QUuid, QPointer<NdiInputDialog>>& openDialogs()
{
    static QHash<QUuid, QPointer<NdiInputDialog>> dialogs;
    return dialogs;
}

// The input's source: its name, else its address.
QString currentSource(const InputItem& input)
{
    return input.ndiSource.isEmpty() ? input.ndiUrl : input.ndiSource;
}

QString keyText(const QUuid& key)
{
    return key.toString(QUuid::WithoutBraces);
}

struct Switch {
    const char* function;
    bool InputItem::*flag;
};

// The four receive options in the order the window and the menu show them.
const Switch kSwitches[] = {
    {"SetNDILowBandwidth", &InputItem::ndiLowBandwidth},
    {"SetNDIAudioOnly", &InputItem::ndiAudioOnly},
    {"SetNDIAudio", &InputItem::ndiAudio},
    {"SetNDILowLatency", &InputItem::ndiLowLatency},
};

QString switchText(int i)
{
    switch (i) {
    case 0: return NdiInputDialog::tr("낮은 대역폭 모드");
    case 1: return NdiInputDialog::tr("오디오만");
    case 2: return NdiInputDialog::tr("소리 받기");
    default: return NdiInputDialog::tr("낮은 지연");
    }
}

QString stateText(const ndi::InputStatus& status)
{
    switch (status.state) {
    case ndi::ReceiverState::Stopped: return NdiInputDialog::tr("멈춤");
    case ndi::ReceiverState::Unavailable:
        return NdiInputDialog::tr("NDI®를 쓸 수 없습니다: %1").arg(media::ndiProblemText(status.problem));
    case ndi::ReceiverState::Connecting: return NdiInputDialog::tr("연결하는 중");
    case ndi::ReceiverState::NoSource: return NdiInputDialog::tr("소스를 찾을 수 없음");
    case ndi::ReceiverState::Receiving: return NdiInputDialog::tr("받는 중");
    }
    return QString();
}

QString detailLines(const ndi::InputStatus& status)
{
    const ndi::ReceiverStats& stats = status.stats;
    QStringList lines;
    if (stats.width > 0) {
        const double nominal = stats.frameRateD < 1 ? 0.0 : double(stats.frameRateN) / stats.frameRateD;
        lines << NdiInputDialog::tr("영상: %1x%2, %3 fps (받는 중 %4 fps), %5")
                     .arg(stats.width)
                     .arg(stats.height)
                     .arg(nominal, 0, 'f', 2)
                     .arg(stats.fps, 0, 'f', 1)
                     .arg(ndi::fourccName(stats.fourcc));
        lines << NdiInputDialog::tr("받은 프레임 %1, 건너뜀 %2, 놓침 %3")
                     .arg(stats.videoFrames)
                     .arg(stats.skippedFrames)
                     .arg(stats.droppedFrames);
    }
    if (stats.audioChannels > 0)
        lines << NdiInputDialog::tr("소리: %n채널, %2 Hz", nullptr, stats.audioChannels).arg(stats.audioSampleRate);
    if (!status.source.url.isEmpty())
        lines << NdiInputDialog::tr("주소: %1").arg(status.source.url);
    const QString tally = stats.tallyProgram   ? NdiInputDialog::tr("프로그램")
                          : stats.tallyPreview ? NdiInputDialog::tr("미리보기")
                                               : NdiInputDialog::tr("꺼짐");
    lines << NdiInputDialog::tr("탈리: %1").arg(tally);
    if (stats.connects > 1)
        lines << NdiInputDialog::tr("다시 연결 %n번", nullptr, stats.connects - 1);
    return lines.join(QLatin1Char('\n'));
}

QLabel* linkLabel(QWidget* parent)
{
    auto* link = new QLabel(QStringLiteral("NDI®: ") + ndi::linkHtml(), parent);
    link->setObjectName(QStringLiteral("ndiLink"));
    link->setTextFormat(Qt::RichText);
    link->setOpenExternalLinks(true);
    return link;
}

} // namespace

NdiInputDialog* NdiInputDialog::openFor(Engine& engine, const QUuid& key, QWidget* parent)
{
    QPointer<NdiInputDialog>& slot = openDialogs()[key];
    // A closed window waits for its deletion; it is not shown again.
    if (!slot || slot->isHidden()) {
        slot = new NdiInputDialog(engine, key, parent);
        slot->setAttribute(Qt::WA_DeleteOnClose);
    }
    NdiInputDialog* dialog = slot.data();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

NdiInputDialog::NdiInputDialog(Engine& engine, const QUuid& key, QWidget* parent)
    : QDialog(parent)
    , engine_(engine)
    , key_(key)
{
    setObjectName(QStringLiteral("ndiInputDialog"));
    const InputItem* input = engine_.input(key_);
    setWindowTitle(tr("NDI® 입력 설정 - %1").arg(input ? input->title : QString()));

    auto* column = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    column->addLayout(form);

    auto* sourceRow = new QHBoxLayout;
    source_ = new QComboBox(this);
    source_->setObjectName(QStringLiteral("ndiSourceBox"));
    source_->setEditable(true);
    source_->setInsertPolicy(QComboBox::NoInsert);
    source_->setMinimumWidth(360);
    source_->setToolTip(
        tr("네트워크에서 찾은 NDI 소스, 또는 이름(\"컴퓨터 (소스)\")이나 보내는 쪽 주소(192.168.0.20:5961)"));
    sourceRow->addWidget(source_, 1);
    auto* change = new QPushButton(tr("바꾸기"), this);
    change->setObjectName(QStringLiteral("ndiChangeSource"));
    // Return in the box changes the source; it must not also press a button.
    change->setAutoDefault(false);
    sourceRow->addWidget(change);
    form->addRow(tr("소스:"), sourceRow);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("ndiInputStatus"));
    form->addRow(tr("상태:"), status_);
    detail_ = new QLabel(this);
    detail_->setObjectName(QStringLiteral("ndiInputDetail"));
    detail_->setWordWrap(true);
    detail_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(QString(), detail_);

    auto* options = new QHBoxLayout;
    QCheckBox** boxes[] = {&lowBandwidth_, &audioOnly_, &audio_, &lowLatency_};
    for (int i = 0; i < 4; ++i) {
        auto* box = new QCheckBox(switchText(i), this);
        options->addWidget(box);
        *boxes[i] = box;
        const QString function = QLatin1String(kSwitches[i].function);
        connect(box, &QCheckBox::toggled, this, [this, function](bool on) { setOption(function, on); });
    }
    lowBandwidth_->setToolTip(tr("보내는 쪽의 낮은 해상도 스트림(프록시)을 받습니다. 대역폭이 크게 줄어듭니다."));
    lowLatency_->setToolTip(tr("소리 버퍼를 100 ms에서 40 ms로 줄입니다. 네트워크가 안정적일 때만 켜세요."));
    options->addStretch();
    column->addLayout(options);

    auto* note = new QLabel(tr("옵션을 바꾸면 이 입력이 소스에 다시 연결합니다 (잠깐 끊김)."), this);
    note->setWordWrap(true);
    column->addWidget(note);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(linkLabel(this));
    bottom->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    close->setText(tr("닫기"));
    close->setAutoDefault(false);
    bottom->addWidget(buttons);
    column->addLayout(bottom);

    connect(change, &QPushButton::clicked, this, &NdiInputDialog::changeSource);
    connect(source_->lineEdit(), &QLineEdit::returnPressed, this, &NdiInputDialog::changeSource);
    const auto clearRefusal = [this] {
        if (refusal_.isEmpty())
            return;
        refusal_.clear();
        refresh();
    };
    connect(source_->lineEdit(), &QLineEdit::textEdited, this, clearRefusal);
    connect(source_, &QComboBox::textActivated, this, clearRefusal);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(&engine_, &Engine::stateChanged, this, &NdiInputDialog::refresh);

    ndi::Discovery* discovery = ndi::Discovery::instance();
    discovery->acquire();
    connect(discovery, &ndi::Discovery::sourcesChanged, this, &NdiInputDialog::fillSources);

    timer_ = new QTimer(this);
    timer_->setInterval(kRefreshMs);
    connect(timer_, &QTimer::timeout, this, &NdiInputDialog::refresh);
    timer_->start();

    fillSources();
    refresh();
}

NdiInputDialog::~NdiInputDialog()
{
    ndi::Discovery::instance()->release();
}

QString NdiInputDialog::statusText() const
{
    return status_->text();
}

QString NdiInputDialog::detailText() const
{
    return detail_->text();
}

void NdiInputDialog::refresh()
{
    const InputItem* input = engine_.input(key_);
    if (!input || input->type != InputType::NDI) {
        status_->setText(tr("이 입력은 더 이상 NDI 입력이 아닙니다."));
        return;
    }
    QCheckBox* const boxes[] = {lowBandwidth_, audioOnly_, audio_, lowLatency_};
    for (int i = 0; i < 4; ++i) {
        const QSignalBlocker block(boxes[i]);
        boxes[i]->setChecked(input->*kSwitches[i].flag);
    }
    audio_->setEnabled(!input->ndiAudioOnly);

    const bool typing = source_->hasFocus() || source_->lineEdit()->hasFocus();
    if (!typing && source_->currentText().trimmed().isEmpty())
        source_->setEditText(currentSource(*input));

    ndi::InputStatus status;
    if (!ndi::inputStatus(key_, &status)) {
        status_->setText(refusal_.isEmpty() ? tr("멈춤") : refusal_);
        detail_->clear();
        return;
    }
    status_->setText(refusal_.isEmpty() ? stateText(status) : refusal_);
    detail_->setText(detailLines(status));
}

void NdiInputDialog::fillSources()
{
    const InputItem* input = engine_.input(key_);
    const QString current = input ? currentSource(*input) : QString();
    const QString typed = source_->currentText().trimmed();
    {
        const QSignalBlocker block(source_);
        source_->clear();
        QStringList names = ndi::Discovery::instance()->names();
        if (!current.isEmpty() && !names.contains(current, Qt::CaseInsensitive))
            names.prepend(current);
        source_->addItems(names);
    }
    source_->setEditText(typed.isEmpty() ? current : typed);
}

void NdiInputDialog::changeSource()
{
    const QString text = source_->currentText().trimmed();
    const InputItem* input = engine_.input(key_);
    if (text.isEmpty() || !input)
        return;
    if (text == currentSource(*input))
        return;
    const FunctionResult result =
        callFunction(engine_, QStringLiteral("NDISelectSourceByName"), keyText(key_), text);
    refusal_ = result.ok ? QString()
                         : tr("소스를 바꿀 수 없습니다: 이름(\"컴퓨터 (소스)\")이나 주소(호스트:포트)를 적으세요.");
    refresh();
}

void NdiInputDialog::setOption(const QString& function, bool on)
{
    callFunction(engine_, function, keyText(key_), on ? QStringLiteral("On") : QStringLiteral("Off"));
    refresh();
}

namespace ndiui {

std::unique_ptr<QMenu> inputMenu(QWidget* parent, Engine& engine, const InputItem& item)
{
    auto menu = std::make_unique<QMenu>(parent);
    Engine* const target = &engine;
    const QUuid key = item.key;
    const QPointer<QWidget> window(parent ? parent->window() : nullptr);
    QObject::connect(menu->addAction(NdiInputDialog::tr("NDI® 설정...")), &QAction::triggered, menu.get(),
                     [target, key, window] { NdiInputDialog::openFor(*target, key, window); });
    menu->addSeparator();
    for (int i = 0; i < 4; ++i) {
        QAction* action = menu->addAction(switchText(i));
        action->setCheckable(true);
        action->setChecked(item.*kSwitches[i].flag);
        const QString function = QLatin1String(kSwitches[i].function);
        QObject::connect(action, &QAction::triggered, menu.get(),
                         [target, key, function] { callFunction(*target, function, keyText(key)); });
    }
    menu->addSeparator();
    QObject::connect(menu->addAction(QStringLiteral("NDI®: ") + ndi::linkText()), &QAction::triggered, menu.get(),
                     [] { QDesktopServices::openUrl(QUrl(ndi::linkUrl())); });
    return menu;
}

} // namespace ndiui

} // namespace tolv::ui

#include "moc_ndiinputdialog.cpp"
