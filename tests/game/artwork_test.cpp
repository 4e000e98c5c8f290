// The shipped artwork: every design loads all its keys from the compiled-in resources.
#include "game/imageloader.h"
#include "loadrun.h"
#include "model/catalogue.h"
#include "model/grid.h"

#include <QFileInfo>
#include <QImageReader>
#include <gtest/gtest.h>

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
        if (!QFileInfo::exists(source)) {
            // Leaves the whole test, so one absent picture skips the design before anything is
            // loaded.
            GTEST_SKIP() << "artwork not drawn yet: " << source.toStdString();
        }
        storedSizes[key] = QImageReader(source).size();
    }

    const testing::LoadOutcome outcome = testing::runLoad(defaultAssetBundle(), folder, keys);
    ASSERT_FALSE(outcome.error) << outcome.error->asset.toStdString() << ": "
                                << outcome.error->reason.toStdString()
                                << " (rebuild after the artwork changes)";
    ASSERT_TRUE(outcome.images);
    ASSERT_EQ(outcome.images->size(), keys.size());
    for (const auto& [key, image] : *outcome.images) {
        EXPECT_EQ(image.size(), storedSizes.at(key)) << "key " << key;
    }
    for (auto a = outcome.images->begin(); a != outcome.images->end(); ++a) {
        // Starting after a compares each pair once: 4 pictures make 6 comparisons.
        for (auto b = std::next(a); b != outcome.images->end(); ++b) {
            EXPECT_FALSE(a->second == b->second) << "keys " << a->first << " and " << b->first;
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
