// The title editor's presets file: "내보내기" writes the input's presets as
// a CSV file (titles::writePresetRecords), "가져오기" appends the presets of
// such a file through TitlePresetImport.
#include "engine/engine.h"
#include "platform/files.h"
#include "titles/titlepresets.h"
#include "ui/kit/dialog.h"
#include "ui/titles/titleeditor.h"

#include <QFileDialog>
#include <QMessageBox>

namespace tolv::ui {

namespace {

// The largest presets file read.
constexpr qint64 kMaxPresetsFileBytes = 16LL << 20;

} // namespace

void TitleEditor::exportPresets()
{
    const InputItem* item = input();
    if (!item || item->titleData.presets.isEmpty())
        return;
    const QString title = tr("프리셋 내보내기");
    const QString path = withSaveSuffix(
        this, title, QFileDialog::getSaveFileName(this, title, platform::files::documentsFolder(), tr("CSV (*.csv)")),
        {".csv"});
    if (path.isEmpty())
        return;
    item = input();
    if (!item)
        return;
    // Written whole and atomically: a failed write leaves the file that
    // stood there as it was, and says why.
    QString error;
    if (!platform::files::writeAtomic(path, titles::writePresetRecords(item->titleData.presets).toUtf8(), &error))
        QMessageBox::warning(this, windowTitle(), tr("프리셋 파일을 쓰지 못했습니다: %1").arg(error));
}

void TitleEditor::importPresets()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("프리셋 가져오기"), platform::files::documentsFolder(),
                                                      tr("CSV (*.csv);;모든 파일 (*)"));
    if (path.isEmpty())
        return;
    QByteArray bytes;
    QString error;
    if (!platform::files::readRegular(path, kMaxPresetsFileBytes, &bytes, &error)) {
        QMessageBox::warning(this, windowTitle(), tr("프리셋 파일을 읽지 못했습니다: %1").arg(error));
        return;
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const FunctionResult result = dispatchInput(QStringLiteral("TitlePresetImport"), QString::fromUtf8(bytes));
    if (!result.ok)
        QMessageBox::warning(this, windowTitle(), result.message);
    refreshPresets();
}

} // namespace tolv::ui
