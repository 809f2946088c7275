/*
 * Shows and edits the AI audio settings of one input, which is looked up by its key on each
 * update. The widgets are built once; after that, engine signals copy the engine's state into
 * them, and the user's changes go out as engine function calls instead of being written to the
 * input. State and settings changes refresh the whole page, meter changes only the live lines. A
 * shared flag marks the time in which the page fills its own widgets, so that filling them sends
 * no command.
 */
#include "ui/ai/aiaudioinputpage.h"

#include "audio/aiaudioconfig.h"
#include "audio/mixer/mixerparams.h"
#include "engine/engine.h"
#include "engine/model/inputitem.h"
#include "media/capturehub.h"
#include "ui/ai/aiaudioui.h"
#include "ui/kit/callfunction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace tolv::ui {

namespace {

QString pageTr(const char* text)
{
    return QCoreApplication::translate("tolv::ui::AiAudioInputPage", text);
}

// The live lines are refreshed at each meter signal; comparing first avoids a new layout and
// repaint for the same text.
void setIfChanged(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

} // namespace

AiAudioInputPage::AiAudioInputPage(Engine& engine, const QUuid& key, QWidget* parent)
    : QWidget(parent)
    , engine_(engine)
    , key_(key)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(8);

    enabled_ = new QCheckBox(pageTr("AI 사용"), this);
    enabled_->setObjectName(QStringLiteral("aiEnabled"));
    layout->addWidget(enabled_);
    layout->addWidget(AiAudioUi::hintLabel(
        pageTr("기본은 꺼짐(수동 믹스)입니다. 켜면 AI가 페이더 앞의 단계에서만 이 입력의 크기를 맞춥니다. "
           "페이더는 움직이지 않으며 최종 크기는 페이더 × AI 단계입니다."),
        this));

    QList<QLabel*> rowLabels;
    // Hands back the label so that a caller can hide it along with its field, and collects it for
    // the common width set further down.
    auto addRow = [&](const QString& name, QWidget* field) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        auto* label = new QLabel(name, this);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        row->addWidget(label, 0, Qt::AlignTop);
        row->addWidget(field, 1);
        layout->addLayout(row);
        rowLabels << label;
        return label;
    };

    // The wrapper takes the row's full width and its stretch fills the rest, so the role box does
    // not spread across the page.
    auto* roleField = new QWidget(this);
    auto* roleLayout = new QHBoxLayout(roleField);
    roleLayout->setContentsMargins(0, 0, 0, 0);
    roles_ = new AudioRoleBox(engine, key, false, roleField);
    roles_->setMinimumWidth(240);
    roleLayout->addWidget(roles_);
    roleLayout->addStretch(1);
    addRow(pageTr("역할"), roleField);
    roleHint_ = AiAudioUi::hintLabel(QString(), this);
    layout->addWidget(roleHint_);

    channelRow_ = new QWidget(this);
    auto* channelLayout = new QHBoxLayout(channelRow_);
    channelLayout->setContentsMargins(0, 0, 0, 0);
    channels_ = new QComboBox(channelRow_);
    channels_->setObjectName(QStringLiteral("aiDeviceChannels"));
    channels_->setMinimumWidth(140);
    channelInfo_ = new QLabel(channelRow_);
    channelInfo_->setObjectName(QStringLiteral("aiDeviceChannelInfo"));
    channelLayout->addWidget(channels_);
    channelLayout->addWidget(channelInfo_, 1);
    channelLabel_ = addRow(pageTr("장치 채널"), channelRow_);

    live_ = new QLabel(this);
    live_->setObjectName(QStringLiteral("aiLive"));
    addRow(pageTr("지금"), live_);
    liveHint_ = AiAudioUi::hintLabel(QString(), this);
    liveHint_->setObjectName(QStringLiteral("aiLiveHint"));
    layout->addWidget(liveHint_);
    layout->addStretch(1);

    // Each row has its own layout, so the columns line up only because all labels get the widest
    // one's width: 36, 84 and 40 all become 84. This has to follow the last addRow.
    int labelWidth = 0;
    for (QLabel* label : rowLabels)
        labelWidth = std::max(labelWidth, label->sizeHint().width());
    for (QLabel* label : rowLabels)
        label->setFixedWidth(labelWidth);

    // `toggled` also fires when refresh calls setChecked; without the flag that would send the
    // state just read back to the engine as a command.
    connect(enabled_, &QCheckBox::toggled, this, [this](bool on) {
        if (!syncing_)
            callFunction(engine_, on ? QStringLiteral("AudioAIOn") : QStringLiteral("AudioAIOff"),
                         key_.toString(QUuid::WithoutBraces));
    });
    // The item's data holds the channel text without the translated label, and that is what the
    // function receives.
    connect(channels_, &QComboBox::activated, this, [this] {
        if (!syncing_)
            callFunction(engine_, QStringLiteral("SetAudioInputChannels"), key_.toString(QUuid::WithoutBraces),
                         channels_->currentData().toString());
    });
    connect(&engine_, &Engine::stateChanged, this, &AiAudioInputPage::refresh);
    connect(&engine_, &Engine::settingsChanged, this, &AiAudioInputPage::refresh);
    connect(&engine_, &Engine::metersChanged, this, &AiAudioInputPage::refreshLive);
    refresh();
}

