// Adding inputs from the main window: the add-input button's quick menu
// and picker, the quick adds, the drops of files and links, the input
// search prompt and the notice of a feature not built yet.
#include "ui/shell/mainwindow.h"

#include "engine/engine.h"
#include "ui/audio/audiomixerpanel.h"
#include "ui/inputs/categorybar.h"
#include "ui/inputs/devicedialogs.h"
#include "ui/inputs/inputbar.h"
#include "ui/inputs/inputselectdialog.h"
#include "ui/inputtabs/graphictab.h"
#include "ui/kit/callfunction.h"
#include "ui/kit/display.h"
#include "ui/kit/panelcontext.h"
#include "ui/youtube/youtubeterms.h"
#include "ui/shell/footerbar.h"
#include "ui/theme/panelbutton.h"
#include "ui/titles/titleui.h"
#include "ui/youtube/youtubeui.h"

#include <QColorDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>

namespace tolv::ui {

namespace {

// The AddInput values of a drag: its supported local files and YouTube
// links, in order; unsupported local files are counted, other links
// dropped uncounted.
QStringList dropInputValues(const QMimeData* data, int* skipped)
{
    *skipped = 0;
    QStringList values;
    if (!data)
        return values;
    // Plain text is tried only when the drag has no URLs, so a browser drag that carries a link
    // both as URL and as text yields one value, not two.
    if (!data->hasUrls() && data->hasText()) {
        const QString value = youtubeui::linkInputValue(data->text());
        if (!value.isEmpty())
            values << value;
    }
    // The order of the URLs is kept. With one supported file, two unsupported files and a web link
    // that linkInputValue turns into an empty value, the result holds one value and *skipped is 2.
    for (const QUrl& url : data->urls()) {
        const QString value = url.isLocalFile() ? InputSelectDialog::addInputValueForFile(url.toLocalFile())
                                                : youtubeui::linkInputValue(url.toString());
        if (!value.isEmpty())
            values << value;
        else if (url.isLocalFile())
            ++*skipped;
    }
    return values;
}

} // namespace

// Needs footerBar_ to exist already; the category bar, the input bar and the mixer panel may be
// null and are then left unconnected. Call it once: a second call would connect the lambda again,
// and one click on the button would open the picker twice.
void MainWindow::connectAddInputs()
{
    // Without a display no dialog opens and the invalid colour returned reads as a cancelled
    // choice, which addColourInput ignores.
    dialogs.colour = [](QWidget* parent, const QColor& initial, const QString& title) {
        return hasDisplay() ? QColorDialog::getColor(initial, parent, title) : QColor();
    };
    // Writes *ok without a test when there is no display, so a caller must pass a valid pointer.
    // False there has the same effect as cancelling the prompt.
    dialogs.text = [](QWidget* parent, const QString& title, const QString& label, const QString& text, bool* ok) {
        if (!hasDisplay()) {
            *ok = false;
            return QString();
        }
        return QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, ok);
    };
    connect(footerBar_->addInputButton, &QAbstractButton::clicked, this, [this] { openInputSelect(-1, -1); });
    connect(footerBar_->addInputButton, &PanelButton::arrowClicked, this, &MainWindow::showAddInputMenu);
    if (categoryBar_)
        connect(categoryBar_, &CategoryBar::searchRequested, this, &MainWindow::askSearch);
    if (inputBar_)
        connect(inputBar_, &InputBar::notImplemented, this, &MainWindow::notImplemented);
    if (mixerPanel_)
        connect(mixerPanel_, &AudioMixerPanel::notImplemented, this, &MainWindow::notImplemented);
}

