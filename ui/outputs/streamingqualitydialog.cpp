/*
 * Builds a form from one stream's quality and the settings shared by all streams, then turns the
 * controls back into values on request. The constructor fills the controls and keeps the given
 * quality; quality() starts from that copy and lays the edited fields over it, while storeShared()
 * writes the shared fields into a configuration the caller supplies. Closing the dialog stores
 * nothing by itself, so the caller has to call both readers after it is accepted.
 */
#include "ui/outputs/streamingqualitydialog.h"

#include "audio/outputaudiochoices.h"
#include "engine/settings/outputchoices.h"
#include "media/encode/libavoutput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>

#include <limits>

namespace tolv::ui {

namespace {

// A list of choices set to a stored text: the item of exactly that text;
// without one an editable list shows the text and a fixed list stays on its
// first item.
QComboBox* choiceList(const QStringList& choices, const QString& current, QWidget* parent, bool editable = false)
{
    auto* list = new QComboBox(parent);
    list->setEditable(editable);
    list->addItems(choices);
    // The match is exact, so a stored "h264" does not select "H264".
    const int at = list->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at >= 0)
        list->setCurrentIndex(at);
    else if (editable)
        list->setEditText(current);
    return list;
}

QStringList numbers(int from, int to)
{
    // Both ends are included: numbers(1, 32) gives 32 entries, and from above to gives an empty
    // list.
    QStringList out;
    for (int n = from; n <= to; ++n)
        out.append(QString::number(n));
    return out;
}

// A decimal whole number that fits 32 bits, or `fallback`.
int wholeNumber(const QString& text, int fallback = 0)
{
    // Empty text, "12.5" and "3000000000" all fail the conversion and give the fallback.
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : fallback;
}

} // namespace

