// The shipped artwork: every design loads all its keys from the compiled-in resources.
#include "board/boxscale.h"
#include "game/assetbundle.h"
#include "game/imageloader.h"
#include "loadrun.h"
#include "model/catalogue.h"
#include "model/grid.h"

#include <QFileInfo>
#include <QImageReader>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

namespace vardello {
namespace {

// Checks the artwork one design at a time. The catalogue's design folders become the test
// parameters, and each run takes the tile keys from a level that offers the design, notes the size
// of each source picture, then loads the same keys through the default asset bundle. Sizes come
// from the source tree and pictures from the bundle, so a difference between the two shows up as a
// failure.
struct Design {
    std::string name;
    std::string folder;
};

// GoogleTest finds this through the namespace of Design, so the two must stay together; it labels
// a failing parameter with its folder.
void PrintTo(const Design& design, std::ostream* out) {
    *out << design.folder;
}

std::vector<Design> allDesigns() {
    std::vector<Design> designs;
    const DesignFolders folders = makeDesignFolders();
    for (const auto& [name, folder] : folders.entries()) {
        designs.push_back({name, folder});
    }
    return designs;
}

// The tile keys a game of this design asks for: those of the first level that offers it.
std::vector<TileKey> keysOf(const std::string& design) {
    const Wireframes wireframes = makeWireframes();
    for (const auto& [level, designs] : wireframes.entries()) {
        if (designs.contains(design)) {
            return designs.at(design)()->uniqueTilePatternKeys();
        }
    }
    // Reached when no level offers the design; the test's check for empty keys turns that into a
    // failure.
    return {};
}

class Artwork : public ::testing::TestWithParam<Design> {};

TEST_P(Artwork, EveryKeyLoadsAtItsStoredSizeAndNoTwoKeysLookAlike) {
    const QString folder = QString::fromStdString(GetParam().folder);
    const std::vector<TileKey> keys = keysOf(GetParam().name);
    ASSERT_FALSE(keys.empty());
    std::map<TileKey, QSize> storedSizes;
    for (const TileKey key : keys) {
        const QString source = QStringLiteral(VARDELLO_SOURCE_DIR "/") + tileAssetName(folder, key);
        ASSERT_TRUE(QFileInfo::exists(source)) << "missing picture " << source.toStdString();
        storedSizes[key] = QImageReader(source).size();
    }

    const testing::LoadOutcome outcome = testing::runLoad(defaultAssetBundle(), folder, keys);
    ASSERT_FALSE(outcome.error) << outcome.error->asset.toStdString() << ": "
                                << outcome.error->reason.toStdString()
                                << " (rebuild after the artwork changes)";
    ASSERT_TRUE(outcome.images);
    ASSERT_EQ(outcome.images->size(), keys.size());
    for (const auto& [key, image] : *outcome.images) {
        EXPECT_EQ(image.image().size(), storedSizes.at(key)) << "key " << key;
    }
    for (auto a = outcome.images->begin(); a != outcome.images->end(); ++a) {
        for (auto b = std::next(a); b != outcome.images->end(); ++b) {
            EXPECT_FALSE(a->second.image() == b->second.image())
                << "keys " << a->first << " and " << b->first;
        }
    }
}

// The descriptions a screen reader reads out: patches.txt beside the pictures, one line per key
// in ascending order, "<key><tab><a few words>".
TEST_P(Artwork, PatchesTxtDescribesEveryKeyOnceInOrder) {
    const AssetRead read =
        ResourceAssetBundle().read(QStringLiteral("assets/images/%1/patches.txt")
                                       .arg(QString::fromStdString(GetParam().folder)));
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    const QString text = QString::fromUtf8(read.bytes);
    ASSERT_TRUE(text.endsWith(QLatin1Char('\n')));
    const QStringList lines = text.chopped(1).split(QLatin1Char('\n'));
    std::vector<TileKey> described;
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        ASSERT_EQ(fields.size(), 2) << line.toStdString();
        bool isNumber = false;
        described.push_back(fields[0].toLongLong(&isNumber));
        EXPECT_TRUE(isNumber && fields[0] == QString::number(described.back()))
            << line.toStdString();
        const qsizetype words = fields[1].split(QLatin1Char(' '), Qt::SkipEmptyParts).size();
        EXPECT_TRUE(words >= 2 && words <= 8) << line.toStdString();
    }
    EXPECT_EQ(described, keysOf(GetParam().name));
}

// ---------------------------------------------------------------------------------------------
// Every eye tells the keys apart: about one man in twelve sees colour differently, so two keys
// must differ in lightness or shape, not in hue alone.

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
constexpr std::array allVisions = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia,
                                   Vision::Tritanopia};

const char* visionName(Vision vision) {
    switch (vision) {
    case Vision::Normal:
        return "normal";
    case Vision::Protanopia:
        return "protanopia";
    case Vision::Deuteranopia:
        return "deuteranopia";
    case Vision::Tritanopia:
        return "tritanopia";
    }
    return "?";
}

using Matrix = std::array<std::array<double, 3>, 3>;

