#pragma once
// tolv::ui::ActivatorDialog ("액티베이터 편집"): edits one MIDI feedback
// rule: the control kind, channel and note range (learnt from the device
// with "찾기..."), the event, the input (by id or, ticked, by its position),
// the feedback type, the output device and the local flag. A device the
// rule names that is not connected is listed last.
//
// Threads: GUI thread only (the hub's learn callback arrives there).

#include "engine/model/activatordef.h"

#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

namespace tolv {

class Engine;

namespace ui {

class ActivatorDialog : public QDialog {
    Q_OBJECT

public:
    ActivatorDialog(const ActivatorDef& rule, Engine& engine, const QList<QString>& devices, QWidget* parent);

    ActivatorDef result() const;

private:
    void learn();

    Engine& engine_;
    ActivatorDef rule_;
    QComboBox* control_;
    QSpinBox* channel_;
    QSpinBox* noteFrom_;
    QSpinBox* noteTo_;
    QComboBox* event_;
    QComboBox* input_;
    QCheckBox* byNumber_;
    QComboBox* type_;
    QComboBox* device_;
    QCheckBox* local_;
    QLabel* status_;
};

} // namespace ui
} // namespace tolv