// Builds the menu anew for each click and runs it from the stack. The entries belong to the menu
// and die with it; their slots run while exec is still on the stack or, for pickers, open a modal
// dialog from there.
void MainWindow::showAddInputMenu()
{
    QMenu menu(this);
    const auto dots = [](int type) { return tr("%1...").arg(InputSelectDialog::typeName(type)); };
    // Returns a slot that opens the picker later. It captures type and mode by value because the
    // parameters of this call are gone by the time the entry is triggered.
    const auto picker = [this](int type, int mode = -1) { return [this, type, mode] { openInputSelect(type, mode); }; };
    const auto comingSoon = [&menu](const QString& text) {
        QAction* action = menu.addAction(text);
        action->setEnabled(false);
        action->setToolTip(tr("준비 중"));
    };
    // Like picker, returns a slot with its own copy of the value, but one that adds the input
    // straight away without a dialog.
    const auto add = [this](const QString& value) {
        return [this, value] { callFunction(context_.engine(), QStringLiteral("AddInput"), QString(), value); };
    };
    // QMenu hides the tool tips of its actions by default; without this the tip of the disabled
    // entries would not appear.
    menu.setToolTipsVisible(true);
    connect(menu.addAction(dots(0)), &QAction::triggered, this, &MainWindow::addCameraInput);
    connect(menu.addAction(dots(1)), &QAction::triggered, this, [this] { addMediaFile(false); });
    connect(menu.addAction(dots(2)), &QAction::triggered, this, picker(2));
    connect(menu.addAction(dots(3)), &QAction::triggered, this, &MainWindow::addImageInput);
    connect(menu.addAction(dots(4)), &QAction::triggered, this, picker(4));
    connect(menu.addAction(dots(10)), &QAction::triggered, this, picker(10));
    comingSoon(QStringLiteral("Zoom"));
    menu.addSeparator();
    connect(menu.addAction(dots(14)), &QAction::triggered, this, [this] { addMediaFile(true); });
    connect(menu.addAction(dots(15)), &QAction::triggered, this, &MainWindow::addAudioDeviceInput);
    menu.addSeparator();
    titleui::addTitleMenu(&menu, context_, this, picker(19));
    connect(menu.addAction(dots(20)), &QAction::triggered, this, picker(20));
    menu.addSeparator();
    connect(menu.addAction(tr("단색...")), &QAction::triggered, this, &MainWindow::addColourInput);
    // The one picker entry that also presets a colour mode: type 23 with mode 3.
    graphicui::addGraphicMenu(&menu, context_.engine(), this, picker(23, 3));
    connect(menu.addAction(tr("컬러 바")), &QAction::triggered, this, add(QStringLiteral("ColourBars")));
    connect(menu.addAction(tr("빈 입력")), &QAction::triggered, this, add(QStringLiteral("Blank")));
    menu.addSeparator();
    connect(menu.addAction(tr("믹스")), &QAction::triggered, this, add(QStringLiteral("Mix")));
    comingSoon(tr("출력"));
    comingSoon(tr("미리보기"));
    menu.addSeparator();
    // -1 selects no type, so this opens the picker just as a click on the button itself does.
    connect(menu.addAction(tr("더 보기...")), &QAction::triggered, this, picker(-1));
    // Its bottom edge on the button's top edge.
    const QPoint corner = footerBar_->addInputButton->mapToGlobal(QPoint(0, 0));
    // exec takes the top left corner, so the menu's height is subtracted to make it open upwards:
    // a button top at y 1000 and a menu 400 high give y 600. The height must be read after the
    // last entry is added.
    menu.exec(corner - QPoint(0, menu.sizeHint().height()));
}

// Runs the picker modally and adds the chosen input. A negative type or colour mode leaves that
// choice as the dialog sets it up; cancelling adds nothing.
void MainWindow::openInputSelect(int type, int colourMode)
{
    Engine& engine = context_.engine();
    InputSelectDialog dialog(engine.state().inputs.size(), this, &engine);
    // The menu passes plain numbers that are cast to the enum here without a range check, so the
    // numbers in showAddInputMenu must follow InputSelectDialog::Type when it changes.
    if (type >= 0)
        dialog.selectType(static_cast<InputSelectDialog::Type>(type));
    if (colourMode >= 0)
        dialog.setColourMode(colourMode);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString value = dialog.addInputValue();
    const FunctionResult result = InputSelectDialog::addTo(engine, value, dialog.number());
    if (result.ok)
        titleui::afterInputAdded(context_, value, this);
    else
        showStatusMessage(tr("입력을 추가하지 못했습니다: %1").arg(result.message), 6000);
}

void MainWindow::addCameraInput()
{
    CameraInputDialog dialog(this, false);
    if (dialog.exec() == QDialog::Accepted && dialog.hasCamera)
        callFunction(context_.engine(), QStringLiteral("AddInput"), QString(), dialog.addInputValue());
}

void MainWindow::addAudioDeviceInput()
{
    AudioInputDialog dialog(this, false);
    // Accepting the dialog while it has no device adds nothing, the same as cancelling.
    if (dialog.exec() == QDialog::Accepted && dialog.hasDevice())
        callFunction(context_.engine(), QStringLiteral("AddInput"), QString(), dialog.addInputValue());
}

void MainWindow::addImageInput()
{
    const QString path = dialogs.openFile(
        this, tr("이미지 입력 추가"), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        tr("이미지 (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.webp);;모든 파일 (*)"));
    // The prefix decides the kind of input, not the file's extension: the filter also offers all
    // files, and whatever is picked is passed on as an image.
    if (!path.isEmpty())
        callFunction(context_.engine(), QStringLiteral("AddInput"), QString(), QStringLiteral("Image|") + path);
}

