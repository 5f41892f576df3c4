// Waveform words, point values with calibration and scaling, block decoding and the unit divisors.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "charts/WaveformBlock.h"

namespace {

// Checks how waveform replies become point values, and which unit and divisor a value text yields.
// SerialBlock and GpibBlock build whole replies from the offsets of WaveformLayoutFor, with the
// same word in every point of a channel and filler between, so a wrong offset shows as a wrong
// value. WavePointValue is tested on single words and DecodeWaveformBlock on whole blocks that it
// writes into the caller's rows. Plain sets only the AD scale and leaves the other scaling fields
// at their defaults, which put the zero code at 32768.
WaveChannelScaling Plain(double adScale)
{
    WaveChannelScaling s;
    s.AdScale = adScale;
    return s;
}

// A serial block: framing, voltage words, framing, current words, framing, CR LF.
std::vector<std::uint8_t> SerialBlock(int modelClass, unsigned voltWord, unsigned currentWord)
{
    WaveformLayout l = WaveformLayoutFor(modelClass, false);
    int tail = modelClass >= 3 ? 4 : 3;
    // The length is the current words' start, two bytes a point, the closing framing and CR LF.
    // For class 1 that is 971 + 481 * 2 + 3 + 2 = 1938.
    std::vector<std::uint8_t> data(l.CurrentFirst + l.PointCount * 2 + tail + 2, 0xEE);
    for (int k = 0; k < l.PointCount; ++k) {
        // Words travel with the high byte first.
        data[l.VoltFirst + 2 * k] = static_cast<std::uint8_t>(voltWord >> 8);
        data[l.VoltFirst + 2 * k + 1] = static_cast<std::uint8_t>(voltWord & 0xFF);
        data[l.CurrentFirst + 2 * k] = static_cast<std::uint8_t>(currentWord >> 8);
        data[l.CurrentFirst + 2 * k + 1] = static_cast<std::uint8_t>(currentWord & 0xFF);
    }
    data[data.size() - 2] = '\r';
    data[data.size() - 1] = '\n';
    return data;
}

// Each point is four hex digits as text, so both digit strings must hold at least four characters;
// only the first four are read.
std::vector<std::uint8_t> GpibBlock(int modelClass, const char* voltDigits, const char* currentDigits)
{
    WaveformLayout l = WaveformLayoutFor(modelClass, true);
    int tail = modelClass >= 3 ? 4 : 3;
    // The filler is no hex digit, which keeps framing distinguishable from point data. For class 3
    // the length is 2412 + 600 * 4 + 4 + 2 = 4818.
    std::vector<std::uint8_t> data(l.CurrentFirst + l.PointCount * 4 + tail + 2, 'Z');
    for (int k = 0; k < l.PointCount; ++k)
        for (int d = 0; d < 4; ++d) {
            data[l.VoltFirst + 4 * k + d] = static_cast<std::uint8_t>(voltDigits[d]);
            data[l.CurrentFirst + 4 * k + d] = static_cast<std::uint8_t>(currentDigits[d]);
        }
    data[data.size() - 2] = '\r';
    data[data.size() - 1] = '\n';
    return data;
}

} // namespace

TEST(WaveformBlock, LayoutsMatchTheBlockLengths)
{
    EXPECT_EQ(SerialBlock(1, 0, 0).size(), 1938u);
    EXPECT_EQ(SerialBlock(2, 0, 0).size(), 2414u);
    EXPECT_EQ(SerialBlock(3, 0, 0).size(), 2418u);
    EXPECT_EQ(GpibBlock(1, "0000", "0000").size(), 3862u);
    EXPECT_EQ(GpibBlock(2, "0000", "0000").size(), 4814u);
    EXPECT_EQ(GpibBlock(4, "0000", "0000").size(), 4818u);
    EXPECT_EQ(WaveformLayoutFor(1, false).CurrentFirst, 971);
    EXPECT_EQ(WaveformLayoutFor(3, true).CurrentFirst, 2412);
}

