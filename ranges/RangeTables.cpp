// Range tables of every model class, crest factor and edition.
#include "ranges/RangeTables.h"

#include <array>
#include <span>

namespace {

using Texts = std::span<const std::string_view>;

// Voltage, all classes; index 6 exists on classes 3 and 4 only.
constexpr std::array<std::string_view, 7> kVoltCaptionCF3{"15V",  "30V",  "60V",  "150V",
                                                          "300V", "600V", "1000V"};
// Each entry is half of the crest factor 3 entry at the same index. The same text can thus stand
// for different ranges: "15V" is index 0 above and index 1 here, so a lookup needs the right crest
// factor.
constexpr std::array<std::string_view, 7> kVoltCaptionCF6{"7.5V", "15V",  "30V", "75V",
                                                          "150V", "300V", "500V"};
// Echo forms are compared character by character, so their decimals must stay exactly as written:
// "15.0V" is found, "15V" is not.
constexpr std::array<std::string_view, 7> kVoltEchoCF3{"15.0V",  "30.0V",  "60.0V",  "150.0V",
                                                       "300.0V", "600.0V", "1000.0V"};
constexpr std::array<std::string_view, 7> kVoltEchoCF6{"7.5V",   "15.0V",  "30.0V", "75.0V",
                                                       "150.0V", "300.0V", "500.0V"};

// Internal current, classes 1 and 2.
constexpr std::array<std::string_view, 12> kCurrentCaptionCF3{
    "5mA", "10mA", "20mA", "50mA", "100mA", "200mA", "0.5A", "1A", "2A", "5A", "10A", "20A"};
constexpr std::array<std::string_view, 12> kCurrentCaptionCF6{
    "2.5mA", "5mA", "10mA", "25mA", "50mA", "100mA", "250mA", "0.5A", "1A", "2.5A", "5A", "10A"};
constexpr std::array<std::string_view, 12> kCurrentEchoCF3{"5.0mA",   "10.0mA",  "20.0mA",  "50.0mA",
                                                           "100.0mA", "200.0mA", "500.0mA", "1.000A",
                                                           "2.000A",  "5.000A",  "10.000A", "20.000A"};
// The decimals differ from the crest factor 3 table, "1.0000A" here against "1.000A" there, and
// must not be made alike.
constexpr std::array<std::string_view, 12> kCurrentEchoCF6{"2.5mA",   "5.0mA",   "10.0mA",  "25.0mA",
                                                           "50.0mA",  "100.0mA", "250.0mA", "500.0mA",
                                                           "1.0000A", "2.5000A", "5.0000A", "10.0000A"};

// Internal current, classes 3 and 4: seven entries, a window of six in use.
constexpr std::array<std::string_view, 7> kMultiCurrentCaptionCF3{"0.5A", "1A",  "2A", "5A",
                                                                  "10A",  "20A", "60A"};
// The window starts at entry 0, or at entry 1 for high current. Here that gives 0.25A to 10A, or
// 0.5A to 30A.
constexpr std::array<std::string_view, 7> kMultiCurrentCaptionCF6{"0.25A", "0.5A", "1A", "2.5A",
                                                                  "5A",    "10A",  "30A"};
constexpr std::array<std::string_view, 7> kMultiCurrentEchoCF3{"500.0mA", "1.0A",  "2.0A", "5.0A",
                                                               "10.0A",   "20.0A", "60.0A"};
constexpr std::array<std::string_view, 7> kMultiCurrentEchoCF6{"250.0mA", "500.0mA", "1.00A", "2.50A",
                                                               "5.00A",   "10.00A",  "30.00A"};

constexpr std::array<std::string_view, 3> kExt1CaptionCF3{"2.5V", "5V", "10V"};
constexpr std::array<std::string_view, 3> kExt1CaptionCF6{"1.25V", "2.5V", "5V"};
constexpr std::array<std::string_view, 3> kExt1EchoCF3{"2.50V", "5.00V", "10.0V"};
constexpr std::array<std::string_view, 3> kExt1EchoCF6{"1.25V", "2.50V", "5.00V"};

constexpr std::array<std::string_view, 6> kExt2CaptionCF3{"50mV", "100mV", "200mV", "500mV", "1V", "2V"};
constexpr std::array<std::string_view, 6> kExt2CaptionCF6{"25mV", "50mV", "100mV", "250mV", "0.5V", "1V"};
constexpr std::array<std::string_view, 6> kExt2EchoCF3{"50.0mV",  "100.0mV", "200.0mV",
                                                       "500.0mV", "1.00V",   "2.00V"};
// Differs from the newer form only in the last two entries: "0.50V" and "1.00V" against "500.0mV"
// and "1.000V".
constexpr std::array<std::string_view, 6> kExt2EchoCF6Old{"25.0mV",  "50.0mV", "100.0mV",
                                                          "250.0mV", "0.50V",  "1.00V"};
constexpr std::array<std::string_view, 6> kExt2EchoCF6{"25.0mV",  "50.0mV",  "100.0mV",
                                                       "250.0mV", "500.0mV", "1.000V"};

// Full-scale numbers: V; the thirteen current numbers in mA (classes 3 and 4 use positions 6 on);
// mV of sensor output.
constexpr std::array<double, 7> kVoltFullScale{15, 30, 60, 150, 300, 600, 1000};
// Classes 1 and 2 use positions 0 to 11. Position 12 is reached only by the top high-current range
// of classes 3 and 4: 6 + 5 + 1 = 12.
constexpr std::array<double, 13> kCurrentFullScale{5,    10,   20,   50,    100,   200,  500,
                                                   1000, 2000, 5000, 10000, 20000, 60000};
constexpr int kMultiCurrentFullScaleStart = 6;
constexpr std::array<double, 3> kExt1FullScale{2500, 5000, 10000};
constexpr std::array<double, 6> kExt2FullScale{50, 100, 200, 500, 1000, 2000};

constexpr double kAdCounts = 32768.0;
constexpr double kAdHeadroom = 3.0;
// Class 1 samples are scaled by this literal, not by the square root of two.
constexpr double kClass1PeakFactor = 1.414;

bool Multi(int modelClass) { return modelClass >= 3; }

// The table holding the kind's forms and the entry of range index 0 in it.
struct TableWindow {
    // A view of one of the constant tables above, which live as long as the program, so a window
    // can be copied and returned freely.
    Texts Table;
    int First = 0;
};

TableWindow Captions(RangeInput input, const RangeTableChoice& c)
{
    const bool cf6 = c.CF6;
    switch (input) {
    case RangeInput::Voltage:
        return {cf6 ? Texts(kVoltCaptionCF6) : Texts(kVoltCaptionCF3)};
    case RangeInput::Current:
        // The only kind whose window can start at entry 1. The others leave `First` at 0.
        if (Multi(c.ModelClass))
            return {cf6 ? Texts(kMultiCurrentCaptionCF6) : Texts(kMultiCurrentCaptionCF3),
                    c.HighCurrent ? 1 : 0};
        return {cf6 ? Texts(kCurrentCaptionCF6) : Texts(kCurrentCaptionCF3)};
    case RangeInput::Ext1:
        return {cf6 ? Texts(kExt1CaptionCF6) : Texts(kExt1CaptionCF3)};
    case RangeInput::Ext2:
        return {cf6 ? Texts(kExt2CaptionCF6) : Texts(kExt2CaptionCF3)};
    }
    return {};
}

TableWindow Echoes(RangeInput input, const RangeTableChoice& c)
{
    const bool cf6 = c.CF6;
    switch (input) {
    case RangeInput::Voltage:
        return {cf6 ? Texts(kVoltEchoCF6) : Texts(kVoltEchoCF3)};
    case RangeInput::Current:
        if (Multi(c.ModelClass))
            return {cf6 ? Texts(kMultiCurrentEchoCF6) : Texts(kMultiCurrentEchoCF3), c.HighCurrent ? 1 : 0};
        return {cf6 ? Texts(kCurrentEchoCF6) : Texts(kCurrentEchoCF3)};
    case RangeInput::Ext1:
        return {cf6 ? Texts(kExt1EchoCF6) : Texts(kExt1EchoCF3)};
    case RangeInput::Ext2:
        // The older spelling exists for crest factor 6 only, so `OldExt2Form` has no effect with
        // crest factor 3.
        if (!cf6)
            return {Texts(kExt2EchoCF3)};
        return {c.OldExt2Form ? Texts(kExt2EchoCF6Old) : Texts(kExt2EchoCF6)};
    }
    return {};
}

std::string_view Entry(const TableWindow& window, RangeInput input, int modelClass, int index)
{
    // The count of the class is the limit, not the table length: voltage index 6 gives an empty
    // text on classes 1 and 2 although the table has a seventh entry.
    if (index < 0 || index >= RangeCount(input, modelClass))
        return {};
    // Shifts the range index into the window. Index 5 of the class 3 current is entry 5, "20A", or
    // entry 6, "60A", with high current.
    size_t entry = static_cast<size_t>(window.First + index);
    return entry < window.Table.size() ? window.Table[entry] : std::string_view{};
}

// Returns a range index relative to the window, not a table entry, or -1 when nothing matches. An
// empty text gives -1 too, as no range within the count has an empty form.
int Find(const TableWindow& window, RangeInput input, int modelClass, std::string_view text)
{
    for (int index = 0; index < RangeCount(input, modelClass); ++index)
        if (Entry(window, input, modelClass, index) == text)
            return index;
    return -1;
}

} // namespace