// How a dichromat sees a colour, as a matrix on linear RGB: the published matrices of Machado,
// Oliveira and Fernandes (2009), "A Physiologically-based Model for Simulation of Color Vision
// Deficiency", IEEE TVCG 15(6), for protanopia, deuteranopia and tritanopia at severity 1.0.
const Matrix& dichromacy(Vision vision) {
    static constexpr Matrix identity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    static constexpr Matrix protanopia = {{{0.152286, 1.052583, -0.204868},
                                           {0.114503, 0.786281, 0.099216},
                                           {-0.003882, -0.048116, 1.051998}}};
    static constexpr Matrix deuteranopia = {{{0.367322, 0.860646, -0.227968},
                                             {0.280085, 0.672501, 0.047413},
                                             {-0.011820, 0.042940, 0.968881}}};
    static constexpr Matrix tritanopia = {{{1.255528, -0.076749, -0.178779},
                                           {-0.078411, 0.930809, 0.147602},
                                           {0.004733, 0.691367, 0.303900}}};
    switch (vision) {
    case Vision::Protanopia:
        return protanopia;
    case Vision::Deuteranopia:
        return deuteranopia;
    case Vision::Tritanopia:
        return tritanopia;
    case Vision::Normal:
        break;
    }
    return identity;
}

double linearFromSrgb(int channel) {
    const double v = channel / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

struct Lab {
    double l, a, b;
};

// CIE L*a*b* of a linear sRGB colour, white point D65.
Lab labFromLinear(const std::array<double, 3>& rgb) {
    const auto [r, g, b] = rgb;
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    const auto f = [](double t) {
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The picture's pixels as the eye sees them: the simulation works on linear RGB, clamped to
// the screen's range.
std::vector<Lab> seenPixels(const QImage& picture, Vision vision) {
    const Matrix& m = dichromacy(vision);
    std::vector<Lab> pixels;
    pixels.reserve(static_cast<std::size_t>(picture.width() * picture.height()));
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            const std::array<double, 3> in = {linearFromSrgb(qRed(p)), linearFromSrgb(qGreen(p)),
                                              linearFromSrgb(qBlue(p))};
            std::array<double, 3> out{};
            for (std::size_t i = 0; i < 3; ++i) {
                out[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0, 1.0);
            }
            pixels.push_back(labFromLinear(out));
        }
    }
    return pixels;
}

// Mean CIE76 colour difference per pixel.
double meanDeltaE(const std::vector<Lab>& a, const std::vector<Lab>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sum += std::hypot(a[i].l - b[i].l, a[i].a - b[i].a, a[i].b - b[i].b);
    }
    return sum / static_cast<double>(a.size());
}

struct ClosestPair {
    TileKey first = 0;
    TileKey second = 0;
    double deltaE = 0;
};

// The two keys of a design that look most alike to the eye, on the goal picture at 40 pixels a
// cell: the cell size at which a player compares tiles, each picture scaled as the goal scales
// it.
ClosestPair closestPair(const std::map<TileKey, QImage>& pictures, Vision vision) {
    std::vector<std::pair<TileKey, std::vector<Lab>>> seen;
    for (const auto& [key, picture] : pictures) {
        seen.emplace_back(key, seenPixels(boxScaled(picture, QSize(40, 40)), vision));
    }
    ClosestPair closest{0, 0, INFINITY};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        for (std::size_t j = i + 1; j < seen.size(); ++j) {
            const double deltaE = meanDeltaE(seen[i].second, seen[j].second);
            if (deltaE < closest.deltaE) {
                closest = {seen[i].first, seen[j].first, deltaE};
            }
        }
    }
    return closest;
}

// The smallest mean colour difference a dichromat's eye must still see between two keys.
constexpr double minDichromatDeltaE = 8.0;

// The floor for full colour vision: each design's closest pair as measured before its keys
// were made to differ in lightness or shape too (rounded down). Redrawing a design must never
// bring two of its keys closer than this.
const std::map<std::string, double> normalVisionFloor = {
    {"design-ring-2x3", 33.7},     {"design-practice-2x3", 24.2}, {"design-practice-3x4", 24.8},
    {"design-ring-3x4", 27.2},     {"design-quilt-4x4", 14.9},    {"design-bullseye-4x4", 16.1},
    {"design-plussign-4x4", 26.7}, {"design-bullseye-5x5", 18.5}, {"design-grid1-5x5", 12.1},
    {"design-grid2-5x5", 8.3},
};

TEST(ArtworkColourVision, EveryTwoKeysDifferToEveryEyeOnTheGoalPicture) {
    const ResourceAssetBundle bundle;
    std::printf("%-22s %-13s %7s %7s\n", "design", "vision", "keys", "dE76");
    for (const Design& design : allDesigns()) {
        SCOPED_TRACE(design.folder);
        const QString folder = QString::fromStdString(design.folder);
        std::map<TileKey, QImage> pictures;
        for (const TileKey key : keysOf(design.name)) {
            pictures[key] = readPngAsset(bundle, tileAssetName(folder, key));
            ASSERT_FALSE(pictures[key].isNull()) << "key " << key;
        }
        for (const Vision vision : allVisions) {
            const ClosestPair closest = closestPair(pictures, vision);
            const std::string keys =
                std::to_string(closest.first) + "/" + std::to_string(closest.second);
            std::printf("%-22s %-13s %7s %7.1f\n", design.folder.c_str(), visionName(vision),
                        keys.c_str(), closest.deltaE);
            const double floor =
                vision == Vision::Normal ? normalVisionFloor.at(design.folder) : minDichromatDeltaE;
            EXPECT_GE(closest.deltaE, floor)
                << visionName(vision) << ": keys " << closest.first << " and " << closest.second;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, Artwork, ::testing::ValuesIn(allDesigns()),
                         [](const ::testing::TestParamInfo<Design>& test) {
                             std::string name = test.param.folder;
                             // Test names may hold only letters, digits and underscores, so
                             // design-quilt-4x4 becomes design_quilt_4x4.
                             for (char& c : name) {
                                 if (c == '-') {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

} // namespace
} // namespace vardello
