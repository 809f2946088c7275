/*
 * Builds the picker's form widgets and turns what the operator enters into one "Kind|..." string,
 * empty while nothing usable is entered. The path forms share one page layout and one check: each
 * edit of the field reruns the check, shows its reason and emits changed, and asking for the value
 * looks at the disk again. The recent list is read from the settings when the page is built and
 * written back by Clear, while accepting hands the path to InputSelectDialog. The list form keeps
 * its state only in its rows, so whatever edits them must emit changed itself.
 */
#include "ui/inputs/inputforms.h"

#include "media/files/fileprobe.h"
#include "platform/slideexport.h"
#include "sources/inputextras.h"
#include "ui/inputs/inputselectdialog.h"
#include "ui/inputs/sourceforms.h"
#include "ui/inputs/titleform.h"
#include "ui/kit/parts/addinputparts.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QVBoxLayout>

namespace tolv::ui {

namespace {

using Type = InputSelectDialog::Type;

// The types whose forms other window folders register with the kit.
bool ownedElsewhere(int type)
{
    // Only the types named here reach the registered factories; a factory registered under another
    // type is not consulted by createInputForm.
    switch (type) {
    case Type::YouTube:
    case Type::VideoCall:
    case Type::MobileCamera:
    case Type::LivePen:
    case Type::Comments:
    case Type::Quote:
    case Type::NewsBar:
    case Type::VirtualSet:
    case Type::YouTubeList:
    case Type::PcCapture:
    case Type::MobileCapture: return true;
    default: return false;
    }
}

// The reasons under a path field, in one context for every page.
QString pathText(const char* text)
{
    return QCoreApplication::translate("tolv::ui::PathForm", text);
}

QVBoxLayout* formColumn(QWidget* form)
{
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(6, 6, 10, 10);
    return column;
}

} // namespace

InputForm* createInputForm(int type, QWidget* parent)
{
    switch (type) {
    case Type::List: return new ListForm(parent);
    case Type::Photos: return new PhotosForm(parent);
    case Type::ImageSequence: return new ImageSequenceForm(parent);
    case Type::PowerPoint: return new PowerPointForm(parent);
    case Type::NetworkSource: return new NetworkSourceForm(parent);
    case Type::WebBrowser: return new WebBrowserForm(parent);
    case Type::Stream: return new StreamForm(parent);
    case Type::VideoDelay: return new VideoDelayForm(parent);
    case Type::DisplayCapture: return new DisplayCaptureForm(parent);
    case Type::Title: return new TitleForm(parent);
    default: break;
    }
    if (!ownedElsewhere(type))
        return nullptr;
    // A type without a registration yields an empty factory, so it has to be tested before the
    // call; the caller then gets null.
    const InputFormFactory factory = addInputParts().forms.value(type);
    return factory ? factory(parent) : nullptr;
}

QString powerPointFileFilter()
{
    // This free function borrows PowerPointForm's translation context, so the form and other
    // callers show the same translated filter.
    return PowerPointForm::tr("프레젠테이션 (*.pptx *.ppt *.pps *.ppsx *.key);;모든 파일 (*)");
}

QString userFolder(QStandardPaths::StandardLocation location)
{
    const QString folder = QStandardPaths::writableLocation(location);
    // The system may name a folder that does not exist on disk; falling back to home gives the
    // file dialogs a real place to start.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

PathParts addPathParts(QVBoxLayout* column, QWidget* page, const QString& recentKey, const char* context)
{
    PathParts parts;
    auto* pathRow = new QHBoxLayout;
    parts.path = new QLineEdit(page);
    parts.browse = new QPushButton(QCoreApplication::translate(context, "찾아보기"), page);
    sizeFormButton(parts.browse);
    pathRow->addWidget(parts.path, 1);
    pathRow->addSpacing(8);
    pathRow->addWidget(parts.browse);
    column->addLayout(pathRow);
    parts.reason = new QLabel(page);
    parts.reason->setObjectName(QStringLiteral("pathReason"));
    parts.reason->setWordWrap(true);
    parts.reason->setStyleSheet(QStringLiteral("color: #f0a030;"));
    parts.reason->hide();
    column->addWidget(parts.reason);

    parts.recent = new QListWidget(page);
    parts.recent->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The rows are a snapshot taken when the page is built; a path remembered later does not
    // appear in a page that is already open.
    parts.recent->addItems(QSettings().value(recentKey).toStringList());
    column->addWidget(parts.recent, 1);

    parts.bottom = new QHBoxLayout;
    parts.bottom->addStretch();
    auto* clear = new QPushButton(QCoreApplication::translate(context, "지우기"), page);
    sizeFormButton(clear);
    clear->setToolTip(
        QCoreApplication::translate(context, "선택한 항목을 목록에서 지웁니다. 선택이 없으면 목록 전체를 지웁니다."));
    parts.bottom->addWidget(clear);
    column->addLayout(parts.bottom);

    QLineEdit* path = parts.path;
    QListWidget* recent = parts.recent;
    QObject::connect(recent, &QListWidget::currentTextChanged, path, [path](const QString& text) {
        // Losing the current row, as when the list is cleared, reports an empty text; ignoring it
        // keeps the path already in the field.
        if (!text.isEmpty())
            path->setText(text);
    });
    QObject::connect(clear, &QPushButton::clicked, recent, [recent, recentKey] {
        const QList<QListWidgetItem*> selected = recent->selectedItems();
        if (selected.isEmpty())
            recent->clear();
        else
            qDeleteAll(selected);
        QStringList left;
        for (int i = 0; i < recent->count(); ++i)
            left << recent->item(i)->text();
        QSettings().setValue(recentKey, left);
    });
    return parts;
}

QString pathProblem(const QString& text, PathWants wants)
{
    const QString path = QDir::fromNativeSeparators(text.trimmed());
    // An empty text is no problem to report, so an untouched field shows no reason. An empty
    // result therefore does not prove that a path is present, and validPath tests for that
    // separately.
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    // This is the only case that takes a folder; it must be settled before the isFile test below,
    // which would refuse any folder.
    if (wants == PathWants::PhotoFolder) {
        if (!info.isDir())
            return pathText("폴더가 없습니다");
        return inputextras::photoFiles(path).isEmpty() ? pathText("이 폴더에는 사진이 없습니다") : QString();
    }
    if (!info.isFile())
        return pathText("파일이 없습니다");
    // For File, existence is enough: the content is not probed and the extension does not matter.
    if (wants == PathWants::File)
        return QString();
    const media::MediaFileFacts facts = media::probeMediaFile(path);
    if (wants == PathWants::Sound)
        return facts.opens && facts.sound ? QString() : pathText("이 프로그램이 열 수 있는 소리 파일이 아닙니다");
    // A picture is also taken when the picture reader knows it (it reads
    // only a regular file's header here).
    const bool picture = facts.opens && facts.video;
    // A file the probe opens with video passes for both VideoOrPicture and Picture. The picture
    // reader is asked only when that fails and only for Picture, so a file that it alone can read
    // is accepted by the image sequence form but refused where VideoOrPicture is wanted.
    if (picture || (wants == PathWants::Picture && QImageReader(path).canRead()))
        return QString();
    return pathText("이 프로그램이 열 수 있는 비디오나 그림 파일이 아닙니다");
}

void showPathProblem(QLabel* reason, const QString& problem)
{
    // A page without a reason line may pass null.
    if (!reason)
        return;
    reason->setText(problem);
    reason->setVisible(!problem.isEmpty());
}

// --- the path forms ---

PathForm::PathForm(int type, const QString& note, const QString& filter, bool folderMode, QWidget* parent,
                   PathWants wants)
    : InputForm(parent)
    , type_(type)
    , folderMode_(folderMode)
    , wants_(wants)
{
    QVBoxLayout* column = formColumn(this);
    if (!note.isEmpty()) {
        column->addWidget(makeNoteLabel(note, this));
        column->addSpacing(8);
    }
    // Within this constructor staticMetaObject is PathForm's own, whichever subclass is being
    // built, so the shared button texts are looked up under the same context that pathText uses.
    const PathParts parts
        = addPathParts(column, this, InputSelectDialog::recentSettingsKey(type), staticMetaObject.className());
    path_ = parts.path;
    reason_ = parts.reason;
    recent_ = parts.recent;
    bottom_ = parts.bottom;
    connect(parts.browse, &QPushButton::clicked, this, [this, filter] { browse(filter); });
    // Typing, choosing a recent row, Browse and setValue all end in this signal, so none of them
    // has to refresh the reason or emit changed itself. pathProblem thus runs on the GUI thread
    // for each change of the text.
    connect(path_, &QLineEdit::textChanged, this, [this](const QString& text) {
        showPathProblem(reason_, pathProblem(text, wants_));
        emit changed();
    });
    connect(recent_, &QListWidget::itemDoubleClicked, this, &InputForm::activated);
}

void PathForm::browse(const QString& filter)
{
    const QString now = path_->text().trimmed();
    // absolutePath gives the containing folder: /shots/a.png starts the dialog in /shots, and in
    // folder mode /pics/trip starts it in /pics, beside the current choice.
    const QString start
        = now.isEmpty() ? userFolder(QStandardPaths::PicturesLocation) : QFileInfo(now).absolutePath();
    const QString chosen = folderMode_
                               ? QFileDialog::getExistingDirectory(this, tr("폴더 고르기"), start,
                                                                   QFileDialog::ShowDirsOnly)
                               : QFileDialog::getOpenFileName(this, tr("파일 열기"), start, filter);
    // A cancelled dialog returns an empty string, which must not wipe the path in the field.
    if (!chosen.isEmpty())
        path_->setText(QDir::toNativeSeparators(chosen));
}

QString PathForm::validPath() const
{
    const QString path = path_->text().trimmed();
    if (path.isEmpty() || !pathProblem(path, wants_).isEmpty())
        return QString();
    const QFileInfo info(path);
    // pathProblem judges by wants_ alone; this test also holds the path to folderMode_, so a form
    // built with a mismatched pair gives no value.
    if (folderMode_ ? !info.isDir() : !info.isFile())
        return QString();
    return QDir::fromNativeSeparators(path);
}

void PathForm::onAccepted()
{
    // The path is checked again here, so a file that vanished after it was chosen is not put into
    // the recent list.
    const QString path = validPath();
    if (!path.isEmpty())
        InputSelectDialog::rememberFile(type_, path);
}

void PathForm::setValue(const QString& value)
{
    path_->setText(QDir::toNativeSeparators(value));
}

ImageSequenceForm::ImageSequenceForm(QWidget* parent)
    : PathForm(Type::ImageSequence, QString(),
               tr("이미지 (*.png *.jpg *.jpeg *.bmp *.tif *.tiff *.webp);;모든 파일 (*)"), false, parent,
               PathWants::Picture)
{
    path_->setPlaceholderText(tr("시퀀스의 첫 이미지 (예: image0001.png)"));
}

QString ImageSequenceForm::addInputValue() const
{
    const QString path = validPath();
    return path.isEmpty() ? QString() : QStringLiteral("ImageSequence|") + path;
}

// Folder mode and PhotoFolder belong together here; the filter stays empty because browse does not
// use it when choosing a folder.
PhotosForm::PhotosForm(QWidget* parent)
    : PathForm(Type::Photos, tr("폴더 하나의 사진을 슬라이드쇼로 보여 줍니다."), QString(), true, parent,
               PathWants::PhotoFolder)
{
    noThumbnails_ = new QCheckBox(tr("썸네일 사용 안 함"), this);
    // Index 0 lies before the stretch that addPathParts put in, so the box stands at the left and
    // Clear stays at the right.
    bottom_->insertWidget(0, noThumbnails_);
    // The box alters the value without touching the path field, so it needs its own link to
    // changed.
    connect(noThumbnails_, &QCheckBox::toggled, this, &InputForm::changed);
}

QString PhotosForm::addInputValue() const
{
    const QString folder = validPath();
    if (folder.isEmpty())
        return QString();
    // The folder comes first and the flag last: /pics with the box checked gives
    // "Photos|/pics|NoThumbnails".
    QString value = QStringLiteral("Photos|") + folder;
    if (noThumbnails_->isChecked())
        value += QStringLiteral("|NoThumbnails");
    return value;
}

// No PathWants is passed, so the default File applies and any existing file is accepted, even one
// picked through the "all files" filter.
PowerPointForm::PowerPointForm(QWidget* parent)
    : PathForm(Type::PowerPoint, tr("파일을 고르기 전에 열려 있는 PowerPoint 문서를 저장하고 닫으세요."),
               powerPointFileFilter(), false, parent)
{
    // This is only a notice; the form still answers a value for a valid path when no presentation
    // program is found.
    if (!platform::powerPointInstalled())
        bottom_->insertWidget(
            0, new QLabel(tr("Microsoft PowerPoint 또는 Keynote가 없어 슬라이드를 내보낼 수 없습니다."), this));
}

QString PowerPointForm::addInputValue() const
{
    const QString path = validPath();
    return path.isEmpty() ? QString() : QStringLiteral("PowerPoint|") + path;
}

// --- the list form ---

ListForm::ListForm(QWidget* parent)
    : InputForm(parent)
{
    QVBoxLayout* column = formColumn(this);
    column->addWidget(makeNoteLabel(tr("목록에는 비디오·오디오·재생목록(M3U) 파일을 넣을 수 있습니다."), this));
    column->addSpacing(8);
    files_ = new QListWidget(this);
    files_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    column->addWidget(files_, 1);

    auto* row = new QHBoxLayout;
    auto* add = new QPushButton(tr("추가"), this);
    auto* remove = new QPushButton(tr("제거"), this);
    auto* clear = new QPushButton(tr("지우기"), this);
    for (QPushButton* button : {add, remove, clear}) {
        sizeFormButton(button, 108);
        row->addWidget(button);
    }
    row->addStretch();
    auto* interlaced = new QCheckBox(tr("선택한 비디오는 인터레이스"), this);
    interlaced->setEnabled(false);
    interlaced->setToolTip(tr("인터레이스 처리는 다음 단계에서 구현합니다"));
    row->addWidget(interlaced);
    row->addStretch();
    auto* shuffle = new QPushButton(tr("섞기"), this);
    sizeFormButton(shuffle, 142);
    row->addWidget(shuffle);
    column->addLayout(row);

    connect(add, &QPushButton::clicked, this, &ListForm::addFiles);
    connect(remove, &QPushButton::clicked, this, [this] {
        // Deleting the items removes their rows; the list widget is not connected to changed, so
        // the signal is sent by hand.
        qDeleteAll(files_->selectedItems());
        emit changed();
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        files_->clear();
        emit changed();
    });
    connect(shuffle, &QPushButton::clicked, this, &ListForm::shuffle);
}

void ListForm::addFiles()
{
    const QStringList chosen = QFileDialog::getOpenFileNames(
        this, tr("목록에 추가"), userFolder(QStandardPaths::MoviesLocation),
        tr("미디어 (*.mp4 *.mov *.m4v *.mkv *.avi *.wmv *.mpg *.mpeg *.mxf *.ts *.mp3 *.wav *.m4a *.aac *.flac "
           "*.png *.jpg *.m3u *.m3u8);;모든 파일 (*)"));
    // Chosen files are appended as they come, and a file already listed gets a second row. A
    // cancelled dialog adds nothing, though changed is still emitted.
    for (const QString& path : chosen)
        files_->addItem(QDir::toNativeSeparators(path));
    emit changed();
}

void ListForm::shuffle()
{
    QStringList rows;
    for (int i = 0; i < files_->count(); ++i)
        rows << files_->item(i)->text();
    // This is a Fisher-Yates shuffle: bounded(n) gives 0 to n - 1, so the last open place may also
    // keep its row. With three rows, index 2 swaps with one of 0 to 2, then index 1 with 0 or 1.
    // Lists of zero or one row skip the loop.
    for (qsizetype n = rows.size(); n > 1; --n)
        rows.swapItemsAt(n - 1, QRandomGenerator::global()->bounded(n));
    // The rows are made anew from their texts, so the selection is lost.
    files_->clear();
    files_->addItems(rows);
    emit changed();
}

QString ListForm::addInputValue() const
{
    QStringList paths;
    for (int i = 0; i < files_->count(); ++i) {
        const QString path = files_->item(i)->text();
        // A row whose file is missing stays visible but is left out of the value: rows /a.mp4,
        // /gone.mp4 and /c.mp4 give "VideoList|/a.mp4|/c.mp4". If no row names a file the value is
        // empty, so the form counts as incomplete.
        if (QFileInfo(path).isFile())
            paths << QDir::fromNativeSeparators(path);
    }
    return paths.isEmpty() ? QString() : QStringLiteral("VideoList|") + paths.join(QLatin1Char('|'));
}

void ListForm::setValue(const QString& value)
{
    // Existing rows are kept, and empty parts are dropped, so "/a.mp4||/b.mp4" adds two rows. The
    // value must come without the "VideoList|" prefix, which would become a row of its own.
    for (const QString& part : value.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        files_->addItem(QDir::toNativeSeparators(part));
    emit changed();
}

} // namespace tolv::ui

#include "moc_inputforms.cpp"