RangeInput RangeInputOfKind(std::string_view kind)
{
    if (kind == "Volt")
        return RangeInput::Voltage;
    if (kind == "Current")
        return RangeInput::Current;
    if (kind == "Ext1")
        return RangeInput::Ext1;
    // Every other text ends up here, so an unknown or differently cased kind counts as Ext2 and is
    // not reported.
    return RangeInput::Ext2;
}

std::string_view RangeKindText(RangeInput input)
{
    switch (input) {
    case RangeInput::Voltage:
        return "Volt";
    case RangeInput::Current:
        return "Current";
    case RangeInput::Ext1:
        return "Ext1";
    case RangeInput::Ext2:
        return "Ext2";
    }
    return "Volt";
}

RangeInput RangeInputOf(int modelClass, bool currentKind, int currentInput)
{
    if (!currentKind)
        return RangeInput::Voltage;
    // Class 1 has no external inputs, so `currentInput` is ignored there. On the other classes 0
    // is the internal current, 1 is Ext1 and any other value Ext2.
    if (modelClass == 1 || currentInput == 0)
        return RangeInput::Current;
    return currentInput == 1 ? RangeInput::Ext1 : RangeInput::Ext2;
}

CrestFactor CrestFactorFromItem(int itemIndex)
{
    // A negative index means that no item is selected.
    if (itemIndex < 0)
        return CrestFactor::None;
    return itemIndex == 0 ? CrestFactor::CF3 : CrestFactor::CF6;
}

