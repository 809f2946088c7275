#pragma once
// tolv::ui::NewsSourceTab, the input settings window's page "출처·가림": the
// input's source label (kind, provider, date and its style, reporter, a
// record-only URL, whether the label shows), the label as it is drawn on
// air with its text and the warnings that apply, and on the right the mask
// column (the list of masks, add and delete, the selected mask's method,
// strength, use, place and note). Every edit is one SourceSet call for the
// input with only the changed keys; the page redraws from the engine on
// inputsChanged and the news area's newsChanged, never from what it sent.
//
// Given the window's picture view, the page puts a tolv::ui::MaskDesigner
// over it (maskdesigner.h), shown only while the page is, on which masks
// are drawn, picked, moved and sized with the mouse.
//
// Threads: GUI thread only.

#include "engine/model/news/newsinput.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QUuid>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace tolv {
class Engine;
}

namespace tolv::ui {

class MaskDesigner;

class NewsSourceTab : public QWidget {
    Q_OBJECT

public:
    // pictureView null: no designer.
    NewsSourceTab(Engine& engine, const QUuid& key, QWidget* pictureView, QWidget* parent);
    ~NewsSourceTab() override;

    // Asks whether to hide an AI-generated source's label: true for Yes.
    // The default asks with a question box over the page's window.
    using Question = std::function<bool(QWidget* parent, const QString& title, const QString& text)>;
    void setQuestion(Question question) { question_ = std::move(question); }

    // Reloads every control from the engine; nothing without the input.
    void refresh();
    // Sends SourceSet for the input with this value; a refusal's message
    // goes to the warning line.
    void apply(const QString& value);
    QString labelPreviewText() const;
    QString warningText() const;

    // The masks: the selection (-1 for none) and the input's list as the
    // engine holds it (empty without the input).
    int selectedMask() const { return selectedMask_; }
    QList<news::SourceMask> masks() const;
    bool hasInput() const;
    const Engine& engine() const { return engine_; }
    // The overlay on the picture; null without a picture view.
    MaskDesigner* designer() const;

    void selectMask(int index);
    // Appends a new mosaic mask of that shape, at rect when it has a size
    // (else in the middle of the picture), selects it and sends the list.
    void addMask(bool ellipse, const QRectF& rect);
    // One rectangle per mask, in order: sends the list with them.
    void applyMasks(const QList<QRectF>& rects);

    // The value text of a mask list: {"masks":[...]} as compact JSON.
    static QString masksValue(const QList<news::SourceMask>& masks);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildMaskColumn();
    void connectControls();
    void refreshMasks(const QList<news::SourceMask>& masks);
    void sendMasks(const QList<news::SourceMask>& masks);
    void editSelectedMask(const std::function<void(news::SourceMask&)>& change);
    void deleteSelectedMask();
    void dateFinished();
    void labelModeChosen();
    void setTextUnlessFocused(QLineEdit* edit, const QString& text);

    Engine& engine_;
    QUuid key_;
    bool refreshing_ = false;
    int selectedMask_ = -1;
    Question question_;
    QPointer<MaskDesigner> designer_;

    QComboBox* kind_ = nullptr;
    QLineEdit* provider_ = nullptr;
    QLineEdit* date_ = nullptr;
    QComboBox* dateStyle_ = nullptr;
    QLineEdit* dateText_ = nullptr;
    QLineEdit* author_ = nullptr;
    QLineEdit* url_ = nullptr;
    QComboBox* labelMode_ = nullptr;
    QLabel* preview_ = nullptr;
    QLabel* previewText_ = nullptr;
    QLabel* warning_ = nullptr;

    QListWidget* maskList_ = nullptr;
    QPushButton* addRect_ = nullptr;
    QPushButton* addEllipse_ = nullptr;
    QPushButton* delete_ = nullptr;
    QComboBox* maskStyle_ = nullptr;
    QComboBox* maskShape_ = nullptr;
    QSpinBox* strength_ = nullptr;
    QCheckBox* enabled_ = nullptr;
    QDoubleSpinBox* x_ = nullptr;
    QDoubleSpinBox* y_ = nullptr;
    QDoubleSpinBox* w_ = nullptr;
    QDoubleSpinBox* h_ = nullptr;
    QLineEdit* note_ = nullptr;
};

} // namespace tolv::ui
