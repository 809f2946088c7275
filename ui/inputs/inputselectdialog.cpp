#include "ui/inputs/inputselectdialog.h"

#include "engine/engine.h"
#include "ui/theme/callfunction.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace tolv::ui {

InputSelectDialog::InputSelectDialog(int, QWidget* parent, Engine*)
    : QDialog(parent)
{
}

int InputSelectDialog::exec()
{
    reject();
    return QDialog::Rejected;
}

QString InputSelectDialog::typeName(Type type)
{
    static const QHash<int, const char*> names{
        {0, "카메라"},  {1, "비디오"},      {2, "목록"},        {3, "이미지"}, {4, "사진"},  {10, "파워포인트 / Keynote"},
        {13, "Zoom"}, {14, "오디오 파일"}, {15, "오디오 장치"}, {19, "타이틀"}, {20, "댓글"}, {23, "색"},
    };
    const char* name = names.value(type, nullptr);
    return name ? tr(name) : QString();
}

QString InputSelectDialog::addInputValueForFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return QString();
    static const QStringList video{"mp4", "mov", "m4v", "mkv", "avi", "wmv", "mpg", "mpeg", "mxf", "ts"};
    static const QStringList image{"png", "jpg", "jpeg", "bmp", "gif", "tif", "tiff", "webp"};
    static const QStringList audio{"mp3", "wav", "m4a", "aac", "flac", "ogg", "wma"};
    const QString suffix = info.suffix().toLower();
    const QString file = QDir::fromNativeSeparators(info.absoluteFilePath());
    if (video.contains(suffix))
        return QStringLiteral("Video|") + file;
    if (image.contains(suffix))
        return QStringLiteral("Image|") + file;
    if (audio.contains(suffix))
        return QStringLiteral("AudioFile|") + file;
    return QString();
}

FunctionResult InputSelectDialog::addTo(Engine& engine, const QString& value, int number)
{
    const FunctionResult added = callFunction(engine, QStringLiteral("AddInput"), QString(), value);
    const QUuid key = engine.lastAddedKey();
    if (!added.ok || value.startsWith(QStringLiteral("Replay|"), Qt::CaseInsensitive) || number <= 0
        || number >= engine.state().inputs.size() || key.isNull())
        return added;
    return callFunction(engine, QStringLiteral("MoveInput"), key.toString(QUuid::WithoutBraces),
                        QString::number(number));
}

CameraInputDialog::CameraInputDialog(QWidget* parent, bool)
    : QDialog(parent)
{
}

int CameraInputDialog::exec()
{
    reject();
    return QDialog::Rejected;
}

AudioInputDialog::AudioInputDialog(QWidget* parent, bool)
    : QDialog(parent)
{
}

int AudioInputDialog::exec()
{
    reject();
    return QDialog::Rejected;
}

} // namespace tolv::ui

#include "moc_inputselectdialog.cpp"
