// The encoders' colour conversion against swscale set up as the FFmpeg
// output sets it up: every matrix and range, planar 4:2:0 and NV12, sizes
// from 8 x 6 to 1080p, opaque and translucent premultiplied pictures, in
// either byte order; no channel off by more than one step. Sizes it does
// not cover (odd, tiny) are left alone; a band of rows alone is converted
// as the whole picture's conversion converts it.
#include "media/encode/yuvconvert.h"

#include <QRandomGenerator>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <vector>

extern "C" {
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

using namespace tolv;
using media::YuvColours;
using media::YuvPlanes;

namespace {

// The data tables carry this as an int column, and matchesScaler casts it back. Mixed draws a new
// alpha for each pixel; the other two give the whole card one value.
enum class Alpha { Opaque, Clear, Mixed };

// A test card of RGBA 8888 premultiplied pixels: colour bars in the top
// half, gradients with noise below, so that sharp edges and smooth runs
// both reach the chroma filter.
std::vector<uint8_t> testCard(int w, int h, Alpha alpha)
{
    std::vector<uint8_t> card(size_t(w) * size_t(h) * 4);
    // The fixed seed makes two cards of the same size and alpha identical, so a failing row fails
    // the same way on the next run.
    QRandomGenerator random(7);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &card[(size_t(y) * size_t(w) + size_t(x)) * 4];
            // Eight bars numbered 0 to 7, whose bits switch the channels on: at width 1920, x =
            // 1200 lies in bar 5 (binary 101), so bytes 0 and 2 get 235 and byte 1 gets 16.
            const int bar = x * 8 / std::max(w, 1);
            int a = 255;
            if (alpha == Alpha::Clear)
                a = 0;
            else if (alpha == Alpha::Mixed)
                a = int(random.bounded(256));
            for (int c = 0; c < 3; ++c) {
                // The lower half climbs with a different slope per channel and wraps at 256: x =
                // 10, y = 40, c = 1 with noise 3 gives 30 + 400 + 3 = 433, and 433 & 255 = 177.
                // The wraps add sharp edges there too.
                const int value = y < h / 2 ? (((bar >> c) & 1) ? 235 : 16)
                                            : (x * 3 + y * 5 * (c + 1) + int(random.bounded(9))) & 255;
                // The division rounds down, so no channel exceeds its alpha: 235 at alpha 128
                // becomes 117, and at alpha 0 every channel is 0.
                p[c] = uint8_t(value * a / 255); // premultiplied
            }
            p[3] = uint8_t(a);
        }
    }
    return card;
}

// Planes with rows padded as FFmpeg pads them (swscale's vector code writes
// past the last column); only the picture's own samples are compared.
struct Planes {
    static constexpr int kPad = 64;
    int w = 0;
    int h = 0;
    int stride = 0;
    bool nv12 = false;
    // With nv12 set, u holds the U and V bytes in turn and v is allocated but not handed out.
    std::vector<uint8_t> y, u, v;
    // The stride leaves more than kPad spare bytes after the picture: width 48 gives 64 + 64 =
    // 128, width 64 gives 128 + 64 = 192. The buffers are sized from stride, so it has to stay
    // declared before them. Each plane starts with its own fill value and has two spare rows at
    // the end.
    Planes(int width, int height, bool pairs)
        : w(width)
        , h(height)
        , stride((width + kPad) / kPad * kPad + kPad)
        , nv12(pairs)
        , y(size_t(stride) * size_t(height + 2), 1)
        , u(size_t(stride) * size_t(height / 2 + 2), 2)
        , v(size_t(stride) * size_t(height / 2 + 2), 3)
    {
    }
    // The pointers borrow from the vectors, so a view is good only while this object lives and its
    // vectors keep their storage. v is set for planar pictures only, because the converter writes
    // pairs into u when v is null.
    YuvPlanes view()
    {
        YuvPlanes p;
        p.width = w;
        p.height = h;
        p.y = y.data();
        p.yStride = stride;
        p.u = u.data();
        p.uStride = stride;
        if (!nv12) {
            p.v = v.data();
            p.vStride = stride;
        }
        return p;
    }
    // The samples of one plane: 0 luma, 1 U (or the pairs), 2 V.
    std::vector<uint8_t> samples(int plane) const
    {
        const std::vector<uint8_t>& from = plane == 0 ? y : plane == 1 ? u : v;
        // A row of pairs is as many bytes wide as the luma row: at width 48 that is 24 pairs in 48
        // bytes, against 24 bytes for a planar chroma row.
        const int columns = plane == 0 ? w : (nv12 ? w : w / 2);
        const int rows = plane == 0 ? h : h / 2;
        std::vector<uint8_t> out;
        // Loops over three planes then compare two empty vectors for NV12, which count as equal.
        if (plane == 2 && nv12)
            return out;
        // Rows are packed without their padding, so row r of the result starts at r * columns;
        // rowOf in the row test depends on that.
        for (int r = 0; r < rows; ++r)
            out.insert(out.end(), from.begin() + r * stride, from.begin() + r * stride + columns);
        return out;
    }
};

