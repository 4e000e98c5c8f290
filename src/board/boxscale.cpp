// Box-filter resampling, one axis after the other, in fixed point.
#include "boxscale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vardello {

namespace {

// The source pixels that one new pixel covers, and how much of it each one covers, in 256ths
// that add up to exactly 256.
struct Footprint {
    int first = 0;
    int count = 0;
    std::size_t weightsAt = 0; // index of the first weight
};

struct Footprints {
    std::vector<Footprint> pixels;
    std::vector<std::uint32_t> weights;
    int widest = 0; // the most source pixels that one new pixel covers

    std::uint32_t firstWeight(const Footprint& pixel) const { return weights[pixel.weightsAt]; }
};

Footprints footprints(int from, int to) {
    Footprints result;
    result.pixels.resize(static_cast<std::size_t>(to));
    const double step = static_cast<double>(from) / to;
    std::vector<std::uint32_t> shares;
    for (int x = 0; x < to; ++x) {
        const double lo = x * step;
        const double hi = std::min<double>(from, (x + 1) * step);
        const int first = std::clamp(static_cast<int>(std::floor(lo)), 0, from - 1);
        const int last = std::clamp(static_cast<int>(std::ceil(hi)) - 1, first, from - 1);
        // Rounded running totals, so the shares always add up to exactly 256.
        shares.clear();
        double covered = 0;
        int given = 0;
        for (int i = first; i <= last; ++i) {
            covered += std::min<double>(hi, i + 1) - std::max<double>(lo, i);
            const int upTo =
                i == last ? 256
                          : std::min(256, static_cast<int>(std::lround(256 * covered / (hi - lo))));
            shares.push_back(static_cast<std::uint32_t>(upTo - given));
            given = upTo;
        }
        // Slivers at either end that round to nothing are left out.
        std::size_t begin = 0;
        std::size_t end = shares.size();
        while (end - begin > 1 && shares[begin] == 0) {
            ++begin;
        }
        while (end - begin > 1 && shares[end - 1] == 0) {
            --end;
        }
        Footprint& pixel = result.pixels[static_cast<std::size_t>(x)];
        pixel.first = first + static_cast<int>(begin);
        pixel.count = static_cast<int>(end - begin);
        pixel.weightsAt = result.weights.size();
        result.weights.insert(result.weights.end(),
                              shares.begin() + static_cast<std::ptrdiff_t>(begin),
                              shares.begin() + static_cast<std::ptrdiff_t>(end));
        result.widest = std::max(result.widest, pixel.count);
    }
    return result;
}

// Two channels of a pixel spread into 16-bit lanes: red and blue, or alpha and green. A sum of
// channel × weight over weights that add up to 256 fills at most 255 × 256 of a lane.
constexpr std::uint32_t lanes = 0x00FF00FF;
constexpr std::uint32_t half = 0x00800080; // rounds the division by 256

// Two pixels mixed: weight 256ths of a and the rest of b.
inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
    const std::uint32_t rest = 256 - weight;
    const std::uint32_t redBlue = ((a & lanes) * weight + (b & lanes) * rest + half) >> 8;
    const std::uint32_t alphaGreen = ((a >> 8) & lanes) * weight + ((b >> 8) & lanes) * rest + half;
    return (redBlue & lanes) | (alphaGreen & ~lanes);
}

// Any number of pixels, each with its weight.
inline std::uint32_t blend(const std::uint32_t* pixels, const std::uint32_t* weights, int count) {
    std::uint32_t redBlue = half;
    std::uint32_t alphaGreen = half;
    for (int i = 0; i < count; ++i) {
        redBlue += (pixels[i] & lanes) * weights[i];
        alphaGreen += ((pixels[i] >> 8) & lanes) * weights[i];
    }
    return ((redBlue >> 8) & lanes) | (alphaGreen & ~lanes);
}

} // namespace

QImage boxScaled(const QImage& source, QSize size) {
    const QImage::Format format =
        source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const QImage in = source.format() == format ? source : source.convertToFormat(format);
    if (size.isEmpty() || in.isNull()) {
        return {};
    }
    if (in.size() == size) {
        return in;
    }
    const int fromHeight = in.height();
    const auto width = static_cast<std::size_t>(size.width());
    const Footprints across = footprints(in.width(), size.width());
    const Footprints down = footprints(fromHeight, size.height());

    // Across first: every source row becomes a row of the new width. Enlarging, and shrinking
    // by less than half, covers at most two source pixels a pixel: a mix without a loop.
    std::vector<std::uint32_t> rows(width * static_cast<std::size_t>(fromHeight));
    for (int y = 0; y < fromHeight; ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(in.constScanLine(y));
        std::uint32_t* out = rows.data() + static_cast<std::size_t>(y) * width;
        if (across.widest <= 2) {
            for (std::size_t x = 0; x < width; ++x) {
                const Footprint& pixel = across.pixels[x];
                const std::uint32_t* from = line + pixel.first;
                out[x] = mix(from[0], from[pixel.count - 1], across.firstWeight(pixel));
            }
            continue;
        }
        for (std::size_t x = 0; x < width; ++x) {
            const Footprint& pixel = across.pixels[x];
            out[x] =
                blend(line + pixel.first, across.weights.data() + pixel.weightsAt, pixel.count);
        }
    }

    // Then down: each new row from the rows it covers, whole rows at a time.
    QImage result(size, format);
    std::vector<std::uint32_t> redBlue(width);
    std::vector<std::uint32_t> alphaGreen(width);
    for (int y = 0; y < size.height(); ++y) {
        const Footprint& pixel = down.pixels[static_cast<std::size_t>(y)];
        auto* out = reinterpret_cast<std::uint32_t*>(result.scanLine(y));
        const std::uint32_t* top = rows.data() + static_cast<std::size_t>(pixel.first) * width;
        if (pixel.count == 1) {
            std::copy(top, top + width, out);
            continue;
        }
        if (pixel.count == 2) {
            // Channel by channel: the compiler mixes whole rows in 16-bit vector lanes.
            const auto weight = static_cast<std::uint16_t>(down.firstWeight(pixel));
            const auto rest = static_cast<std::uint16_t>(256 - weight);
            const auto* a = reinterpret_cast<const std::uint8_t*>(top);
            const auto* b = reinterpret_cast<const std::uint8_t*>(top + width);
            auto* to = reinterpret_cast<std::uint8_t*>(out);
            for (std::size_t i = 0; i < 4 * width; ++i) {
                const auto sum = static_cast<std::uint16_t>(a[i] * weight + b[i] * rest + 128);
                to[i] = static_cast<std::uint8_t>(sum >> 8);
            }
            continue;
        }
        std::fill(redBlue.begin(), redBlue.end(), half);
        std::fill(alphaGreen.begin(), alphaGreen.end(), half);
        for (int i = 0; i < pixel.count; ++i) {
            const std::uint32_t weight =
                down.weights[pixel.weightsAt + static_cast<std::size_t>(i)];
            const std::uint32_t* row = top + static_cast<std::size_t>(i) * width;
            for (std::size_t x = 0; x < width; ++x) {
                redBlue[x] += (row[x] & lanes) * weight;
                alphaGreen[x] += ((row[x] >> 8) & lanes) * weight;
            }
        }
        for (std::size_t x = 0; x < width; ++x) {
            out[x] = ((redBlue[x] >> 8) & lanes) | (alphaGreen[x] & ~lanes);
        }
    }
    return result;
}

} // namespace vardello
