#pragma once
// The add-input forms of network sources (NDI and OMT), display capture,
// network streams and SRT, the programme's video delay and web pages. Each
// answers its AddInput value, empty while it is not ready, so the picker
// keeps OK disabled; none shows an error.
//
// NetworkSourceForm keeps its last page ("NDI" or "OMT") under
// "inputSelect/networkPage"; the others keep nothing between pickers.
//
// Threads: GUI thread only; the settings store is read and written
// synchronously.

#include "ui/kit/parts/inputform.h"

#include <QList>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QSlider;
class QSpinBox;
class QStackedWidget;

namespace tolv::ui {

class NdiSourcePage;
class StreamRows;
class OmtSourcePage;

// "OMT|..." or, with NDI support, "NDI|..." from the page shown.
class NetworkSourceForm : public InputForm {
    Q_OBJECT

public:
    // withNdi: whether the NDI page is offered (ndi::builtWithSdk()).
    NetworkSourceForm(bool withNdi, QWidget* parent);
    explicit NetworkSourceForm(QWidget* parent);

    QString addInputValue() const override;
    void setValue(const QString& value) override;

private:
    void showPage(int id);

    OmtSourcePage* omt_ = nullptr;
    NdiSourcePage* ndi_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QButtonGroup* choice_ = nullptr;
};

// The window descriptions a display capture form lists, in order: those
// with a title that are not known only by their number ("Window 0x...").
QStringList listedWindows(const QStringList& descriptions);

// "DesktopCapture|<source id>|<method>": a screen ("Display1" and up) or a
// named window of this computer ("Window:" and its description).
class DisplayCaptureForm : public InputForm {
    Q_OBJECT

public:
    explicit DisplayCaptureForm(QWidget* parent);

    QString addInputValue() const override;
    void setValue(const QString& value) override;
    // Lists the screens and windows again.
    void refresh();

private:
    QListWidget* sources_ = nullptr;
    QComboBox* method_ = nullptr;
};

// "Stream|..." of a network stream or an SRT caller, listener or
// rendezvous, on the kit's stream rows (streamrows.h).
class StreamForm : public InputForm {
    Q_OBJECT

public:
    explicit StreamForm(QWidget* parent);

    QString addInputValue() const override;
    void setValue(const QString& value) override;

private:
    StreamRows* rows_ = nullptr;
};

// "VideoDelay|<seconds>" of the programme, 1 to 120 s.
class VideoDelayForm : public InputForm {
    Q_OBJECT

public:
    explicit VideoDelayForm(QWidget* parent);

    QString addInputValue() const override;
    // The seconds as a decimal integer (1 when the text is not one).
    void setValue(const QString& value) override;

private:
    void updateInfo();

    QSlider* seconds_ = nullptr;
    QLabel* info_ = nullptr;
    double frameRate_ = 59.94;
};

// "Browser|<url>|<width>x<height>" and, with a style sheet, "|<css>".
class WebBrowserForm : public InputForm {
    Q_OBJECT

public:
    explicit WebBrowserForm(QWidget* parent);

    QString addInputValue() const override;
    void setValue(const QString& value) override;

private:
    QLineEdit* url_ = nullptr;
    QSpinBox* width_ = nullptr;
    QSpinBox* height_ = nullptr;
    QPlainTextEdit* css_ = nullptr;
};

} // namespace tolv::ui
