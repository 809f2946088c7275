// The title template form offscreen: the search's normalisation and
// matches, the family tabs (an "&" shown as itself), the gallery's order,
// values from the gallery and from a template file, setValue, the recent
// titles and the time-sliced thumbnails that a hidden form never renders.
#include "titles/titlelibrary.h"
#include "ui/inputs/inputforms.h"
#include "ui/inputs/inputselectdialog.h"
#include "ui/inputs/tests/inputstest.h"
#include "ui/inputs/titleform.h"
#include "ui/kit/picturejobs.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSet>
#include <QListWidget>
#include <QSettings>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

using namespace tolv;

namespace {

// Must stay equal to the form's own key: recentTitles() seeds the list through it and reads back
// what onAccepted() stored.
const char* const kRecent = "inputSelect/recentTitles";

// Gives one family a name with an ampersand.
class FamilyTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (QLatin1String(context) == QLatin1String("TitleFamilies") && QString::fromUtf8(source) == "토크·예능")
            return QStringLiteral("Talk & Shows");
        // A null string, unlike an empty one, means no translation, so Qt goes on to other
        // translators and then to the source text.
        return QString();
    }
    // With no translation data loaded the base class would report itself empty, and
    // installTranslator() would return false.
    bool isEmpty() const override { return false; }
};

// Borrows the form's widgets, so it must not outlive the form. The pointers stay good through
// refills, as the gallery is filled in place.
struct Parts {
    explicit Parts(QWidget* form)
        : search(form->findChild<QLineEdit*>(QStringLiteral("titleSearch")))
        , tabs(form->findChild<QTabBar*>(QStringLiteral("titleFamilies")))
        , gallery(form->findChild<QListWidget*>(QStringLiteral("titleGallery")))
    {
        // The template file field has no object name, so it is found by exclusion: the line edit
        // that sits directly on the form and is not the search. Checking the parent skips editors
        // nested in other widgets.
        for (QLineEdit* field : form->findChildren<QLineEdit*>()) {
            if (field != search && field->parent() == form)
                file = field;
        }
    }
    QStringList references() const
    {
        QStringList out;
        for (int i = 0; i < gallery->count(); ++i)
            out << gallery->item(i)->data(Qt::UserRole).toString();
        return out;
    }
    void click(int row) const
    {
        // Scrolled into view first, as a click outside the visible viewport would hit no item.
        // visualItemRect() is in viewport coordinates, hence the click goes to the viewport.
        gallery->scrollToItem(gallery->item(row));
        QTest::mouseClick(gallery->viewport(), Qt::LeftButton, {}, gallery->visualItemRect(gallery->item(row)).center());
    }

    QLineEdit* search;
    QTabBar* tabs;
    QListWidget* gallery;
    QLineEdit* file = nullptr;
};

bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and the thumbnail cache lives
// through all of them. A test that shows a form therefore has to come after thumbnails(), which
// needs an empty cache to see placeholders.
class TitleFormTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid() && settings_.isValid());
        QVERIFY(test::prepareInputsTest(settings_.path()));
        QVERIFY(!titles::builtInTemplates().isEmpty());
        file_ = dir_.filePath(QStringLiteral("mine.tolvtitle"));
        // The name "My Lower-Third" differs from the file name, so recentTitles() can tell which
        // of the two the gallery shows.
        QVERIFY(write(file_, R"({"id":"mine","name":"My Lower-Third","elements":[{"type":"text","field":"Headline.Text","text":"Hi"}]})"));
    }

    // Runs before each test, so recent titles stored by one do not show in the next. The thumbnail
    // cache is not reset.
    void init() { QSettings().clear(); }

    // The form is never shown, so it asks for no thumbnails and leaves the cache empty for the
    // next test. The parent owns the form and deletes it.
    void factory()
    {
        QWidget parent;
        QVERIFY(qobject_cast<ui::TitleForm*>(ui::createInputForm(ui::InputSelectDialog::Title, &parent)));
    }

    // Thumbnails (first, while the cache is empty): none while hidden; shown,
    // the picture pool renders them all, each set as it comes; a later
    // gallery takes them from the cache.
    void thumbnails()
    {
        ui::TitleForm form(nullptr);
        Parts parts(&form);
        QTest::keyClicks(parts.search, QStringLiteral("lowerthird"));
        QVERIFY(parts.gallery->count() >= 2);
        // Copies of one QIcon share its cache key, so an equal key means the item still has the
        // shared placeholder.
        const qint64 placeholder = parts.gallery->item(0)->icon().cacheKey();
        const QImage board = parts.gallery->item(0)->icon().pixmap(224, 126).toImage();
        // Sampled at the gallery's own icon size, so nothing is scaled. The neighbouring cells at
        // (0, 0) and (8, 0) differ, while the diagonal one at (8, 8) has the first colour again.
        QCOMPARE(board.pixelColor(0, 0), QColor(0xf0, 0xf0, 0xf0));
        QCOMPARE(board.pixelColor(8, 0), QColor(0xcc, 0xcc, 0xcc));
        QCOMPARE(board.pixelColor(8, 8), QColor(0xf0, 0xf0, 0xf0));
        // Gives wrongly queued work a chance to run; without these rounds the zeros below would
        // prove less.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(form.thumbnailsPending(), 0);
        QCOMPARE(ui::picturesPending(), 0);
        for (int i = 0; i < parts.gallery->count(); ++i)
            QCOMPARE(parts.gallery->item(i)->icon().cacheKey(), placeholder);

        // The show event arrives inside show(), so askThumbnails() has already handed the queue to
        // the pool when the next line runs.
        form.show();
        // Asked of the pool, not drawn in the show.
        QCOMPARE(form.thumbnailsPending(), parts.gallery->count());
        QCOMPARE(parts.gallery->item(0)->icon().cacheKey(), placeholder);
        // Typing while they are made fills the gallery again and asks for
        // none of them twice; each still reaches the new items.
        const int asked = form.thumbnailsPending();
        // Blanks are normalised away, so the search still matches the same titles, yet each key
        // changes the text and refills the gallery with new items.
        QTest::keyClicks(parts.search, QStringLiteral("   "));
        QCOMPARE(form.thumbnailsPending(), asked);
        QCOMPARE(parts.gallery->count(), asked);
        QTRY_COMPARE(form.thumbnailsPending(), 0);
        QSet<qint64> keys;
        for (int i = 0; i < parts.gallery->count(); ++i) {
            QVERIFY(parts.gallery->item(i)->icon().cacheKey() != placeholder);
            // A new key alone could be another plain checkerboard; differing pixels show that a
            // title was drawn on it.
            QVERIFY(parts.gallery->item(i)->icon().pixmap(224, 126).toImage() != board);
            keys.insert(parts.gallery->item(i)->icon().cacheKey());
        }
        QCOMPARE(keys.size(), parts.gallery->count());

        // A second form starts with nothing asked; only the process-wide cache can give it
        // finished pictures.
        ui::TitleForm later(nullptr);
        Parts again(&later);
        QTest::keyClicks(again.search, QStringLiteral("lowerthird"));
        later.show();
        QCOMPARE(later.thumbnailsPending(), 0);
        QCOMPARE(again.gallery->item(0)->icon().cacheKey(), parts.gallery->item(0)->icon().cacheKey());
    }

    // Case, blanks, hyphens, underscores, full stops and middle dots are
    // ignored on both sides.
    void search_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("found");
        QTest::newRow("name with a hyphen") << "lower third" << "Lower-Third" << "x" << "title" << true;
        // "LOWER_third" becomes "lowerthird", which lies inside the normalised id
        // "tolvlowerthirdblue".
        QTest::newRow("id") << "LOWER_third" << "x" << "tolv.lowerthird.blue" << "title" << true;
        QTest::newRow("middle dot") << "이름소속" << "이름·소속 자막" << "x" << "title" << true;
        // Name and id are single letters in this and the next two rows, so only a label can match.
        QTest::newRow("kind label") << "시계" << "x" << "y" << "clock" << true;
        // "other" is not among the known kinds, so kindLabel() falls back to the plain title
        // label.
        QTest::newRow("plain title label") << "타이틀" << "x" << "y" << "other" << true;
        QTest::newRow("family name") << "기본" << "x" << "y" << "title" << true;
        QTest::newRow("none") << "ticker" << "Lower-Third" << "a.b" << "title" << false;
    }

    void search()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(QString, id);
        QFETCH(QString, category);
        QFETCH(bool, found);
        TitleTemplate tpl;
        tpl.name = name;
        tpl.id = id;
        tpl.category = category;
        QCOMPARE(ui::matchesSearch(tpl, ui::normalizedSearchText(typed)), found);
        QVERIFY(ui::matchesSearch(tpl, QString()));
    }

    void searchInGallery()
    {
        QCOMPARE(ui::normalizedSearchText(QStringLiteral(" A·b-C_d.E\tf ")), QStringLiteral("abcdef"));
        ui::TitleForm form(nullptr);
        Parts parts(&form);
        QSignalSpy changed(&form, &ui::InputForm::changed);
        QTest::keyClicks(parts.search, QStringLiteral("Lower Third"));
        QVERIFY(changed.count() > 0);
        const QStringList found = parts.references();
        QVERIFY(found.contains(QStringLiteral("tolv.lowerthird.blue")));
        QVERIFY(found.size() < titles::builtInTemplates().size());
        for (const QString& reference : found) {
            const TitleTemplate* tpl = titles::findTemplate(reference, nullptr);
            QVERIFY(tpl && ui::matchesSearch(*tpl, QStringLiteral("lowerthird")));
        }
    }

    // All lists every built-in template grouped by family; a family tab
    // only its own; the tooltips name the family.
    void tabs()
    {
        ui::TitleForm form(nullptr);
        Parts parts(&form);
        const QStringList families = titles::families();
        QCOMPARE(parts.tabs->count(), families.size() + 2);
        QCOMPARE(parts.tabs->tabText(0), QStringLiteral("전체"));
        QCOMPARE(parts.tabs->tabText(families.size() + 1), QStringLiteral("최근"));
        // Also shows that each built-in's family is listed in families(): the gallery is filled
        // family by family and would leave out a template of an unlisted one.
        QCOMPARE(parts.gallery->count(), titles::builtInTemplates().size());
        qsizetype last = 0;
        for (const QString& reference : parts.references()) {
            const qsizetype family = families.indexOf(titles::familyOf(*titles::findTemplate(reference, nullptr)));
            // Family indexes may repeat but never fall. An unlisted family gives -1, which fails
            // too, as last starts at 0.
            QVERIFY(family >= last);
            last = family;
        }
        const TitleTemplate* first = titles::findTemplate(parts.references().first(), nullptr);
        QCOMPARE(parts.gallery->item(0)->text(), first->name);
        QCOMPARE(parts.gallery->item(0)->toolTip(),
                 first->name + QStringLiteral(" · ") + titles::familyName(titles::familyOf(*first)));

        const qsizetype news = families.indexOf(QStringLiteral("news"));
        // Were "news" missing, indexOf() would give -1, this would click All, and the check for
        // fewer than all would fail.
        QTest::mouseClick(parts.tabs, Qt::LeftButton, {}, parts.tabs->tabRect(int(news) + 1).center());
        QCOMPARE(parts.tabs->currentIndex(), int(news) + 1);
        QVERIFY(parts.gallery->count() > 0 && parts.gallery->count() < titles::builtInTemplates().size());
        for (const QString& reference : parts.references())
            QCOMPARE(titles::familyOf(*titles::findTemplate(reference, nullptr)), QStringLiteral("news"));
    }

    void ampersandTab()
    {
        FamilyTranslator translator;
        QVERIFY(QCoreApplication::installTranslator(&translator));
        ui::TitleForm form(nullptr);
        // The tab texts are fixed in the constructor, so the translator is needed only until here;
        // taken out at once, it cannot reach later tests.
        QCoreApplication::removeTranslator(&translator);
        Parts parts(&form);
        const int talk = int(titles::families().indexOf(QStringLiteral("talk"))) + 1;
        // tabText() returns the stored text. QTabBar draws "&&" as one ampersand, where a single
        // one would mark a shortcut letter.
        QCOMPARE(parts.tabs->tabText(talk), QStringLiteral("Talk && Shows"));
    }

    // The value from the selected item; typing a file clears the selection
    // and the value is the file's while it loads; choosing an item again.
    void values()
    {
        ui::TitleForm form(nullptr);
        form.show();
        Parts parts(&form);
        QVERIFY(form.addInputValue().isEmpty());
        QSignalSpy changed(&form, &ui::InputForm::changed);
        parts.click(0);
        QVERIFY(changed.count() > 0);
        const QString firstId = parts.references().first();
        QCOMPARE(form.addInputValue(), QStringLiteral("Title|") + firstId);

        // The first typed character already clears the selection. The finished path names no
        // existing file, so there is no value either.
        QTest::keyClicks(parts.file, dir_.filePath(QStringLiteral("missing.tolvtitle")));
        QVERIFY(parts.gallery->selectedItems().isEmpty());
        QVERIFY(form.addInputValue().isEmpty());
        parts.file->clear();
        QTest::keyClicks(parts.file, QStringLiteral("  ") + file_);
        QCOMPARE(form.addInputValue(), QStringLiteral("Title|") + file_);
        // The path is still in the file field; a selected gallery item takes precedence over it.
        parts.click(1);
        QCOMPARE(form.addInputValue(), QStringLiteral("Title|") + parts.references().at(1));
    }

    // setValue of a built-in id selects it on All; of a file the gallery
    // does not hold fills the file field.
    void setValue()
    {
        ui::TitleForm form(nullptr);
        Parts parts(&form);
        // Recent is empty after init(), so setValue() finds the id only if it goes back to All and
        // clears the search.
        parts.tabs->setCurrentIndex(parts.tabs->count() - 1);
        QTest::keyClicks(parts.search, QStringLiteral("zzz"));
        const QString id = titles::builtInTemplates().last().id;
        form.setValue(id);
        QCOMPARE(parts.tabs->currentIndex(), 0);
        QVERIFY(parts.search->text().isEmpty());
        QCOMPARE(parts.gallery->currentItem()->data(Qt::UserRole).toString(), id);
        QCOMPARE(form.addInputValue(), QStringLiteral("Title|") + id);
        QVERIFY(parts.file->text().isEmpty());

        form.setValue(QStringLiteral("/nowhere/gone.tolvtitle"));
        QCOMPARE(parts.file->text(), QStringLiteral("/nowhere/gone.tolvtitle"));
        QVERIFY(parts.gallery->selectedItems().isEmpty());
        QVERIFY(form.addInputValue().isEmpty());
        form.setValue(file_);
        QCOMPARE(form.addInputValue(), QStringLiteral("Title|") + file_);
    }

    // Accepting puts the reference first, once, keeping 24; the Recent
    // tab shows what still resolves, in stored order, and keeps the rest.
    void recentTitles()
    {
        QStringList stored;
        for (int i = 0; i < 24; ++i)
            stored << QStringLiteral("/gone/%1.tolvtitle").arg(i);
        QSettings().setValue(QLatin1String(kRecent), stored);
        const QString id = titles::builtInTemplates().at(2).id;
        {
            ui::TitleForm form(nullptr);
            form.setValue(id);
            form.onAccepted();
            // Accepted twice: the second time must move the entry, not add another.
            form.onAccepted();
            form.setValue(file_);
            form.onAccepted();
        }
        QStringList recent = QSettings().value(QLatin1String(kRecent)).toStringList();
        QCOMPARE(recent.size(), 24);
        QCOMPARE(recent.mid(0, 3), (QStringList{file_, id, stored.first()}));
        QCOMPARE(recent.count(id), 1);
        // Two new entries and 24 old ones make 26; the cut to 24 drops stored 22 and 23, so number
        // 21 is last.
        QCOMPARE(recent.last(), stored.at(21));

        ui::TitleForm form(nullptr);
        Parts parts(&form);
        parts.tabs->setCurrentIndex(parts.tabs->count() - 1);
        // The 22 missing files left in the list are skipped, not removed.
        QCOMPARE(parts.references(), (QStringList{file_, id}));
        QCOMPARE(parts.gallery->item(0)->text(), QStringLiteral("mine.tolvtitle"));
        QCOMPARE(parts.gallery->item(0)->toolTip(), file_);
        QTest::keyClicks(parts.search, QStringLiteral("mine"));
        QCOMPARE(parts.references(), QStringList{file_});
        QCOMPARE(QSettings().value(QLatin1String(kRecent)).toStringList(), recent);
    }

private:
    QTemporaryDir dir_;
    QTemporaryDir settings_;
    QString file_;
};

QTEST_MAIN(TitleFormTest)
#include "tst_titleform.moc"
