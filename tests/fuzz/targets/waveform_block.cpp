// The waveform block in the data area: the words of both channels into the element's points, and the
// units and divisors the element's value texts give.
//
// Input: model class (0-3 for 1-4), GPIB (bit 0), voltage and current scaling choices, the lengths of
// the voltage and current fields of the numeric reply, those fields, then the block as received.
#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "FuzzTarget.h"
#include "charts/WaveformBlock.h"
#include "measure/ItemCodes.h"
#include "measure/NumericValue.h"
#include "measure/PollReply.h"

namespace {

// Coefficients a calibration record can give, ratios a settings dump can give, and converter scales of
// the range tables (volts or milliamperes per code).
constexpr double kGains[] = {1.0, 0.0, 0.98765, 1.0234, 1e9};
constexpr int kZeroCodes[] = {32768, 0, 65535, 32700};
constexpr int kRatios[] = {1000, 0, 1, 65535999};
constexpr double kAdScales[] = {0.0, 1.37e-4, 0.0916, 2.2e-2};

WaveChannelScaling Scaling(FuzzInput& in, bool current, int modelClass)
{
    WaveChannelScaling s;
    s.Coefficients.PositiveGain = in.Pick(std::span<const double>(kGains));
    s.Coefficients.NegativeGain = in.Pick(std::span<const double>(kGains));
    s.Coefficients.ZeroCode = in.Pick(std::span<const int>(kZeroCodes));
    s.AdScale = in.Pick(std::span<const double>(kAdScales));
    s.ScalingOn = in.Flag();
    s.Ratio = in.Pick(std::span<const int>(kRatios));
    if (current && modelClass >= 2) {
        s.ExtInput = in.Choice(3);
        s.ExtRatio = in.Pick(std::span<const int>(kRatios));
    }
    return s;
}

} // namespace

TESSIVAR_FUZZ_TARGET(waveform_block)
{
    FuzzInput in(data, size);
    const int modelClass = 1 + in.Choice(4);
    const bool gpib = in.Flag();
    WaveChannelScaling volt = Scaling(in, false, modelClass);
    WaveChannelScaling current = Scaling(in, true, modelClass);
    const std::size_t voltLength = in.Byte();
    const std::size_t currentLength = in.Byte();
    std::span<const std::uint8_t> rest = in.RestBytes();
    auto take = [&rest](std::size_t length) {
        std::span<const std::uint8_t> part = rest.first(std::min(length, rest.size()));
        rest = rest.subspan(part.size());
        return std::string(reinterpret_cast<const char*>(part.data()), part.size());
    };
    const std::string voltField = take(voltLength);
    const std::string currentField = take(currentLength);

    // The units as the window takes them before each decode, from the formatted value texts.
    NumericValueState state;
    state.ModelClass = modelClass;
    const std::string voltText =
        ReadNumericField(state, modelClass == 1 ? kCodeU : kFuncU, voltField).DisplayText;
    const std::string currentText =
        ReadNumericField(state, modelClass == 1 ? kCodeI : kFuncI, currentField).DisplayText;
    if (WaveUnitUpdate unit = WaveVoltUnitOf(voltText); unit.Divisor)
        volt.Divisor = *unit.Divisor;
    if (WaveUnitUpdate unit = WaveCurrentUnitOf(currentText); unit.Divisor)
        current.Divisor = *unit.Divisor;

    // The block as the receivers leave it in the data area: bounded, the rest of the area zero.
    static std::array<std::uint8_t, kReplyDataAreaSize> area;
    std::fill(area.begin(), area.end(), std::uint8_t{0});
    int held = 0;
    bool overrun = false;
    AppendBounded(area, held, rest, overrun);

    static std::array<double, kWavePointCapacity> voltRow, currentRow;
    DecodeWaveformBlock(area, held, modelClass, gpib, volt, current, voltRow, currentRow);
}
