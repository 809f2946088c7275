#pragma once
// The add-input dialogs, in their least forms until the add-input picker
// and its pages are built:
// - tolv::ui::InputSelectDialog, the add-input picker: its type names,
//   the AddInput value of a dropped file and addTo are real; the dialog
//   itself offers no page yet, so exec rejects and addInputValue is empty.
// - tolv::ui::CameraInputDialog and tolv::ui::AudioInputDialog, the quick
//   camera and audio device dialogs: they find no device and exec rejects.
//
// Threads: GUI thread only.

#include "engine/model/functioncall.h"

#include <QDialog>
#include <QString>

namespace tolv {

class Engine;

namespace ui {

class InputSelectDialog : public QDialog {
    Q_OBJECT

public:
    // The picker's input types (their numbers are the settings' and the
    // menus'): 0 camera, 1 video, 2 list, 3 image, 4 photos, 10
    // presentation, 13 Zoom, 14 audio file, 15 audio device, 19 title,
    // 20 comments, 23 colour.
    using Type = int;

    InputSelectDialog(int inputCount, QWidget* parent, Engine* engine);

    void selectType(Type type) { type_ = type; }
    Type selectedType() const { return type_; }
    // The colour page's choice (3: the graphic).
    void setColourMode(int mode) { colourMode_ = mode; }
    int colourMode() const { return colourMode_; }
    // The AddInput value of the filled page; empty while nothing is chosen.
    QString addInputValue() const { return QString(); }
    // The input number the operator asked for; 0 for the end.
    int number() const { return 0; }
    // No page can be filled yet: rejected at once.
    int exec() override;

    // The translated name of a type: 0 "카메라", 1 "비디오", 2 "목록",
    // 3 "이미지", 4 "사진", 10 "파워포인트 / Keynote", 13 "Zoom", 14 "오디오
    // 파일", 15 "오디오 장치", 19 "타이틀", 20 "댓글", 23 "색"; empty for others.
    static QString typeName(Type type);
    // "Video|", "Image|" or "AudioFile|" and the absolute path with "/" for
    // a file of a known suffix (any case); empty for others and folders.
    static QString addInputValueForFile(const QString& path);
    // "AddInput" with the value; then, when it succeeded, the value is not
    // a replay, 0 < number < the input count and the engine names the new
    // input, "MoveInput" of that input to number, whose answer is returned.
    static FunctionResult addTo(Engine& engine, const QString& value, int number);

private:
    Type type_ = -1;
    int colourMode_ = -1;
};

class CameraInputDialog : public QDialog {
    Q_OBJECT

public:
    CameraInputDialog(QWidget* parent, bool embedded);
    // Video input devices were found (none yet).
    bool foundDevices = false;
    QString addInputValue() const { return QString(); }
    int exec() override;
};

class AudioInputDialog : public QDialog {
    Q_OBJECT

public:
    AudioInputDialog(QWidget* parent, bool embedded);
    bool hasDevice() const { return false; }
    QString addInputValue() const { return QString(); }
    int exec() override;
};

} // namespace ui
} // namespace tolv
