/*
 * Asks the operator for a replacement source and passes it to the engine as one text value.
 * changeInputSource() looks the input up, askSource() picks the dialog by input type, and the
 * answer goes out through callFunction(). An empty string means "no answer" all the way through,
 * so cancelling at any step ends before the engine is called.
 */
#include "ui/desk/changesource.h"

#include "engine/engine.h"
#include "ui/kit/parts/addinputparts.h"
#include "ui/kit/callfunction.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

namespace tolv::ui {

namespace {

// The chosen file, or empty; the dialog starts in the folder of the
// input's current file (the working folder when it has none).
QString askFile(const InputItem& input, const QString& caption, const QString& filter, QWidget* parent)
{
    // An input file C:/clips/a.mp4 opens the dialog in C:/clips.
    const QString folder = input.file.isEmpty() ? QDir::currentPath() : QFileInfo(input.file).absolutePath();
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) yields an empty string for an empty list, which callers treat like a cancel.
    return dialog.selectedFiles().value(0);
}

QString askText(const QString& caption, QWidget* parent)
{
    bool ok = false;
    const QString text = QInputDialog::getText(
        parent, caption, QObject::tr("새 소스 (입력 추가 값, 예: Video|C:\\clip.mp4)"), QLineEdit::Normal, QString(), &ok);
    // Text of nothing but spaces is trimmed to empty and so counts as a cancel too.
    return ok ? text.trimmed() : QString();
}

QString askSource(Engine& engine, const InputItem& input, const QString& caption, QWidget* parent)
{
    switch (input.type) {
    case InputType::Image: {
        const QString path = askFile(
            input, caption, QObject::tr("이미지 (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.webp);;모든 파일 (*)"),
            parent);
        // The empty path is caught before the prefix goes on: a bare "Image|" is not empty and
        // would pass the check in changeInputSource(). The prefix follows the input's present
        // type, not the extension of the chosen file.
        return path.isEmpty() ? QString() : QStringLiteral("Image|") + path;
    }
    case InputType::Video: {
        const QString path = askFile(input, caption,
                                     QObject::tr("비디오·오디오 (*.mp4 *.mov *.mkv *.avi *.mxf *.wmv *.mpg *.ts *.mp3 "
                                                 "*.wav *.m4a);;모든 파일 (*)"),
                                     parent);
        return path.isEmpty() ? QString() : QStringLiteral("Video|") + path;
    }
    case InputType::Camera:
    case InputType::AudioInput:
    case InputType::Title:
    case InputType::Graphic:
        // The add-input folder's dialogs; without them (a start-up without
        // that folder) the value is typed like any other.
        if (addInputParts().sourceDialog)
            return addInputParts().sourceDialog(engine, input, caption, parent);
        return askText(caption, parent);
    default: return askText(caption, parent);
    }
}

} // namespace

bool changeInputSource(Engine& engine, const QUuid& key, QWidget* parent)
{
    const InputItem* item = engine.input(key);
    if (!item)
        return false;
    const QString caption = QObject::tr("소스 바꾸기");
    // A copy: the input list may change while a dialog runs.
    const InputItem input = *item;
    const QString value = askSource(engine, input, caption, parent);
    if (value.isEmpty())
        return false;
    // The input is named by its key, not by the copy taken before the dialog, so the copy only
    // serves to choose and fill the dialog.
    const FunctionResult result
        = callFunction(engine, QStringLiteral("ChangeInputSource"), key.toString(QUuid::WithoutBraces), value);
    if (!result.ok)
        QMessageBox::warning(parent, caption, result.message, QMessageBox::Ok);
    return result.ok;
}

} // namespace tolv::ui
