// Harmonics and waveform replies.
#include "core/Blocks.h"

#include <cmath>
#include <cstdio>

#include "core/NumberFormat.h"

namespace sim {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

int HarmonicsOrders(int modelClass) { return modelClass == 1 ? 13 : 51; }

// The element part counts from 0 while the markers count from 1, so part 0 on class 3 starts its
// voltage block with "V1_S". Classes 1 and 2 ignore the part.
std::string HarmonicsMarker(int modelClass, int elementPart, bool voltage, bool start)
{
    std::string marker = voltage ? "V" : "A";
    if (modelClass >= 3)
        marker += std::to_string(elementPart + 1);
    marker += start ? "_S" : "_E";
    return marker;
}

namespace {

// Amplitudes of orders 1..N for an rms reading with the given distortion in percent.
std::vector<double> Spectrum(int orders, double rms, double thdPercent, const LoadModel& model,
                             uint64_t channel, uint64_t sample)
{
    // One slot more than the orders, so that the index is the order itself. Slots 0 and 1 stay 0
    // because the fundamental is worked out apart.
    std::vector<double> weights(orders + 1, 0.0);
    double sum = 0;
    for (int k = 2; k <= orders; ++k) {
        // Odd orders dominate: order 3 weighs about 0.24, order 2 just 0.01.
        double w = (k % 2 == 1) ? 1.0 / std::pow(k, 1.3) : 0.02 / k;
        w *= 1.0 + 0.05 * model.Noise(channel + k, sample);
        weights[k] = w;
        sum += w * w;
    }
    // Scales the weights so that their root sum of squares equals the wanted distortion. The test
    // on sum avoids a division by zero when there is no order above 1.
    double scale = sum > 0 ? thdPercent / 100.0 / std::sqrt(sum) : 0;
    // Chosen so that fundamental and harmonics together give the rms reading back: 100 V with 10 %
    // distortion has a fundamental of 100 / sqrt(1.01), about 99.5 V.
    double fundamental = rms / std::sqrt(1.0 + (thdPercent / 100.0) * (thdPercent / 100.0));
    std::vector<double> amplitudes(orders, 0.0);
    amplitudes[0] = fundamental;
    for (int k = 2; k <= orders; ++k)
        amplitudes[k - 1] = fundamental * weights[k] * scale;
    return amplitudes;
}

// No comma stands between a marker and the number beside it, so the first and last comma-separated
// fields of a block carry the markers.
std::string Block(int modelClass, int elementPart, bool voltage, const std::vector<double>& amplitudes)
{
    std::string text = HarmonicsMarker(modelClass, elementPart, voltage, true);
    for (size_t i = 0; i < amplitudes.size(); ++i) {
        if (i > 0)
            text += ',';
        text += FormatPlain(amplitudes[i]);
    }
    return text + HarmonicsMarker(modelClass, elementPart, voltage, false);
}

} // namespace

std::string HarmonicsReply(int modelClass, int elementPart, const ElementReading& reading,
                           const LoadModel& model, uint64_t sample)
{
    int orders = HarmonicsOrders(modelClass);
    // Each part gets 200 noise channels, the current using the upper hundred. With at most 50
    // orders the voltage and current channels stay apart, as do those of neighbouring parts.
    uint64_t channel = 1000 + static_cast<uint64_t>(elementPart) * 200;
    // Classes 2-4 list orders 1..50 and then their total.
    int measured = modelClass == 1 ? orders : orders - 1;
    std::vector<double> volts = Spectrum(measured, reading.urms, reading.uthd, model, channel, sample);
    std::vector<double> amps = Spectrum(measured, reading.irms, reading.ithd, model, channel + 100, sample);
    if (measured < orders) {
        double sv = 0, si = 0;
        for (double v : volts)
            sv += v * v;
        for (double a : amps)
            si += a * a;
        // The total is taken over the listed orders, fundamental included, so it comes out at the
        // rms reading.
        volts.push_back(std::sqrt(sv));
        amps.push_back(std::sqrt(si));
    }
    return Block(modelClass, elementPart, true, volts) + "," + Block(modelClass, elementPart, false, amps);
}

std::string HarmonicsReplyOfTexts(int modelClass, int elementPart, const std::vector<std::string>& volt,
                                  const std::vector<std::string>& current)
{
    int orders = HarmonicsOrders(modelClass);
    auto block = [&](bool voltage, const std::vector<std::string>& texts) {
        std::string text = HarmonicsMarker(modelClass, elementPart, voltage, true);
        for (int k = 0; k < orders; ++k) {
            if (k > 0)
                text += ',';
            // Texts go out unchanged and those beyond the last order are dropped. The total at
            // position 51 is not computed here: it reads "0" unless the test gives it.
            text += k < static_cast<int>(texts.size()) ? texts[static_cast<size_t>(k)] : std::string("0");
        }
        return text + HarmonicsMarker(modelClass, elementPart, voltage, false);
    };
    return block(true, volt) + "," + block(false, current);
}

int WaveSamples(int modelClass) { return modelClass == 1 ? 481 : 600; }

std::vector<uint16_t> WaveCodes(int count, double amplitude, double phase)
{
    std::vector<uint16_t> codes(count);
    // Two periods of the line across the block.
    for (int k = 0; k < count; ++k) {
        // With 600 samples one period takes 300, so the crest lies at k = 75. There the third
        // harmonic counts against the sine, and an amplitude of 1000 gives code 32768 + 970 =
        // 33738.
        double theta = 2 * kPi * 2.0 * k / count + phase;
        double value = 32768.0 + amplitude * (std::sin(theta) + 0.03 * std::sin(3 * theta));
        long code = std::lround(value);
        // Clamped before the cast, since a code of 65540 would otherwise wrap round to 4.
        codes[k] = static_cast<uint16_t>(code < 0 ? 0 : (code > 65535 ? 65535 : code));
    }
    return codes;
}

std::string WaveBlock(int modelClass, int elementPart, bool voltage, const std::vector<uint16_t>& codes,
                      Link link)
{
    // The framing reads like the harmonics markers: "V_S" ... "V_E", "A1_S" ... "A1_E".
    std::string text = HarmonicsMarker(modelClass, elementPart, voltage, true);
    text.reserve(text.size() + codes.size() * 4 + 8);
    for (uint16_t code : codes) {
        if (link == Link::Gpib) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%04X", code);
            text += hex;
        } else {
            // Sample bytes can be zero, so the block must be handled by its length and not as a C
            // string.
            text += static_cast<char>(code >> 8);
            text += static_cast<char>(code & 0xFF);
        }
    }
    return text + HarmonicsMarker(modelClass, elementPart, voltage, false);
}

int WaveReplyLength(int modelClass, Link link, bool both)
{
    int framing = modelClass >= 3 ? 4 : 3;
    // A class 1 voltage block over TCP has 2 * 3 + 481 * 2 = 968 bytes, 970 with CR LF. Both
    // halves give 1938, as the CR LF is counted once.
    int block = 2 * framing + WaveSamples(modelClass) * (link == Link::Gpib ? 4 : 2);
    return (both ? 2 * block : block) + 2;
}

} // namespace sim