// The flag chooses the dialog's title, start folder and filter and the prefix of the value
// together. A file picked through the audio entry is therefore added as AudioFile even when it is
// a video.
void MainWindow::addMediaFile(bool audio)
{
    const QString path = audio ? dialogs.openFile(this, tr("오디오 입력 추가"),
                                                  QStandardPaths::writableLocation(QStandardPaths::MusicLocation),
                                                  tr("오디오 (*.mp3 *.wav *.m4a *.aac *.flac *.ogg *.wma);;모든 파일 (*)"))
                               : dialogs.openFile(this, tr("비디오 입력 추가"),
                                                  QStandardPaths::writableLocation(QStandardPaths::MoviesLocation),
                                                  tr("비디오 (*.mp4 *.mov *.m4v *.mkv *.avi *.wmv *.mpg *.mpeg *.mxf "
                                                     "*.ts);;모든 파일 (*)"));
    if (!path.isEmpty())
        callFunction(context_.engine(), QStringLiteral("AddInput"), QString(),
                     (audio ? QStringLiteral("AudioFile|") : QStringLiteral("Video|")) + path);
}

void MainWindow::addColourInput()
{
    // A cancelled dialog gives an invalid colour and adds nothing. Accepting the preset colour
    // adds "Colour|#2060c0" (32, 96, 192 in hex); HexRgb leaves out any alpha.
    const QColor colour = dialogs.colour(this, QColor(32, 96, 192), tr("단색 입력 추가"));
    if (colour.isValid())
        callFunction(context_.engine(), QStringLiteral("AddInput"), QString(),
                     QStringLiteral("Colour|") + colour.name(QColor::HexRgb));
}

// Opens with the search in force as its text. Cancelling keeps that search, while accepting an
// empty or blank text passes on an empty one; the category bar is given the same trimmed text so
// that both bars agree.
void MainWindow::askSearch()
{
    if (!inputBar_)
        return;
    bool ok = false;
    const QString text = dialogs.text(this, tr("입력 검색"), tr("제목에 포함된 글자:"), inputBar_->search(), &ok);
    if (!ok)
        return;
    inputBar_->setSearch(text.trimmed());
    if (categoryBar_)
        categoryBar_->setSearchText(text.trimmed());
}

void MainWindow::notImplemented(const QString& feature)
{
    showStatusMessage(tr("%1: 아직 구현되지 않았습니다 (다음 마일스톤)").arg(feature), 4000);
}

// Uses the same parsing as the drop, so a drag that would yield no input is not accepted here, and
// Qt then sends this window no moves or drop for it.
void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    int skipped = 0;
    if (!dropInputValues(event->mimeData(), &skipped).isEmpty())
        event->acceptProposedAction();
}

// Moves arrive only after dragEnterEvent accepted the drag, so the data is not parsed again for
// each mouse move.
void MainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    int skipped = 0;
    QStringList values = dropInputValues(event->mimeData(), &skipped);
    if (values.isEmpty())
        return;
    event->acceptProposedAction();
    const auto isYouTube = [](const QString& value) { return value.startsWith(QStringLiteral("YouTube|")); };
    // Consent is asked for at most once per drop, and only when it holds a YouTube link. A refusal
    // takes out the links alone; files dropped with them are still added.
    if (std::any_of(values.cbegin(), values.cend(), isYouTube) && !ensureYouTubeConsent(this))
        values.removeIf(isYouTube);
    int added = 0;
    QString firstFailure;
    bool failed = false;
    // One failure does not stop the rest; only the first failure's message is kept for the status
    // line.
    for (const QString& value : std::as_const(values)) {
        const FunctionResult result = callFunction(context_.engine(), QStringLiteral("AddInput"), QString(), value);
        if (result.ok) {
            ++added;
        } else if (!failed) {
            failed = true;
            firstFailure = result.message;
        }
    }
    // Three values of which one fails, with two unsupported files, report 2 added, 2 skipped and
    // the message of the failure. After a refused consent the count can be 0.
    QString text = tr("입력 %1개를 추가했습니다").arg(added);
    if (skipped > 0)
        text += tr(" (지원하지 않는 파일 %1개는 건너뜀)").arg(skipped);
    if (failed)
        text += tr(" — 실패: %1").arg(firstFailure);
    showStatusMessage(text, 6000);
}

} // namespace tolv::ui