TEST(WaveformBlock, Words)
{
    // 0x80 * 256 + 0x90 is 32768 + 144 = 32912.
    EXPECT_EQ(SerialWord(0x80, 0x90), 32912u);
    const std::uint8_t mixed[4] = {'8', 'a', '0', 'F'};
    // GpibWord takes digits of either case, although HexDigitValue below gives 0 for a lower-case
    // letter.
    EXPECT_EQ(GpibWord(std::span<const std::uint8_t, 4>(mixed)), 0x8A0Fu);
    EXPECT_EQ(HexDigitValue('a'), 0) << "callers upper-case first";
    EXPECT_EQ(HexDigitValue('F'), 15);
    // A character outside the hex digits yields 0 and no error, so the result cannot tell it from
    // the digit '0'.
    EXPECT_EQ(HexDigitValue('G'), 0);
}

TEST(WaveformBlock, PointValues)
{
    WaveChannelScaling s = Plain(0.5);
    // The fields are the factor above the zero code, the factor below it and the zero code itself.
    // Code 1001 gives 1 * 2 * 0.5 = 1 and code 999 gives -1 * 3 * 0.5 = -1.5.
    s.Coefficients = {2.0, 3.0, 1000};
    EXPECT_DOUBLE_EQ(WavePointValue(1000, s, false), 0.0);
    EXPECT_DOUBLE_EQ(WavePointValue(1001, s, false), 2.0 * 0.5);
    EXPECT_DOUBLE_EQ(WavePointValue(999, s, false), -3.0 * 0.5);

    // Full scale is 45, spread over 32768 codes. The top code, 65535, lies 32767 codes above zero
    // and so ends just short of it, while the serial word 0 gives exactly -45.
    WaveChannelScaling range15 = Plain(15.0 * 3 / 32768);
    EXPECT_NEAR(WavePointValue(65535, range15, false), 32767.0 * 15 * 3 / 32768, 1e-9);
    EXPECT_NEAR(WavePointValue(65535, range15, false), 44.999, 1e-3);
    EXPECT_DOUBLE_EQ(WavePointValue(0, range15, true), 0.0) << "a GPIB word 0 is the point 0";
    EXPECT_DOUBLE_EQ(WavePointValue(0, range15, false), -32768.0 * range15.AdScale);

    WaveChannelScaling scaled = Plain(1.0);
    scaled.ScalingOn = true;
    // The ratio counts in thousandths: 1500 multiplies the point by 1.5.
    scaled.Ratio = 1500;
    EXPECT_DOUBLE_EQ(WavePointValue(32769, scaled, false), 1.5);

    WaveChannelScaling ext2 = Plain(50.0); // one code above zero is 50 mV
    ext2.ExtInput = 2;
    ext2.ExtRatio = 100000; // 100 mV/A
    // One code is 50 mV, and 50 mV at 100 mV/A is 0.5 A, held as 500 mA. The divisor of 1000 below
    // then turns it into 0.5 A.
    EXPECT_DOUBLE_EQ(WavePointValue(32769, ext2, false), 500.0);
    ext2.Divisor = 1000.0;
    EXPECT_DOUBLE_EQ(WavePointValue(32769, ext2, false), 0.5);

    // A ratio of 0 is no ratio: the point stays finite.
    WaveChannelScaling zero = Plain(1.0);
    zero.ExtInput = 1;
    zero.ExtRatio = 0;
    // Word 40000 would give infinity if divided by the zero ratio, and word 32768, the zero code,
    // would give 0 / 0; both paths are tried.
    EXPECT_TRUE(std::isfinite(WavePointValue(40000, zero, false)));
    EXPECT_TRUE(std::isfinite(WavePointValue(32768, zero, false)));
}

TEST(WaveformBlock, DecodeClass1SerialKeepsPointsBeyond481)
{
    std::vector<std::uint8_t> block = SerialBlock(1, 32769, 32767);
    // The rows start at -7, a value that neither channel decodes to here (2 and -3), so an
    // untouched point can be recognised.
    std::vector<double> volt(kWavePointCapacity, -7.0), current(kWavePointCapacity, -7.0);
    WaveDecodeResult r = DecodeWaveformBlock(block, static_cast<int>(block.size()), 1, false, Plain(2.0),
                                             Plain(3.0), volt, current);
    EXPECT_EQ(r.VoltPoints, 481);
    EXPECT_EQ(r.CurrentPoints, 481);
    EXPECT_DOUBLE_EQ(volt[0], 2.0);
    EXPECT_DOUBLE_EQ(volt[480], 2.0);
    EXPECT_DOUBLE_EQ(volt[481], -7.0);
    EXPECT_DOUBLE_EQ(current[480], -3.0);
    EXPECT_DOUBLE_EQ(current[599], -7.0);
}

