// The harmonics and waveform poll replies: the harmonics check and store, the waveform
// units, and the decoding of a waveform block into the waveform store; each accepted reply
// is then drawn from the store.
#include "app/Qel.h"

#include <algorithm>
#include <span>

#include "charts/HarmonicsReply.h"
#include "charts/WaveformBlock.h"
#include "measure/PollReply.h"

namespace {

// The values are matched by position, so their order must follow the members of
// `WaveCoefficients`.
WaveCoefficients CoefficientsOf(const CalEntry& entry)
{
    return {entry.PositiveGain, entry.NegativeGain, entry.ZeroCode};
}

// Scaling of one element row from the settings caches: state, ratio x 1000, external sensor.
struct ElementScaling {
    // The defaults mean scaling off and a ratio of 1.000, held as 1000. Class 1 keeps them for
    // both external ratios, as its branch sets none.
    bool VoltOn = false;
    int VoltRatio = 1000;
    bool CurrentOn = false;
    int CurrentRatio = 1000;
    int Ext1Ratio = 1000;
    int Ext2Ratio = 1000;
};

// A scaling counts as on only when its cached state is exactly 1. The ratios are read even while
// it is off, so the state has to be passed along with them.
ElementScaling ScalingOf(const TQELForm& f, int element)
{
    ElementScaling s;
    switch (f.ModelClass) {
    case 1:
        s.VoltOn = f.SentSettings1[Settings1::PtCtState(PtCtEntry::PT)] == 1;
        s.CurrentOn = f.SentSettings1[Settings1::PtCtState(PtCtEntry::CT)] == 1;
        s.VoltRatio = f.SentSettings1[Settings1::PtCtRatio(PtCtEntry::PT)];
        s.CurrentRatio = f.SentSettings1[Settings1::PtCtRatio(PtCtEntry::CT)];
        break;
    case 2:
        s.VoltOn = f.SentSettings2[Settings2::Scaling(ScalingEntry::VTState)] == 1;
        s.VoltRatio = f.SentSettings2[Settings2::Scaling(ScalingEntry::VTRatio)];
        s.CurrentOn = f.SentSettings2[Settings2::Scaling(ScalingEntry::CTState)] == 1;
        s.CurrentRatio = f.SentSettings2[Settings2::Scaling(ScalingEntry::CTRatio)];
        s.Ext1Ratio = f.SentSettings2[Settings2::ExtRatio(ExtRatioEntry::Ext1)];
        s.Ext2Ratio = f.SentSettings2[Settings2::ExtRatio(ExtRatioEntry::Ext2)];
        break;
    default: {
        // Element slot 0 is all elements; elements 1 to 3 follow.
        const int slot = element + 1;
        // Element index 0 therefore reads slot 1, and index 2 reads slot 3.
        s.VoltOn = f.SentSettings34[Settings34::Scaling(slot, ScalingEntry::VTState)] == 1;
        s.VoltRatio = f.SentSettings34[Settings34::Scaling(slot, ScalingEntry::VTRatio)];
        s.CurrentOn = f.SentSettings34[Settings34::Scaling(slot, ScalingEntry::CTState)] == 1;
        s.CurrentRatio = f.SentSettings34[Settings34::Scaling(slot, ScalingEntry::CTRatio)];
        s.Ext1Ratio = f.SentSettings34[Settings34::ExtRatio(slot, ExtRatioEntry::Ext1)];
        s.Ext2Ratio = f.SentSettings34[Settings34::ExtRatio(slot, ExtRatioEntry::Ext2)];
        break;
    }
    }
    return s;
}

// Three rejected replies in a row let the poll go on, so that readouts and logs never wait
// behind a harmonics reply that never passes; the next cycle asks again.
constexpr int kHarmonicsRejectionLimit = 3;

// Gathers the calibration, range and scaling of both channels and decodes the reply buffer into
// the element's row of the waveform store. The result goes to `DrawWaveformReply`.
WaveDecodeResult DecodeWaveform(TQELForm& f, bool gpib)
{
    // The element is loaded once and clamped, so units, scaling and target rows all belong to the
    // same element even if `WaveElement` changes meanwhile, and every index stays within 0 to 2.
    const int element = f.ModelClass >= 3 ? std::clamp(f.WaveElement.load(), 0, 2) : 0;
    // Must run before the divisors are read below, because it refreshes `WaveVoltScale` and
    // `WaveCurrentScale` from the latest value texts.
    f.UpdateWaveUnits(element);
    ElementScaling scaling = ScalingOf(f, element);
    // Class 1 is held at input 0, the direct current input, so its external ratios do not come
    // into play.
    const int input = f.ModelClass == 1 ? 0 : f.CurrentInput();

    WaveChannelScaling volt;
    volt.Coefficients = CoefficientsOf(
        CalEntryOrDefault(f.CalCoefficients, element, CalInputKind::Volt, f.RangeState.RangeIndex[0]));
    volt.AdScale = f.RangeState.AdVoltScale;
    volt.ScalingOn = scaling.VoltOn;
    volt.Ratio = scaling.VoltRatio;
    volt.Divisor = f.WaveVoltScale[static_cast<size_t>(element)];

    WaveChannelScaling current;
    // `kind` and `range` must be picked by the same input: input 1 pairs Ext1 with range index 2,
    // input 2 pairs Ext2 with range index 3, and any other pairs the current input with range
    // index 1.
    CalInputKind kind =
        input == 1 ? CalInputKind::Ext1 : (input == 2 ? CalInputKind::Ext2 : CalInputKind::Current);
    int range = input == 1 ? f.RangeState.RangeIndex[2]
                           : (input == 2 ? f.RangeState.RangeIndex[3] : f.RangeState.RangeIndex[1]);
    current.Coefficients = CoefficientsOf(CalEntryOrDefault(f.CalCoefficients, element, kind, range));
    current.AdScale = f.RangeState.AdCurrentScale;
    current.ScalingOn = scaling.CurrentOn;
    current.Ratio = scaling.CurrentRatio;
    current.ExtInput = input;
    current.ExtRatio = input == 1 ? scaling.Ext1Ratio : scaling.Ext2Ratio;
    current.Divisor = f.WaveCurrentScale[static_cast<size_t>(element)];

    // The span covers the whole data area whatever the reply's size; the real length goes to the
    // decoder separately.
    std::span<const std::uint8_t> area(f.ExchangeState.ReplyBuffer.data(), kReplyDataAreaSize);
    return DecodeWaveformBlock(area, f.ExchangeState.ReplyLength, f.ModelClass, gpib, volt, current,
                               f.WaveVolt[static_cast<size_t>(element)],
                               f.WaveCurrent[static_cast<size_t>(element)]);
}

} // namespace