void AiAudioInputPage::refresh()
{
    const InputItem* input = engine_.input(key_);
    // Without the input the page keeps what it last showed.
    if (!input)
        return;
    // Must be cleared again on every way out of this function; a return before that would leave
    // the page deaf to the user.
    syncing_ = true;
    enabled_->setChecked(input->aiAudio);

    switch (input->audioRole.kind) {
    case AudioRoleKind::Bgm:
        setIfChanged(roleHint_, pageTr("BGM: 출력에 나가는 AI 마이크에서 말소리가 나오면 줄였다가, 말이 끝나면 되돌립니다 "
                                   "(설정 > 오디오 > AI 오디오)."));
        break;
    case AudioRoleKind::Mic:
        setIfChanged(roleHint_, pageTr("MIC: 말소리를 다른 AI 마이크와 같은 크기(목표 %1 LUFS)로 맞춥니다. "
                                   "말할 때만 배우고 쉬는 동안은 그대로 둡니다.")
                                    .arg(QString::number(aiAudioConfig(engine_.settings()).targetLufs, 'f', 0)));
        break;
    default:
        setIfChanged(roleHint_, pageTr("MIC 또는 BGM을 고르면 AI가 동작합니다. 역할이 없으면 AI를 켜도 아무것도 바꾸지 않습니다."));
        break;
    }

    const bool selectable = hasSelectableDeviceChannels(*input);
    channelRow_->setVisible(selectable);
    channelLabel_->setVisible(selectable);
    if (selectable) {
        // A camera names its sound device separately; for other types the input's device is the
        // sound device.
        const QString device = input->type == InputType::Camera ? input->audioDeviceId : input->deviceId;
        const int n = media::captureDeviceChannels(device);
        // The list is rebuilt only when the channel count changes, so an ordinary refresh leaves
        // its items alone.
        if (n != deviceChannels_) {
            deviceChannels_ = n;
            channels_->clear();
            // A missing device, one channel and two channels all offer the choices for two.
            for (const DeviceChannels& choice : deviceChannelChoices(n < 3 ? 2 : n))
                channels_->addItem(pageTr("채널 %1").arg(choice.text()), choice.text());
            // Calls translate directly because the plural form of %n needs the number, which
            // pageTr does not pass on.
            channelInfo_->setText(n <= 0 ? pageTr("장치를 찾을 수 없습니다") : QCoreApplication::translate("tolv::ui::AiAudioInputPage", "이 장치: %n채널", nullptr, n));
        }
        const QString current = input->deviceChannels.text();
        int index = channels_->findData(current, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // A stored choice that the list lacks, such as one for more channels than the device now
        // has, is added at the end. Otherwise the box would show a choice that is not in force.
        if (index < 0) {
            channels_->addItem(pageTr("채널 %1").arg(current), current);
            index = channels_->count() - 1;
        }
        channels_->setCurrentIndex(index);
    }
    syncing_ = false;
    // Brings the live lines in step with a changed switch or role at once, without waiting for the
    // next meter signal.
    refreshLive();
}

// Writes only to labels, which send nothing to the engine, so it needs no syncing flag.
void AiAudioInputPage::refreshLive()
{
    const InputItem* input = engine_.input(key_);
    if (!input)
        return;
    QString live;
    QString hint;
    const audio::AiLiveState& now = input->aiLive;
    if (!input->aiAudio) {
        live = pageTr("AI 꺼짐: 소리를 바꾸지 않습니다");
    } else if (input->audioRole.kind == AudioRoleKind::Mic) {
        live = pageTr("AI 게인 %1").arg(AiAudioUi::gainText(now.aiGainDb)) + QStringLiteral(" · ")
            + (now.talking ? pageTr("말소리 감지") : pageTr("조용함 (게인 유지)"));
        // Worked out anew at each call, since it depends on the engine's state and settings as
        // well as on the input.
        const audio::OutputReach reach = audio::audibleInOutput(engine_.state(), engine_.settings(), *input);
        hint = reach.audible ? pageTr("출력에 나갑니다: 말하면 BGM을 줄입니다")
                             : pageTr("BGM을 줄이지 않습니다: %1").arg(AiAudioUi::reachText(reach.block));
    } else if (input->audioRole.kind == AudioRoleKind::Bgm) {
        live = pageTr("AI 단계 %1").arg(AiAudioUi::gainText(now.aiGainDb)) + QStringLiteral(" · ")
            + (now.ducking ? pageTr("말소리 아래로 줄임") : pageTr("말소리 없음"));
    } else {
        live = pageTr("역할이 없어 AI가 동작하지 않습니다");
    }
    setIfChanged(live_, live);
    // Routes without a hint pass an empty text, which clears the one left from an earlier role.
    setIfChanged(liveHint_, hint);
}

} // namespace tolv::ui
