/*
 * Builds the export form from the engine's replay state and turns it back into engine calls when
 * the user starts. The constructor reads the state a single time, so counts and defaults stay as
 * they were when the dialog opened. startExport stores the five choices first, because the start
 * call itself carries nothing but the folder. After that the manager's signals take over: progress
 * moves the bar, and finished shows the outcome and enables the button again.
 */
#include "ui/replay/replayexportdialog.h"

#include "engine/engine.h"
#include "engine/model/replaytext.h"
#include "replay/recordings/replayexporter.h"
#include "replay/replaymanager.h"
#include "ui/kit/callfunction.h"
#include "ui/replay/replaysessionform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tolv::replay {

namespace {

// An id other than the three tested here gets the low-quality label, so a new quality needs its
// own case before the final return.
QString qualityLabel(const QString& id)
{
    if (id == QLatin1String("Avi"))
        return QCoreApplication::translate("Replay", "AVI (모션 JPEG, 재압축 없음)");
    if (id == QLatin1String("MP4High"))
        return QCoreApplication::translate("Replay", "MP4 고화질");
    if (id == QLatin1String("MP4Medium"))
        return QCoreApplication::translate("Replay", "MP4 중간 화질");
    return QCoreApplication::translate("Replay", "MP4 저화질");
}

// Makes the item whose data equals value current; the first stays when none does.
void selectData(QComboBox* box, const QVariant& value)
{
    const int index = box->findData(value);
    box->setCurrentIndex(index >= 0 ? index : 0);
}

} // namespace

ReplayExportDialog::ReplayExportDialog(Engine& engine, ReplayManager* manager, QWidget* parent)
    : QDialog(parent)
    , engine_(engine)
    , manager_(manager)
{
    setWindowTitle(tr("리플레이 이벤트 내보내기"));
    resize(560, 360);
    const ReplayState& s = engine.state().replay;
    const ReplayExportOptions& options = s.exportOptions;
    // The stored list number is clamped before it indexes lists: a value past the end picks the
    // last list, a negative one the first.
    const ReplayEventList& list = s.lists[size_t(std::clamp(s.channels[size_t(currentChannel(s))].list, 0,
                                                            kReplayLists - 1))];

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    const auto label = [this, grid](int row, const QString& text) { grid->addWidget(new QLabel(text, this), row, 0); };

    label(0, tr("내보낼 폴더"));
    folder_ = new QLineEdit(QDir::toNativeSeparators(s.config.folder), this);
    grid->addWidget(folder_, 0, 1);
    auto* browse = new QPushButton(tr("찾아보기"), this);
    grid->addWidget(browse, 0, 2);
    connect(browse, &QPushButton::clicked, this, &ReplayExportDialog::browse);

    label(1, tr("이름"));
    name_ = new QLineEdit(options.name, this);
    grid->addWidget(name_, 1, 1, 1, 2);

    label(2, tr("품질"));
    quality_ = new QComboBox(this);
    // The translated label is for display; the id travels as item data, which is what startExport
    // sends and what the stored option is matched against.
    for (const QString& id : ReplayExporter::qualities())
        quality_->addItem(qualityLabel(id), id);
    selectData(quality_, options.quality);
    grid->addWidget(quality_, 2, 1, 1, 2);

    label(3, tr("오디오 소스"));
    audioSource_ = new QComboBox(this);
    for (const QString& id : audioSources())
        audioSource_->addItem(audioSourceLabel(id), id);
    selectData(audioSource_, options.audioSource);
    grid->addWidget(audioSource_, 3, 1, 1, 2);

    label(4, tr("오디오 채널"));
    channels_ = new QComboBox(this);
    // The data are the integers 2 and 4. Another stored number, say 6, falls back to the first
    // item, 2.
    channels_->addItem(QStringLiteral("2"), 2);
    channels_->addItem(QStringLiteral("4"), 4);
    selectData(channels_, options.audioChannels);
    grid->addWidget(channels_, 4, 1, 1, 2);

    label(5, tr("이벤트"));
    const int selectedCount = int(list.selected.size());
    // An event whose Out lies before its In is still open and has no end to export, so it is not
    // counted.
    const int allCount = int(std::count_if(list.events.begin(), list.events.end(),
                                           [](const ReplayEvent& e) { return e.outMs >= e.inMs; }));
    auto* events = new QHBoxLayout;
    // Both buttons share this dialog as parent, which makes them exclusive by Qt's default;
    // startExport can therefore test selected_ alone. With nothing selected, the other button
    // starts checked.
    selected_ = new QRadioButton(tr("선택 (%1)").arg(selectedCount), this);
    all_ = new QRadioButton(tr("모두 (%1)").arg(allCount), this);
    events->addWidget(selected_);
    events->addWidget(all_);
    events->addStretch();
    grid->addLayout(events, 5, 1, 1, 2);
    (selectedCount > 0 ? selected_ : all_)->setChecked(true);

    separate_ = new QCheckBox(tr("이벤트마다 따로 내보내기"), this);
    separate_->setChecked(options.separate);
    grid->addWidget(separate_, 6, 1, 1, 2);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("replayStatus"));
    status_->setWordWrap(true);
    layout->addWidget(status_);
    layout->addStretch();
    auto* bottom = new QHBoxLayout;
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    bottom->addWidget(progress_, 1);
    export_ = new QPushButton(tr("내보내기"), this);
    auto* cancel = new QPushButton(tr("취소"), this);
    bottom->addWidget(export_);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);
    connect(export_, &QPushButton::clicked, this, &ReplayExportDialog::startExport);
    connect(cancel, &QPushButton::clicked, this, &ReplayExportDialog::cancel);

    // The manager may be null. Its signals are not tied to the export started here, so a dialog
    // opened while an export runs follows that one too.
    if (manager_) {
        connect(manager_, &ReplayManager::exportProgress, this, &ReplayExportDialog::progress);
        connect(manager_, &ReplayManager::exportFinished, this, &ReplayExportDialog::finished);
    }
}