StreamingQualityDialog::StreamingQualityDialog(const StreamQuality& quality, const StreamingConfig& streaming,
                                               QWidget* parent)
    : QDialog(parent)
    , given_(quality)
{
    setWindowTitle(tr("송출 품질"));
    auto* form = new QFormLayout(this);

    // The only editable list: any bitrate can be typed here, which is why quality() checks the
    // number again.
    videoKbps_ = choiceList(outputs::videoBitrates(), QString::number(quality.videoKbps), this, true);
    form->addRow(tr("비디오 비트레이트 (kbps)"), videoKbps_);
    size_ = new QLineEdit(QStringLiteral("%1 x %2").arg(quality.width).arg(quality.height), this);
    form->addRow(tr("인코딩 크기"), size_);
    audioKbps_ = choiceList(outputs::audioBitrates(), QString::number(quality.audioKbps), this);
    form->addRow(tr("오디오 비트레이트 (kbps)"), audioKbps_);
    // Sources count from 1 and list items from 0; quality() adds the 1 back. Source 3 is shown as
    // "Output 3" at index 2.
    source_ = choiceList({QStringLiteral("Output 1"), QStringLiteral("Output 2"), QStringLiteral("Output 3"),
                          QStringLiteral("Output 4")},
                         QStringLiteral("Output %1").arg(quality.source), this);
    form->addRow(tr("비디오 > 소스"), source_);

    format_ = choiceList({QStringLiteral("H264"), QStringLiteral("AV1"), QStringLiteral("HEVC")}, quality.format, this);
    format_->setObjectName(QStringLiteral("streamFormat"));
    // A format without an encoder here cannot be chosen; a stored one is
    // still shown, since the program selects it, not the operator.
    if (auto* model = qobject_cast<QStandardItemModel*>(format_->model())) {
        // Runs after the stored format was selected. Clearing the flags stops the operator from
        // picking an item but does not move the current index, so a stored format without an
        // encoder stays selected and is returned by quality().
        for (int i = 0; i < format_->count(); ++i) {
            const QString name = format_->itemText(i);
            if (media::LibavOutput::hasEncoderFor(name))
                continue;
            QStandardItem* item = model->item(i);
            item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
            item->setToolTip(tr("이 컴퓨터에는 %1 인코더가 없습니다 (Apple silicon에는 AV1 하드웨어 인코더가 없음)").arg(name));
        }
    }
    form->addRow(tr("비디오 > 형식"), format_);
    profile_ = choiceList({QStringLiteral("Baseline"), QStringLiteral("Main"), QStringLiteral("High")}, quality.profile,
                          this);
    form->addRow(tr("비디오 > 프로필"), profile_);
    level_ = choiceList(outputs::levels(), quality.level, this);
    form->addRow(tr("비디오 > 레벨"), level_);
    // The two encoder kinds have different preset names. The list is picked once, from the quality
    // given at construction, and no control here changes the encoder kind.
    preset_ = choiceList(quality.hardwareEncoder ? outputs::nvencPresets() : outputs::x264Presets(), quality.preset,
                         this);
    form->addRow(tr("비디오 > 프리셋"), preset_);
    crop_ = choiceList({QStringLiteral("Original"), QStringLiteral("Square (1:1)"), QStringLiteral("Vertical (9:16)")},
                       quality.crop, this);
    form->addRow(tr("비디오 > 화면 비율 / 자르기"), crop_);
    // Shown for information only: the list is disabled and not kept in a member, and quality()
    // writes AAC into the custom name itself.
    auto* audioFormat = choiceList({QStringLiteral("AAC")}, QStringLiteral("AAC"), this);
    audioFormat->setEnabled(false);
    form->addRow(tr("오디오 > 형식"), audioFormat);
    audioChannels_ = choiceList(streamingAudioChoices(), quality.audioChannels, this);
    audioChannels_->setToolTip(tr("송출할 믹스: 마스터, 버스 하나 또는 버스 조합(채널을 나란히). 여러 채널을 받지 않는 "
                                  "서비스가 많으니 보통은 마스터나 버스 하나를 쓰세요."));
    form->addRow(tr("오디오 > 채널"), audioChannels_);

    auto* shared = new QLabel(tr("모든 스트림 공통 설정"), this);
    QFont bold = shared->font();
    bold.setWeight(QFont::Bold);
    shared->setFont(bold);
    form->addRow(shared);
    // The 'g' format drops trailing zeros, so 2.0 is looked up as "2" and 2.5 as "2.5"; the
    // choices must be spelled the same way to be found.
    keyframe_ = choiceList(outputs::keyframeChoices(), QString::number(streaming.keyframeSec, 'g', 6), this);
    form->addRow(tr("키프레임 간격 (초)"), keyframe_);
    delay_ = choiceList(outputs::streamDelays(), QString::number(streaming.delaySec), this);
    delay_->setToolTip(tr("송출 지연은 아직 적용되지 않습니다 (값만 저장)"));
    form->addRow(tr("송출 지연 (초)"), delay_);
    threads_ = choiceList(numbers(1, 32), QString::number(streaming.threads), this);
    form->addRow(tr("스레드"), threads_);
    networkBuffer_ = choiceList(numbers(1, 60), QString::number(streaming.networkBufferSec), this);
    form->addRow(tr("네트워크 버퍼 (초)"), networkBuffer_);

    auto* checks = new QHBoxLayout;
    strictCbr_ = new QCheckBox(tr("엄격한 CBR"), this);
    strictCbr_->setChecked(streaming.strictCbr);
    nalCbr_ = new QCheckBox(tr("NAL CBR"), this);
    nalCbr_->setChecked(streaming.nalCbr);
    keyframeAligned_ = new QCheckBox(tr("키프레임 정렬"), this);
    keyframeAligned_->setChecked(streaming.keyframeAligned);
    checks->addWidget(strictCbr_);
    checks->addWidget(nalCbr_);
    checks->addWidget(keyframeAligned_);
    form->addRow(checks);

    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(tr("저장"), this);
    save->setObjectName(QStringLiteral("save"));
    // Enter saves. Cancel gives up auto-default below, so it does not take over as the default
    // button when it gets the focus.
    save->setDefault(true);
    auto* cancel = new QPushButton(tr("취소"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    form->addRow(buttons);
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

StreamQuality StreamingQualityDialog::quality() const
{
    // Fields without a control, such as hardwareEncoder, keep the given values this way.
    StreamQuality q = given_;
    // Text that is not a number and anything below 50 both become 50; "6000" stays 6000.
    q.videoKbps = std::max(wholeNumber(videoKbps_->currentText(), 50), 50);

    // "1920 x 1080", "1920X1080", "1920xx1080": blanks go, the pieces
    // between the x are the two sides.
    QString size = size_->text();
    size.remove(QLatin1Char(' '));
    const QStringList sides = size.split(QLatin1Char('x'), Qt::SkipEmptyParts, Qt::CaseInsensitive);
    // Three pieces, as in "1920x1080x2", or only one leave the given size in force.
    if (sides.size() == 2) {
        bool okWidth = false;
        bool okHeight = false;
        const int width = sides[0].toInt(&okWidth, 10);
        const int height = sides[1].toInt(&okHeight, 10);
        // The sides change together or not at all: "1280 x 8" fails on the height, so the given
        // width stays too.
        if (okWidth && okHeight && width >= 16 && height >= 16) {
            q.width = width;
            q.height = height;
        }
    }

    q.audioKbps = wholeNumber(audioKbps_->currentText());
    // Undoes the shift between list index and source number: index 2 is source 3.
    q.source = source_->currentIndex() + 1;
    q.format = format_->currentText();
    q.profile = profile_->currentText();
    q.level = level_->currentText();
    q.preset = preset_->currentText();
    q.crop = crop_->currentText();
    q.audioChannels = audioChannels_->currentText();
    // q still carries the given name here, so only edited values can make the two differ. An
    // unchanged quality keeps its name; a changed one is renamed after its values, for example
    // "Custom H264 1080p 6000kbps AAC 160kbps". The name has to be built last, once all the fields
    // it quotes are final.
    if (!(q == given_)) {
        q.name = QStringLiteral("Custom %1 %2p %3kbps AAC %4kbps")
                     .arg(q.format, QString::number(q.height), QString::number(q.videoKbps),
                          QString::number(q.audioKbps));
    }
    return q;
}

void StreamingQualityDialog::storeShared(StreamingConfig* config) const
{
    // Only the shared fields are overwritten; everything else in *config, the streams included,
    // stays as the caller passed it. A keyframe text that is not a number becomes 0.0, and the
    // whole numbers below likewise fall back to 0.
    bool ok = false;
    const double keyframe = keyframe_->currentText().toDouble(&ok);
    config->keyframeSec = ok ? keyframe : 0.0;
    config->delaySec = wholeNumber(delay_->currentText());
    config->threads = wholeNumber(threads_->currentText());
    config->networkBufferSec = wholeNumber(networkBuffer_->currentText());
    config->strictCbr = strictCbr_->isChecked();
    config->nalCbr = nalCbr_->isChecked();
    config->keyframeAligned = keyframeAligned_->isChecked();
}

} // namespace tolv::ui

#include "moc_streamingqualitydialog.cpp"
