#pragma once
// tolv::ui::StreamSettingsDialog ("스트림 설정"): the modal dialog in which
// the operator edits the receiving settings of one stream input on the
// kit's stream rows (streamrows.h: type, address, buffer, low latency, the
// SRT rows, audio track, hardware decoder, listen address; the rows follow
// the type and hidden rows keep their values).
//
// It shows a snapshot taken when it is built. OK compares every field with
// the input's settings at that moment and sends one SetStreamProperty per
// changed field, in a fixed order; the refusals of one OK appear together
// in one warning box, the accepted calls stay. A stored type, key length or
// audio track the lists do not offer is shown as an extra last item, so an
// untouched OK sends nothing. Cancel sends nothing.
//
// Threads: GUI thread only.

#include <QDialog>
#include <QUuid>

namespace tolv {

class Engine;

namespace ui {

class DeskInputWindows;
class StreamRows;

class StreamSettingsDialog : public QDialog {
    Q_OBJECT

public:
    StreamSettingsDialog(Engine& engine, const QUuid& key, QWidget* parent);

    // The desk's input windows for the other window folders: this dialog
    // run modally and the virtual set menu (virtualsetform.h).
    static DeskInputWindows& inputWindows();

    // Sends the changed fields (nothing when the input is gone).
    void apply();

private:
    Engine& engine_;
    QUuid key_;
    StreamRows* rows_ = nullptr;
};

} // namespace ui
} // namespace tolv
