// LUT files as a user opens them. The first byte chooses the kind: "p" a
// picture grid (written as a .png file), anything else a .cube text; the
// rest is the file. A table read is valid and lays out as its atlas; a
// refused file gives an empty table and a message.

#include "fuzz/fuzzsupport.h"
#include "video/lut.h"

#include <QtGui/QGuiApplication>

namespace {

QString* cubePath = nullptr;
QString* picturePath = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    tolv::fuzz::quiet();
    new QGuiApplication(*argc, *argv);
    const QTemporaryDir& folder = tolv::fuzz::privateUserFolders();
    cubePath = new QString(folder.filePath(QStringLiteral("table.cube")));
    picturePath = new QString(folder.filePath(QStringLiteral("table.png")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tolv;
    if (size == 0)
        return 0;
    const QString& path = data[0] == 'p' ? *picturePath : *cubePath;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fuzz::fail("cannot write the temporary file");
    file.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    file.close();

    QString error;
    const video::Lut3D table = video::loadLut(path, &error);
    if (table.size == 0) {
        fuzz::check(table.data.isEmpty(), "a refused file gave values");
        fuzz::check(!error.isEmpty(), "a refused file without a message");
        return 0;
    }
    fuzz::check(table.isValid(), "a table read is not valid");
    fuzz::check(table.size <= 256, "a table larger than 256 steps");
    if (table.size <= 32) {
        // Slices of N x N in a grid of columns * columns >= N, no row empty.
        const QImage atlas = video::lutAtlas(table);
        const int columns = video::lutAtlasColumns(table.size);
        const int rows = (table.size + columns - 1) / columns;
        fuzz::check(columns * columns >= table.size && (columns - 1) * (columns - 1) < table.size,
                    "atlas grid of the wrong width");
        fuzz::check(atlas.width() == columns * table.size && atlas.height() == rows * table.size,
                    "atlas of the wrong size");
    }
    return 0;
}