// What the FFmpeg output's scaler makes of the card.
void scale(const std::vector<uint8_t>& card, int w, int h, YuvColours colours, Planes* into)
{
    SwsContext* scaler = sws_alloc_context();
    QVERIFY(scaler);
    av_opt_set_int(scaler, "srcw", w, 0);
    av_opt_set_int(scaler, "srch", h, 0);
    av_opt_set_int(scaler, "src_format", AV_PIX_FMT_RGBA, 0);
    av_opt_set_int(scaler, "dstw", w, 0);
    av_opt_set_int(scaler, "dsth", h, 0);
    av_opt_set_int(scaler, "dst_format", into->nv12 ? AV_PIX_FMT_NV12 : AV_PIX_FMT_YUV420P, 0);
    // The full chroma input flag makes swscale take chroma from every column, as the converter's
    // 1-3-3-1 filter over four neighbouring columns does.
    av_opt_set_int(scaler, "sws_flags", SWS_BILINEAR | SWS_FULL_CHR_H_INP, 0);
    QVERIFY(sws_init_context(scaler, nullptr, nullptr) >= 0);
    const int* table = sws_getCoefficients(colours.bt709 ? SWS_CS_ITU709 : SWS_CS_ITU601);
    // The source counts as full range and only the destination's range follows the colours.
    // Brightness 0 with contrast and saturation at 1 << 16, which is 1.0 in 16.16 fixed point,
    // leaves the picture unadjusted.
    sws_setColorspaceDetails(scaler, table, 1, table, colours.fullRange ? 1 : 0, 0, 1 << 16, 1 << 16);
    const YuvPlanes p = into->view();
    const uint8_t* source[4] = {card.data(), nullptr, nullptr, nullptr};
    const int sourceStrides[4] = {w * 4, 0, 0, 0};
    uint8_t* planes[4] = {p.y, p.u, p.v, nullptr};
    // Keeps the spare bytes of a row no fewer than one 32-byte vector, should kPad be lowered.
    static_assert(Planes::kPad >= 32);
    const int strides[4] = {p.yStride, p.uStride, p.vStride, 0};
    // The picture goes through as a single slice, so the number of rows returned must be the full
    // height.
    QCOMPARE(sws_scale(scaler, source, sourceStrides, 0, h, planes, strides), h);
    sws_freeContext(scaler);
}

// The length comes from a alone, so b must hold at least as many samples; callers pass planes of
// equal size. Empty planes give 0.
int largestStep(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
    return largest;
}

} // namespace