TEST(WaveformBlock, DecodeGpibClass3)
{
    // "8001" is 32769, one code above zero, and "7fff" is 32767, one below; the latter also covers
    // lower-case digits in a whole block.
    std::vector<std::uint8_t> block = GpibBlock(3, "8001", "7fff");
    std::vector<double> volt(kWavePointCapacity), current(kWavePointCapacity);
    WaveDecodeResult r = DecodeWaveformBlock(block, static_cast<int>(block.size()), 3, true, Plain(1.0),
                                             Plain(1.0), volt, current);
    EXPECT_EQ(r.VoltPoints, 600);
    EXPECT_DOUBLE_EQ(volt[599], 1.0);
    EXPECT_DOUBLE_EQ(current[0], -1.0);
}

TEST(WaveformBlock, ShortBlocksAndSmallRowsAreBounded)
{
    std::vector<std::uint8_t> block = SerialBlock(2, 32769, 32769);
    std::vector<double> volt(kWavePointCapacity, -7.0), current(kWavePointCapacity, -7.0);
    // Only the first 100 bytes held: a few voltage words, no current words.
    WaveDecodeResult r = DecodeWaveformBlock(block, 100, 2, false, Plain(1.0), Plain(1.0), volt, current);
    EXPECT_GT(r.VoltPoints, 0);
    // 100 bytes hold at most 50 two-byte words, and the framing in front of the voltage words
    // takes some of them.
    EXPECT_LT(r.VoltPoints, 50);
    EXPECT_EQ(r.CurrentPoints, 0);
    EXPECT_DOUBLE_EQ(volt[r.VoltPoints], -7.0);
    EXPECT_DOUBLE_EQ(current[0], -7.0);

    // A held length beyond the data is cut to the data; rows smaller than the reply are not overrun.
    std::vector<double> tiny(10);
    r = DecodeWaveformBlock(std::span<const std::uint8_t>(block).first(500), 5000, 2, false, Plain(1.0),
                            Plain(1.0), tiny, tiny);
    // Only 500 bytes are really there, so fewer than 250 words fit despite the claimed 5000. Both
    // channels share one row without clashing, as the current words of class 2 start at byte 1209.
    EXPECT_LT(r.VoltPoints, 250);
    EXPECT_DOUBLE_EQ(tiny[9], 1.0);
}

// Voltage divisors relate to V but current divisors to mA, so "A" gives 1000, "MA" 1e9 and "uA"
// 1e-3. The base unit and an unknown prefix give 0.0 rather than 1.
TEST(WaveformBlock, UnitsAndDivisors)
{
    struct Case {
        const char* Text;
        bool Volt;
        const char* Unit;
        // Empty is distinct from 0.0: it goes with texts that carry no unit, such as "Error" or a
        // number followed by just a blank.
        std::optional<double> Divisor;
    };
    const Case cases[] = {
        {"1.2345 kV", true, "kV", 1e3},
        {"220.00 V", true, "V", 0.0},
        {"1.5000 A", false, "A", 1000.0},
        {"15.000 mA", false, "mA", 0.0},
        {"Error", true, "", std::nullopt},
        {"Error", false, "", std::nullopt},
        {"1.0 MA", false, "MA", 1e9},
        {"2.0 YV", true, "YV", 1e24},
        {"3.0 ?V", true, "?V", 0.0},
        // Small prefixes divide too, so the points agree with the unit they are shown in.
        {"500.00 mV", true, "mV", 1e-3},
        {"5.0000 uA", false, "uA", 1e-3},
        {"5.0000 uV", true, "uV", 1e-6},
        {"7.0 ", true, "", std::nullopt},
    };
    for (const Case& c : cases) {
        WaveUnitUpdate u = c.Volt ? WaveVoltUnitOf(c.Text) : WaveCurrentUnitOf(c.Text);
        EXPECT_EQ(u.Unit, c.Unit) << c.Text;
        // Both sides must agree on having a divisor before either is dereferenced.
        ASSERT_EQ(u.Divisor.has_value(), c.Divisor.has_value()) << c.Text;
        if (c.Divisor) {
            EXPECT_DOUBLE_EQ(*u.Divisor, *c.Divisor) << c.Text;
        }
    }
}
