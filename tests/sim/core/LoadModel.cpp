// Deterministic readings of the simulated load.
#include "core/LoadModel.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

// Computes one element's readings from the seed, the element part and the sample number alone, so
// samples can be asked for in whatever order and come out the same. Element draws the base
// quantities as slow sines with Noise on top and derives the rest from them, which keeps the
// readings consistent with one another. SumOf folds several such readings into one and leaves dead
// elements out.
constexpr double kPi = 3.14159265358979323846;

// The addition, the xor-shifts and the odd multipliers are each reversible in wrapping 64-bit
// arithmetic, so two different inputs cannot mix to the same output.
uint64_t SplitMix(uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

} // namespace

double LoadModel::Noise(uint64_t channel, uint64_t sample) const
{
    uint64_t bits = SplitMix(m_seed ^ SplitMix(channel * 0x100000001B3ull ^ SplitMix(sample)));
    // The top 53 bits fit a double exactly. Dividing by 2^52 gives 0 up to just under 2, and the
    // subtraction moves that to -1 up to just under 1.
    return static_cast<double>(bits >> 11) / static_cast<double>(1ull << 52) - 1.0;
}

ElementReading LoadModel::Element(int elementPart, uint64_t sample, bool live) const
{
    ElementReading r;
    if (!live)
        return r;
    r.live = true;
    double n = static_cast<double>(sample);
    double e = elementPart;
    // Each element gets its own block of 64 noise channels: part 0 uses 1 to 13, part 1 uses 65 to
    // 77. An offset of 64 or more would run into the next element's block.
    uint64_t ch = static_cast<uint64_t>(elementPart) * 64;
    double phase0 = static_cast<double>(m_seed % 97) / 97.0 * 2 * kPi;

    r.urms = 230.0 + 1.5 * e + 1.2 * std::sin(2 * kPi * n / 37 + phase0 + e) + 0.08 * Noise(ch + 1, sample);
    r.irms = 1.25 * (1 + 0.3 * std::sin(2 * kPi * n / 53 + phase0 + 2 * e)) + 0.004 * Noise(ch + 2, sample);
    r.phi = 25.0 + 5.0 * std::sin(2 * kPi * n / 71 + e) + 0.05 * Noise(ch + 3, sample);
    r.fu = 50.0 + 0.02 * std::sin(2 * kPi * n / 11) + 0.002 * Noise(ch + 4, sample);
    r.fi = r.fu + 0.001 * Noise(ch + 5, sample);
    r.uthd = 2.1 + 0.2 * std::sin(2 * kPi * n / 29 + e) + 0.01 * Noise(ch + 6, sample);
    r.ithd = 18.0 + 3.0 * std::sin(2 * kPi * n / 41 + e) + 0.05 * Noise(ch + 7, sample);
    r.cfu = 1.4142 + 0.01 * std::sin(2 * kPi * n / 23) + 0.0005 * Noise(ch + 8, sample);
    r.cfi = 1.9 + 0.1 * std::sin(2 * kPi * n / 31 + e) + 0.002 * Noise(ch + 9, sample);

    r.udc = 0.12 + 0.01 * Noise(ch + 10, sample);
    r.uac = std::sqrt(std::max(0.0, r.urms * r.urms - r.udc * r.udc));
    r.umn = r.urms * 0.9985;
    r.urmn = r.urms * 0.9978;
    r.upk = r.urms * r.cfu;
    r.umk = -r.upk * 0.995;
    r.idc = 0.003 + 0.0005 * Noise(ch + 11, sample);
    r.iac = std::sqrt(std::max(0.0, r.irms * r.irms - r.idc * r.idc));
    r.imn = r.irms * 0.9962;
    r.irmn = r.irms * 0.9951;
    r.ipk = r.irms * r.cfi;
    r.imk = -r.ipk * 0.99;

    double rad = r.phi * kPi / 180.0;
    r.s = r.urms * r.irms;
    r.pf = std::cos(rad);
    r.p = r.s * r.pf;
    r.q = r.s * std::sin(rad);
    r.ppk = r.upk * r.ipk;
    r.pmk = -0.3 * r.p;
    r.mcr = r.cfi / r.cfu;
    r.math = 97.5 + 0.3 * Noise(ch + 12, sample);
    r.effi = 96.0 + 0.5 * std::sin(2 * kPi * n / 59) + 0.05 * Noise(ch + 13, sample);
    return r;
}

ElementReading SumOf(const ElementReading* elements, int count)
{
    ElementReading sum;
    int live = 0;
    const ElementReading* first = nullptr;
    for (int i = 0; i < count; ++i) {
        const ElementReading& e = elements[i];
        if (!e.live)
            continue;
        if (first == nullptr)
            first = &e;
        ++live;
        sum.urms += e.urms;
        sum.udc += e.udc;
        sum.uac += e.uac;
        sum.umn += e.umn;
        sum.urmn += e.urmn;
        sum.irms += e.irms;
        sum.idc += e.idc;
        sum.iac += e.iac;
        sum.imn += e.imn;
        sum.irmn += e.irmn;
        sum.p += e.p;
        sum.s += e.s;
        sum.q += e.q;
        sum.ppk += e.ppk;
        sum.pmk += e.pmk;
        // Peaks start from 0 and keep the extreme, which works because Element gives positive upk
        // and ipk and negative umk and imk.
        sum.upk = std::max(sum.upk, e.upk);
        sum.umk = std::min(sum.umk, e.umk);
        sum.ipk = std::max(sum.ipk, e.ipk);
        sum.imk = std::min(sum.imk, e.imk);
    }
    if (live == 0)
        return sum;
    sum.live = true;
    // Voltages and currents of the sum are the means of the elements.
    for (double* v : {&sum.urms, &sum.udc, &sum.uac, &sum.umn, &sum.urmn, &sum.irms, &sum.idc, &sum.iac,
                      &sum.imn, &sum.irmn})
        *v /= live;
    // Taken from the totals, not averaged: P 100 of S 100 and P 0 of S 100 give 0.5. A zero S
    // gives 0 instead of a division by zero.
    sum.pf = sum.s > 0 ? sum.p / sum.s : 0;
    sum.phi = std::atan2(sum.q, sum.p) * 180.0 / 3.14159265358979323846;
    // From here on the first live element stands for the sum. The pointer is set, because live is
    // above 0.
    sum.fu = first->fu;
    sum.fi = first->fi;
    sum.uthd = first->uthd;
    sum.ithd = first->ithd;
    sum.cfu = first->cfu;
    sum.cfi = first->cfi;
    sum.mcr = first->mcr;
    sum.math = first->math;
    sum.effi = first->effi;
    return sum;
}

} // namespace sim
