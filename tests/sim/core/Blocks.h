// The long poll replies: the harmonics list and the waveform sample blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Exchange.h"
#include "core/LoadModel.h"

namespace sim {

// Orders per block of the harmonics reply: 13 on class 1, 51 on the others.
int HarmonicsOrders(int modelClass);

// Start and end markers of the harmonics blocks: "V_S"/"V_E"/"A_S"/"A_E" on classes 1-2,
// "V1_S" ... "A3_E" by element part on classes 3-4.
std::string HarmonicsMarker(int modelClass, int elementPart, bool voltage, bool start);

// ":RECALL:THD:ALL?" reply without terminator: the voltage block, a comma, the current block.
std::string HarmonicsReply(int modelClass, int elementPart, const ElementReading& reading,
                           const LoadModel& model, uint64_t sample);

// The same reply from amplitude texts a test gives (orders from 1; orders not given read "0").
std::string HarmonicsReplyOfTexts(int modelClass, int elementPart, const std::vector<std::string>& volt,
                                  const std::vector<std::string>& current);

// Samples per waveform block: 481 on class 1, 600 on the others.
int WaveSamples(int modelClass);

// A sine with some third harmonic around the zero code 32768, `amplitude` codes high.
std::vector<uint16_t> WaveCodes(int count, double amplitude, double phase);

// One waveform block without CR LF: its framing (3 characters on classes 1-2, 4 on
// classes 3-4) around the samples; two bytes per sample, high byte first, or four
// hexadecimal digits per sample over GPIB.
std::string WaveBlock(int modelClass, int elementPart, bool voltage, const std::vector<uint16_t>& codes,
                      Link link);

// Length in bytes of a block reply, CR LF included: the voltage or current half, or both.
int WaveReplyLength(int modelClass, Link link, bool both);

} // namespace sim