void TQELForm::ProcessHarmonicsReply()
{
    // The view holds spans only, so an accepted reply is written straight into the window's own
    // arrays, which `ShowHarmonics` then scales.
    HarmonicsStoreView store;
    for (int e = 0; e < kHarmElementCount; ++e) {
        store.VoltText[e] = HarmVoltText[static_cast<size_t>(e)];
        store.CurrentText[e] = HarmCurrentText[static_cast<size_t>(e)];
    }
    switch (StoreHarmonicsReply(ExchangeState.ReplyText, ModelClass, WaveElement, store)) {
    case HarmonicsCheck::Accepted:
        // An accepted reply clears the count, so that only rejections without an accepted reply
        // between them add up.
        HarmonicsRejections = 0;
        ShowHarmonics();
        break;
    case HarmonicsCheck::Rejected:
        // The first two rejections set `ReplyRejected`; the third leaves it alone, which lets the
        // poll move on.
        if (!CountHarmonicsRejection())
            ReplyRejected = 1;
        break;
    // An ignored reply neither clears nor raises the rejection count.
    case HarmonicsCheck::Ignored:
        break;
    }
}

bool TQELForm::CountHarmonicsRejection()
{
    // Counts 1 and 2 return false. The third returns true and starts again from 0, so the next run
    // of rejections gets its full number of tries.
    if (++HarmonicsRejections < kHarmonicsRejectionLimit)
        return false;
    HarmonicsRejections = 0;
    return true;
}

void TQELForm::SyncProcessHarmonicsReply() { ProcessHarmonicsReply(); }

// Takes the units and divisors of one element from its latest voltage and current texts. The unit
// is replaced each time, the divisor only when the text yields one; otherwise the previous divisor
// stays in force.
void TQELForm::UpdateWaveUnits(int element)
{
    // The element indexes fixed rows below, so one out of range changes nothing.
    if (element < 0 || element > 2)
        return;
    // The texts lie one place behind the item index: on classes 2-4 element index 2 reads its
    // voltage from 101 and its current from 109.
    const std::string& voltText =
        ModelClass == 1 ? ItemStore.ItemValueText[0 + 1] : ItemStore2.ItemValueText[50 * element + 0 + 1];
    const std::string& currentText =
        ModelClass == 1 ? ItemStore.ItemValueText[3 + 1] : ItemStore2.ItemValueText[50 * element + 8 + 1];
    WaveUnitUpdate volt = WaveVoltUnitOf(voltText);
    WaveVoltUnit[static_cast<size_t>(element)] = volt.Unit;
    if (volt.Divisor)
        WaveVoltScale[static_cast<size_t>(element)] = *volt.Divisor;
    WaveUnitUpdate current = WaveCurrentUnitOf(currentText);
    WaveCurrentUnit[static_cast<size_t>(element)] = current.Unit;
    if (current.Divisor)
        WaveCurrentScale[static_cast<size_t>(element)] = *current.Divisor;
}

// The three entry points differ only in the flag that tells the decoder whether the block came
// over GPIB.
void TQELForm::ProcessWaveformReply() { DrawWaveformReply(DecodeWaveform(*this, false)); }

void TQELForm::SyncProcessWaveformReplyLan() { DrawWaveformReply(DecodeWaveform(*this, false)); }

void TQELForm::SyncProcessWaveformReplyGpib() { DrawWaveformReply(DecodeWaveform(*this, true)); }
