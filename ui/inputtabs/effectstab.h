#pragma once
// tolv::ui::EffectsTab: the Effects page of the input settings window. It
// lists the input's effects (blur, LUT, alpha mask) from top to bottom, each
// row checkable (on/off) and renamed by a double click, with buttons to add,
// remove and move them, and for the current effect its strength, its file
// and its area in output pixels. Every change is AddInputEffect,
// RemoveInputEffect, MoveInputEffect or SetInputEffect for the page's input;
// the list and controls are rebuilt from the input (VideoTab refresh). The
// current row is the only state kept between refreshes.
//
// Threads: GUI thread only.

#include "ui/inputtabs/videotab.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;

namespace tolv::ui {

class EffectsTab : public VideoTab {
    Q_OBJECT

public:
    EffectsTab(Engine& engine, const QUuid& input, QWidget* parent = nullptr);

    // Sends SetInputEffect "n,name,value" for the current effect; nothing
    // without one or while refreshing.
    void setProp(const QString& name, const QString& value);
    // Asks for the current effect's file (LUT or mask picture).
    void browse();
    // The current effect's number, 0 without one.
    int current() const;

protected:
    void refresh() override;

private:
    void add(const QString& type);
    void move(bool up);
    void rename(QListWidgetItem* item);

    QSize output_;
    QListWidget* list_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QWidget* strengthRow_ = nullptr;
    ValueSlider* strength_ = nullptr;
    QWidget* fileRow_ = nullptr;
    QLabel* fileName_ = nullptr;
    QList<ValueSlider*> area_;  // X1, Y1, X2, Y2
};

} // namespace tolv::ui