// The limit behind all lookups in the tables. The 0 for the external kinds of class 1 makes texts
// come back empty, searches return -1 and full scales 0. A larger count needs longer tables as
// well, and for the class 3 and 4 current one entry more than the count.
int RangeCount(RangeInput input, int modelClass)
{
    switch (input) {
    case RangeInput::Voltage:
        return Multi(modelClass) ? 7 : 6;
    case RangeInput::Current:
        return Multi(modelClass) ? 6 : 12;
    case RangeInput::Ext1:
        return modelClass == 1 ? 0 : 3;
    case RangeInput::Ext2:
        return modelClass == 1 ? 0 : 6;
    }
    return 0;
}

bool UsesOldExt2Form(int modelClass, double firmwareVersion)
{
    // Version 1.08 itself already uses the newer form.
    return modelClass == 2 && firmwareVersion < 1.08;
}

std::string_view RangeCaption(RangeInput input, const RangeTableChoice& choice, int index)
{
    return Entry(Captions(input, choice), input, choice.ModelClass, index);
}

std::string_view RangeEcho(RangeInput input, const RangeTableChoice& choice, int index)
{
    return Entry(Echoes(input, choice), input, choice.ModelClass, index);
}

int RangeOfCaption(RangeInput input, const RangeTableChoice& choice, std::string_view caption)
{
    // The reverse of `RangeCaption` for the same choice: no caption occurs twice in a table, so
    // the index comes back unchanged.
    return Find(Captions(input, choice), input, choice.ModelClass, caption);
}

int RangeOfEcho(RangeInput input, const RangeTableChoice& choice, std::string_view echo)
{
    return Find(Echoes(input, choice), input, choice.ModelClass, echo);
}

// The unit depends on the kind: V for the voltage, mA for the internal current, mV for the
// external inputs. There is no crest factor parameter; the numbers are those of crest factor 3. An
// index outside the class's ranges gives 0.
double RangeFullScale(RangeInput input, int modelClass, bool highCurrent, int index)
{
    if (index < 0 || index >= RangeCount(input, modelClass))
        return 0;
    switch (input) {
    case RangeInput::Voltage:
        return kVoltFullScale[static_cast<size_t>(index)];
    case RangeInput::Current:
        // For class 3, index 0 is position 6, 500 mA, and index 5 with high current is position
        // 12, 60000 mA.
        if (Multi(modelClass))
            return kCurrentFullScale[static_cast<size_t>(kMultiCurrentFullScaleStart + index +
                                                         (highCurrent ? 1 : 0))];
        return kCurrentFullScale[static_cast<size_t>(index)];
    case RangeInput::Ext1:
        return kExt1FullScale[static_cast<size_t>(index)];
    case RangeInput::Ext2:
        return kExt2FullScale[static_cast<size_t>(index)];
    }
    return 0;
}

// Full scale times 3 divided by 32768. The 150V range of class 2 gives 150 * 3 / 32768, about
// 0.01373; class 1 multiplies that by 1.414 and gets about 0.01942. An index without a range gives
// a factor of 0, so the result must not be used as a divisor unchecked.
double WaveScaleFactor(RangeInput input, int modelClass, bool highCurrent, int index)
{
    // Formed in extended precision, kept as a double.
    long double factor = static_cast<long double>(RangeFullScale(input, modelClass, highCurrent, index)) *
                         kAdHeadroom / kAdCounts;
    if (modelClass == 1 && (input == RangeInput::Voltage || input == RangeInput::Current))
        factor *= kClass1PeakFactor;
    return static_cast<double>(factor);
}
