// A deterministic load: what each element measures at a given sample number, from a
// seed. Values drift slowly and carry a little noise, as a real load does.
#pragma once

#include <cstdint>

namespace sim {

// One element's readings in base units (V, A, W, VA, var, degrees, Hz, %).
struct ElementReading {
    double urms = 0, udc = 0, uac = 0, umn = 0, urmn = 0, upk = 0, umk = 0;
    double irms = 0, idc = 0, iac = 0, imn = 0, irmn = 0, ipk = 0, imk = 0;
    double p = 0, ppk = 0, pmk = 0, s = 0, q = 0, pf = 0, cfu = 0, cfi = 0, phi = 0;
    double fu = 0, fi = 0, uthd = 0, ithd = 0, mcr = 0, math = 0, effi = 0;
    bool live = false;
};

class LoadModel
{
public:
    explicit LoadModel(uint64_t seed = 1) : m_seed(seed) {}
    void SetSeed(uint64_t seed) { m_seed = seed; }
    uint64_t Seed() const { return m_seed; }

    // Element part 0..2 at sample n; a dead element reads all zero.
    ElementReading Element(int elementPart, uint64_t sample, bool live) const;

    // Noise in [-1, 1) for a channel and sample: the same seed gives the same sequence.
    double Noise(uint64_t channel, uint64_t sample) const;

private:
    uint64_t m_seed;
};

// The sum of the live elements, as the sigma items report it.
ElementReading SumOf(const ElementReading* elements, int count);

} // namespace sim