void ReplayExportDialog::startExport()
{
    const QStringList values = {
        QStringLiteral("ExportName,") + name_->text(),
        QStringLiteral("ExportQuality,") + quality_->currentData().toString(),
        QStringLiteral("ExportAudioSource,") + audioSource_->currentData().toString(),
        QStringLiteral("ExportAudioChannels,%1").arg(channels_->currentData().toInt()),
        QStringLiteral("ExportSeparate,") + (separate_->isChecked() ? QStringLiteral("True") : QStringLiteral("False")),
    };
    // The first refused property ends the attempt before an export starts; those stored earlier in
    // the loop keep their new values.
    for (const QString& value : values) {
        const FunctionResult r = ui::callFunction(engine_, QStringLiteral("SetReplayProperty"), QString(), value);
        if (!r.ok) {
            status_->setText(r.message);
            return;
        }
    }
    const QString function = selected_->isChecked() ? QStringLiteral("ReplayExportSelectedEvents")
                                                    : QStringLiteral("ReplayExportAllEvents");
    // The field shows native separators, so the path is trimmed and turned back to forward slashes
    // for the engine.
    const FunctionResult r =
        ui::callFunction(engine_, function, QString(), QDir::fromNativeSeparators(folder_->text().trimmed()));
    if (!r.ok) {
        status_->setText(tr("실패: %1").arg(r.message));
        return;
    }
    export_->setEnabled(false);
    progress_->setValue(0);
    status_->setText(tr("내보내는 중..."));
}

void ReplayExportDialog::browse()
{
    const QString chosen = ask.folder(this, tr("내보낼 폴더"), folder_->text());
    if (!chosen.isEmpty())
        folder_->setText(QDir::toNativeSeparators(chosen));
}

void ReplayExportDialog::cancel()
{
    // During an export the button asks the exporter to cancel and keeps the dialog open; otherwise
    // it closes the dialog.
    if (manager_ && manager_->exporter().isRunning()) {
        manager_->exporter().cancel();
        return;
    }
    reject();
}

void ReplayExportDialog::progress(int done, int total)
{
    // Whole percent, rounded down: 45 of 120 gives 4500 / 120 = 37. A total of zero shows 0
    // instead of dividing by it.
    progress_->setValue(total > 0 ? done * 100 / total : 0);
}

void ReplayExportDialog::finished(bool ok, const QString& text)
{
    // The bar jumps to 100 on success even if the last progress signal fell short, and back to 0
    // on failure.
    export_->setEnabled(true);
    progress_->setValue(ok ? 100 : 0);
    status_->setText(ok ? tr("완료: %1").arg(text) : tr("실패: %1").arg(text));
}

} // namespace tolv::replay

#include "moc_replayexportdialog.cpp"