class TestYuvConvert : public QObject {
    Q_OBJECT

private slots:
    void matchesScaler_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("bt709");
        QTest::addColumn<bool>("fullRange");
        QTest::addColumn<bool>("nv12");
        QTest::addColumn<int>("alpha");
        QTest::addColumn<int>("threads");
        // 8 x 6 is the least rgbaToYuvCovers accepts: four chroma columns, two of them at the
        // repeated edges, and three chroma rows. 98 x 62 is even but halves to 49 x 31, so the
        // chroma planes have odd sizes.
        const struct {
            const char* name;
            int w, h;
        } sizes[] = {{"1080p", 1920, 1080}, {"smallest", 8, 6}, {"narrow", 8, 64}, {"flat", 64, 6},
                     {"odd halves", 98, 62}, {"720p", 1280, 720}};
        for (const auto& size : sizes) {
            for (bool bt709 : {true, false}) {
                for (bool full : {false, true}) {
                    for (bool nv12 : {false, true}) {
                        QTest::addRow("%s %s %s %s", size.name, bt709 ? "709" : "601", full ? "full" : "limited",
                                      nv12 ? "nv12" : "planar")
                            << size.w << size.h << bt709 << full << nv12 << int(Alpha::Opaque) << 4;
                    }
                }
            }
        }
        QTest::newRow("alpha 0") << 64 << 32 << true << false << false << int(Alpha::Clear) << 1;
        QTest::newRow("alpha mixed") << 64 << 32 << true << false << false << int(Alpha::Mixed) << 1;
        QTest::newRow("alpha mixed nv12 full") << 64 << 32 << true << true << true << int(Alpha::Mixed) << 1;
        QTest::newRow("1080p one thread") << 1920 << 1080 << true << false << false << int(Alpha::Opaque) << 1;
        // Many bands mean many seams. Each band filters the luma rows around its first chroma row
        // again for itself, and a mistake there would show up as a step at a seam.
        QTest::newRow("1080p many bands") << 1920 << 1080 << true << false << true << int(Alpha::Opaque) << 16;
    }

    void matchesScaler()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, bt709);
        QFETCH(bool, fullRange);
        QFETCH(bool, nv12);
        QFETCH(int, alpha);
        QFETCH(int, threads);
        // The limit holds for the whole process and outlasts this row, so every row sets its own.
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
        const YuvColours colours{bt709, fullRange};
        const std::vector<uint8_t> card = testCard(width, height, Alpha(alpha));
        Planes expected(width, height, nv12);
        scale(card, width, height, colours, &expected);
        Planes made(width, height, nv12);
        // Checked first because rgbaToYuv returns without writing for a size it does not cover,
        // and the comparison would then run on the fill values.
        QVERIFY(media::rgbaToYuvCovers(width, height));
        media::rgbaToYuv(card.data(), width * 4, colours, made.view());
        for (int plane = 0; plane < 3; ++plane)
            QCOMPARE_LE(largestStep(made.samples(plane), expected.samples(plane)), 1);
        // The same pixels with red and blue trading bytes (the compositor's
        // own ARGB32 pictures) give the same planes.
        std::vector<uint8_t> swapped = card;
        for (size_t i = 0; i < swapped.size(); i += 4)
            std::swap(swapped[i], swapped[i + 2]);
        // Equality is exact here, not within a step: for Bgra the converter trades the factors of
        // bytes 0 and 2, so the integer sums come out the same.
        Planes fromBgra(width, height, nv12);
        media::rgbaToYuv(swapped.data(), width * 4, colours, fromBgra.view(), media::PixelOrder::Bgra);
        for (int plane = 0; plane < 3; ++plane)
            QVERIFY(fromBgra.samples(plane) == made.samples(plane));
        if (Alpha(alpha) == Alpha::Clear) {
            // Premultiplied clear pixels are black.
            const uint8_t black = fullRange ? 0 : 16;
            // For pixels that are all zero only the offsets are left: ((16 << 16) + 32768) >> 16
            // is 16 in limited range, and the chroma bias shifted down by 22 is 128.
            const std::vector<uint8_t> luma = made.samples(0);
            const std::vector<uint8_t> chroma = made.samples(1);
            QVERIFY(std::all_of(luma.begin(), luma.end(), [&](uint8_t v) { return v == black; }));
            QVERIFY(std::all_of(chroma.begin(), chroma.end(), [](uint8_t v) { return v == 128; }));
        }
    }

    // Rows drawn over a decoded picture: only the rows yuvRowsWritten names
    // are written, each as the whole picture's conversion writes it, and
    // they hold every luma row changed and every chroma row whose filter
    // reads one; copyYuv420 over the same rows copies exactly those.
    void convertsOnlyTheRowsAsked_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<bool>("nv12");
        QTest::newRow("none") << 64 << 20 << 20 << false;
        QTest::newRow("first row") << 64 << 0 << 1 << false;
        // Luma row 1 is read by chroma rows 0 (luma -1 to 2) and 1 (luma 1 to 4), so rows 0 to 3
        // are written for one changed row.
        QTest::newRow("second row") << 64 << 1 << 2 << true;
        QTest::newRow("lower third") << 72 << 36 << 72 << false;
        QTest::newRow("odd rows in the middle") << 64 << 5 << 7 << true;
        // Written are rows 8 to 13: chroma row 4 reads luma 7 to 10 and chroma row 6 reads luma 11
        // to 14, so both touch the changed rows 10 and 11.
        QTest::newRow("even rows in the middle") << 64 << 10 << 12 << false;
        QTest::newRow("last row") << 64 << 63 << 64 << false;
        QTest::newRow("all") << 64 << 0 << 64 << true;
        QTest::newRow("past the edges") << 64 << -8 << 900 << false;
        QTest::newRow("1080p title bar") << 1080 << 810 << 1001 << false;
    }

    void convertsOnlyTheRowsAsked()
    {
        QFETCH(int, height);
        QFETCH(int, top);
        QFETCH(int, bottom);
        QFETCH(bool, nv12);
        QThreadPool::globalInstance()->setMaxThreadCount(4);
        constexpr int kWidth = 48;
        const std::vector<uint8_t> card = testCard(kWidth, height, Alpha::Opaque);
        Planes whole(kWidth, height, nv12);
        media::rgbaToYuv(card.data(), kWidth * 4, {}, whole.view());
        Planes rows(kWidth, height, nv12);
        // The marker 7 covers the planes entirely, so a row written outside the requested range
        // gives itself away.
        std::fill(rows.y.begin(), rows.y.end(), 7);
        std::fill(rows.u.begin(), rows.u.end(), 7);
        std::fill(rows.v.begin(), rows.v.end(), 7);
        media::rgbaToYuv(card.data(), kWidth * 4, {}, rows.view(), media::PixelOrder::Rgba, {top, bottom});
        const media::YuvRows written = media::yuvRowsWritten({top, bottom}, height);
        // The same clamping as in yuvRowsWritten: -8 to 900 at height 64 becomes 0 to 64.
        const int from = std::clamp(top, 0, height), to = std::clamp(bottom, from, height);
        QCOMPARE(written.top % 2, 0);
        QVERIFY(written.bottom % 2 == 0 || written.bottom == height);
        QCOMPARE_LE(written.top, from);
        QCOMPARE_GE(written.bottom, to);
        QCOMPARE(written.top == written.bottom, from == to);
        for (int k = 0; k < height / 2 && from < to; ++k) {
            // Chroma row k reads luma 2k - 1 to 2k + 2, and this asks whether that span meets the
            // changed rows. For 5 to 7 it holds for k = 2 and 3, whose luma rows 4 and 6 lie
            // within the written 4 to 8. An empty range would pass this test as well, hence from <
            // to in the loop.
            if (2 * k + 2 >= from && 2 * k - 1 < to)
                QVERIFY2(2 * k >= written.top && 2 * k < written.bottom, qPrintable(QString::number(k)));
        }
        const auto rowOf = [](const Planes& planes, int plane, int row) {
            const std::vector<uint8_t> all = planes.samples(plane);
            const int columns = plane == 0 ? planes.w : (planes.nv12 ? planes.w : planes.w / 2);
            return std::vector<uint8_t>(all.begin() + row * columns, all.begin() + (row + 1) * columns);
        };
        // NV12 stops after two planes, since samples(2) is empty and rowOf would index past its
        // end.
        for (int plane = 0; plane < (nv12 ? 2 : 3); ++plane) {
            const int rowsOfPlane = plane == 0 ? height : height / 2;
            for (int r = 0; r < rowsOfPlane; ++r) {
                // Chroma row r belongs to luma rows 2r and 2r + 1; as written.top is even, testing
                // 2r is enough.
                const int luma = plane == 0 ? r : 2 * r;
                const bool inside = luma >= written.top && luma < written.bottom;
                const std::vector<uint8_t> made = rowOf(rows, plane, r);
                if (inside)
                    QVERIFY2(made == rowOf(whole, plane, r), qPrintable(QStringLiteral("plane %1 row %2").arg(plane).arg(r)));
                else
                    QVERIFY2(std::all_of(made.begin(), made.end(), [](uint8_t b) { return b == 7; }),
                             qPrintable(QStringLiteral("plane %1 row %2 written").arg(plane).arg(r)));
            }
        }
        // The other rows copied from the whole picture's planes complete it.
        if (!nv12) {
            // Planar only, because copyYuv420 reads a separate V plane from its source. The even
            // bounds make the copies meet the converted rows exactly: with 4 to 8 written, chroma
            // rows 0 and 1 and then 4 onwards are copied, leaving 2 and 3 as converted.
            media::copyYuv420(whole.view(), rows.view(), {0, written.top});
            media::copyYuv420(whole.view(), rows.view(), {written.bottom, height});
            for (int plane = 0; plane < 3; ++plane)
                QVERIFY(rows.samples(plane) == whole.samples(plane));
        }
    }

    // Odd sizes and 1-pixel-wide pictures stay with swscale: the call leaves
    // the planes as they were.
    void leavesUncoveredSizes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("odd width") << 97 << 64;
        QTest::newRow("odd height") << 64 << 63;
        QTest::newRow("both odd") << 97 << 63;
        QTest::newRow("1 pixel wide") << 1 << 64;
        QTest::newRow("2 x 2") << 2 << 2;
        // This row and the next are even in both directions and fail only on the minimum of 8
        // columns or 6 rows.
        QTest::newRow("6 wide") << 6 << 64;
        QTest::newRow("4 high") << 64 << 4;
        QTest::newRow("1 pixel high") << 64 << 1;
        QTest::newRow("empty") << 0 << 0;
    }

    void leavesUncoveredSizes()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QVERIFY(!media::rgbaToYuvCovers(width, height));
        const std::vector<uint8_t> card = testCard(width, height, Alpha::Opaque);
        // The extra byte keeps the buffers from being empty at 0 x 0, so there is still a valid
        // pointer to pass and a byte to check.
        std::vector<uint8_t> y(size_t(width * height) + 1, 9), u(size_t(width * height) + 1, 9),
            v(size_t(width * height) + 1, 9);
        YuvPlanes p;
        p.width = width;
        p.height = height;
        p.y = y.data();
        p.yStride = width;
        p.u = u.data();
        // Rounded up so that an odd width keeps its last chroma column: 97 gives 49.
        p.uStride = (width + 1) / 2;
        p.v = v.data();
        p.vStride = (width + 1) / 2;
        media::rgbaToYuv(card.data(), width * 4, {}, p);
        for (const auto* plane : {&y, &u, &v})
            QVERIFY(std::all_of(plane->begin(), plane->end(), [](uint8_t b) { return b == 9; }));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestYuvConvert)
#include "tst_yuvconvert.moc"
