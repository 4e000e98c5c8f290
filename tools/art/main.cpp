// vardello-art: draws the game's tile pictures with a text file describing them, the title
// picture and the icon (PNG and SVG), or contact sheets of them.
#include "contactsheet.h"
#include "designs.h"
#include "quilt.h"
#include "wordmark.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace vardello {
namespace {

// Drops pictures a design no longer has, so a folder holds exactly the keys 1 to N.
void removeStalePictures(const QString& folder, int keyCount) {
    QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        bool isNumber = false;
        // Dropping the last four characters removes the extension, so "12.png" parses as 12. A
        // name with no number in front leaves isNumber false and is removed.
        const int key = name.chopped(4).toInt(&isNumber);
        // Comparing against the rebuilt name catches spellings that parse but are not canonical:
        // "01.png" yields 1, yet differs from "1.png" and goes. With eight keys, "9.png" goes too.
        if (!isNumber || key < 1 || key > keyCount || name != QStringLiteral("%1.png").arg(key)) {
            dir.remove(name);
        }
    }
}

// Writes bytes to path, creating folders; throws std::runtime_error on failure.
void writeFile(const QByteArray& bytes, const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target at commit(), so a failed write
    // leaves the previous file intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    }
}

void writeArtwork(const QString& assetsDir) {
    const QString images = assetsDir + QStringLiteral("/images");
    for (const Design& design : allDesigns()) {
        // cutPatches throws on a broken design before any file of that design is written; the
        // designs handled earlier in the loop keep their new files.
        const std::vector<QImage> patches = cutPatches(design, drawWhole(design));
        const QString folder = images + QLatin1Char('/') + QString::fromStdString(design.folder);
        for (std::size_t i = 0; i < patches.size(); ++i) {
            writePng(patches[i], QStringLiteral("%1/%2.png").arg(folder).arg(i + 1));
        }
        // Runs after the new pictures are written, so the folder exists and just the leftovers of
        // a longer key list are deleted.
        removeStalePictures(folder, static_cast<int>(patches.size()));
        writeFile(patchDescriptions(design), folder + QStringLiteral("/patches.txt"));
        std::printf("%-22s %2zu pictures and their descriptions\n", design.folder.c_str(),
                    patches.size());
    }
    writePng(drawTitle(), images + QStringLiteral("/ui/title_v1.png"));
    writePng(drawIcon(), images + QStringLiteral("/ui/icon_256.png"));
    writePng(drawIcon(windowIconSize),
             images + QStringLiteral("/ui/icon_%1.png").arg(windowIconSize));
    writeFile(drawIconSvg(), images + QStringLiteral("/ui/icon.svg"));
    std::printf("%-22s title and icon\n", "ui");
}

int usage() {
    std::fprintf(stderr, "usage: vardello-art <assets-dir>\n"
                         "       vardello-art --contact-sheet <assets-dir> <out-dir>\n");
    return 2;
}

} // namespace
} // namespace vardello

int main(int argc, char** argv) {
    // Drawing needs fonts but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Has to happen before QGuiApplication is constructed, because the constructor picks the
        // platform plugin. A value already set in the environment wins.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    try {
        // An argument starting with "--" is never taken as a folder, so a mistyped option falls
        // through to the usage text and exit code 2, while a failure while drawing or writing
        // exits with 1.
        if (args.size() == 2 && !args[1].startsWith(QStringLiteral("--"))) {
            vardello::writeArtwork(args[1]);
            return 0;
        }
        if (args.size() == 4 && args[1] == QStringLiteral("--contact-sheet")) {
            vardello::writeContactSheets(args[2], args[3]);
            return 0;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vardello-art: %s\n", error.what());
        return 1;
    }
    return vardello::usage();
}
