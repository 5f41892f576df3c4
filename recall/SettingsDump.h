// Reader of the instrument's settings memory dump: lengths, byte access and one value struct per model class.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>

// The dump is plain text: byte n of the settings memory is the three decimal digits at offset 3n. The
// decoders below only read; the recall operations of the window (the appliers) put the values into the
// controls, labels, range lists, list rows and settings caches, in the order each model class needs.
//
// Every field is given in the form its cache slot takes, so an applier can store it as it stands:
//   item   the control's item index, byte - 1 (a byte of 0 gives -1). Radio groups show it clamped with
//          RadioItemIndex(); the cache slot takes it unclamped.
//   1/0    an on/off byte: 1 when the byte is 1, 0 for every other value (check box states, kept-range
//          flags, the range-skipping switch).
//   ratio  DumpRatio: the edit shows Value(), the cache slot takes Milli().
//   time   DumpTime: the edits take hours, minutes and seconds, the cache slot TotalSeconds().
//   range  DumpRange or DumpCurrentRanges: Auto or a range index.

// ---- lengths and queries -------------------------------------------------------------------------------

// Characters of the dump reply (terminator stripped) that the program accepts: 597 on model class 1, 1188 on
// model class 2 (QEL-4201E included), on model classes 3 and 4 933 for the first part from firmware 1.12 on
// and 930 below, 633 for the second part. 0 when the class has no such part.
int ExpectedDumpLength(int modelClass, double firmwareVersion, int part = 1);

// The query of a dump part: ":RECALL:FRAM?" on model classes 1 and 2, ":RECALL:FRAM? 1" and
// ":RECALL:FRAM? 2" on model classes 3 and 4. Empty when the class has no such part.
std::string DumpQuery(int modelClass, int part = 1);

// Byte n of a dump: the value of its three digits, or nothing when the field lies beyond the text or holds
// anything but digits.
std::optional<int> DumpByte(const std::string& dump, int n);

// The item a radio group of itemCount items shows for an item index: it stays between -1 (no item) and its
// last item.
int RadioItemIndex(int item, int itemCount);

// ---- value kinds ---------------------------------------------------------------------------------------

// Ratio (four bytes): a word of the integer part, then a word of thousandths (words high byte first).
struct DumpRatio {
    int IntegerPart = 0;
    int Thousandths = 0;
    double Value() const { return IntegerPart + Thousandths / 1000.0; }
    int Milli() const { return IntegerPart * 1000 + Thousandths; } // the cache slot form, exact
};

// Time (four bytes): a word of hours, a byte of minutes, a byte of seconds.
struct DumpTime {
    int Hours = 0;
    int Minutes = 0;
    int Seconds = 0;
    int TotalSeconds() const { return Hours * 3600 + Minutes * 60 + Seconds; }
};

// Range byte of the voltage (and of the model class 1 current): 0 automatic, n >= 1 range index n - 1.
// On Auto the range slot, RangeIndex and the scale factors keep their values; Index is then meaningless.
struct DumpRange {
    bool Auto = true;
    int Index = 0;
};

// The three current range bytes of model classes 2 to 4 (internal shunt, Ext1, Ext2). The byte of the active
// input decides Auto or fixed. When fixed, all three indexes are written: each byte that is not 0 minus 1, a
// 0 stays 0 (RangeIndex[1..3], SentCurrentRange, SentExt1Range, SentExt2Range; on the QEL-4201E only the
// internal shunt). When Auto, no range index or range slot changes and only SentCurrentAuto is set.
struct DumpCurrentRanges {
    std::array<int, 3> Bytes{}; // as read: internal shunt, Ext1, Ext2
    int ActiveInput = 0;        // 0 shunt, 1 Ext1, 2 Ext2 (no item counts as Ext2; always 0 on QEL-4201E)
    bool Auto = true;           // SentCurrentAuto: 1 when true
    int CurrentRange = 0;
    int Ext1Range = 0;
    int Ext2Range = 0;
};

// One row of the list measurement grid.
struct DumpListRow {
    int InstrumentItem = 0; // the item number as the instrument writes it (after the display list patch)
    int ItemCode = 0;       // mapped by the model class's table, without element part
    // The code's item name for the name cell; empty when the code has no name. A nameless row shows an empty
    // name rather than the row above's, which would make the row measure that other item.
    std::string Name;
    // Model classes 3 and 4 only (classes 1 and 2 leave these as they are):
    int ElementByte = 5;     // 1 to 3 element, 4 the sum, 5 no element
    std::string ElementText; // element cell: "1", "2", "3", "SIGMA" or "" (also "" outside 1 to 5)
    int ListItemElement = 4; // ListItemElements[r]: ElementByte - 1
    int ListItemCode = 0;    // ListItemCodes[r] and SentDisplayItems[r - 1]: ItemCode + element part
};

// VT, CT and SF scaling of one element (model class 2: the one element; classes 3 and 4: per element).
// States are 1/0; the six cache slots in order are VtState, VtRatio.Milli(), CtState, CtRatio.Milli(),
// SfState, SfRatio.Milli().
struct DumpScaling {
    int VtState = 0;
    DumpRatio VtRatio;
    int CtState = 0;
    DumpRatio CtRatio;
    int SfState = 0;
    DumpRatio SfRatio;
};

// ---- list items ----------------------------------------------------------------------------------------

// The item code of an instrument item number. Model class 1: 2-4 -> c-1, 6-18 -> c-2, 19/21 -> 17,
// 20/22 -> 18, others unchanged. Classes 2-4: 2,3 -> c-1, 4 -> 8, 6,7 -> 9,10, 8-18 -> c+8, 19/21 -> 27,
// 20/22 -> 28, 41,42 -> 29,30, 43 -> 41 on classes 3 and 4; any other number unchanged on class 2, 0 on 3-4.
int MapListItemCode(int modelClass, int instrumentItem);

// The item name of an item code; empty when the code has no name. On model class 1 codes 0 and 3 are "Vdc"
// and "Idc" when the recalled measurement mode is DC (dcMode), "Vrms" and "Irms" otherwise.
std::string ListItemName(int modelClass, int itemCode, bool dcMode = false);

// Element cell text and element part of the item code for an element byte (1 -> "1"/0, 2 -> "2"/1000,
// 3 -> "3"/2000, 4 -> "SIGMA"/3000, 5 -> ""/0; any other byte "" and 0).
std::string ListElementText(int elementByte);
int ListElementPart(int elementByte);

// ---- model class 1: ":RECALL:FRAM?", 597 characters ----------------------------------------------------

struct SettingsDump1 {
    int RangeSkipping = 0;              // byte 180, 1/0: VAConfigCheckBox, RangeSkip1::On
    std::array<int, 6> VoltRangeKept{}; // bytes 181-186, 1/0: RangeSkip1::VoltKeep and LastSentVoltKeep
    std::array<int, 12>
        CurrentRangeKept{};         // bytes 187-198, 1/0: RangeSkip1::CurrentKeep and LastSentCurrentKeep
    int CrestFactor = 0;            // byte 42, item of CFSetup ("CF3", "CF6")
    int CrestFactorSetting = 0;     // 1 when CFSetup then shows item 1 (CF6), else 0
    int MeasureMode = 0;            // byte 72, item of MeasMode ("DC", "AC", "AC+DC"): SentMeasureMode
    DumpRange VoltRange;            // byte 70: SentVoltAuto, SentVoltRange, RangeIndex[0]
    DumpRange CurrentRange;         // byte 71: SentCurrentAuto, SentCurrentRange, RangeIndex[1]
    int SyncSource = 0;             // byte 40, item of SyncSourceSetup ("V", "I", "Off")
    int Filter = 0;                 // byte 41, item of FilterSetup ("On", "Off"): SentFilter
    int AutoZero = 0;               // byte 43, item of AutoZeroSetup ("On", "Off")
    int ThdMode = 0;                // byte 45, item of THDSetup ("IEC", "CSA", "OFF")
    int AvgCount = 0;               // byte 44, item of AVGSetup ("1" ... "64")
    std::array<int, 2> PtCtState{}; // bytes 46 (PT), 51 (CT), 1/0: PTCheck, CTCheck, SentPtCtState
    std::array<DumpRatio, 2> PtCtRatio{};  // bytes 47-50 (PT), 52-55 (CT): PTEdit, CTEdit, SentPtCtRatio
    std::array<DumpListRow, 8> ListRows{}; // bytes 73-80: rows 1 to 8 of ListMeasGrid
    int IntegMode = 0;                     // byte 60, item of IntegMode ("Manual", "Standard")
    int IntegFunction = 0;                 // byte 61, item of IntegFunc: SentIntegFunction
    DumpTime IntegTime;                    // bytes 62-65: set-time edits, SentIntegTimer, IntegSetSeconds
    int MaxHold = 1;                       // byte 81: item of MaxHold and SentMaxHold, 0 (On) when 1, else 1
};

// Decodes a model class 1 dump; nothing when the length is not 597 or a field read is not three digits.
std::optional<SettingsDump1> DecodeSettingsDump1(const std::string& dump);

// ---- model class 2: ":RECALL:FRAM?", 1188 characters ---------------------------------------------------

// What the QEL-4201E lacks: the external sensor inputs, the scaling and the analog output.
struct Class2ExtInputs {
    std::array<int, 3> Ext1RangeKept{}; // bytes 82-84, 1/0: RangeSkip2::Ext1Keep and LastSentExt1Keep
    int Ext1PeakOver = 0; // byte 85, 0 Off or the n-th range: RangeSkip2::Ext1PeakOver and LastSent
    std::array<int, 6> Ext2RangeKept{};  // bytes 86-91: RangeSkip2::Ext2Keep and LastSentExt2Keep
    int Ext2PeakOver = 0;                // byte 92: RangeSkip2::Ext2PeakOver and LastSent
    DumpScaling Scaling;                 // bytes 93-107: RatioVT/CT/SFCheck and edits, SentScaling
    std::array<DumpRatio, 2> ExtRatio{}; // bytes 109-112 Ext1, 113-116 Ext2: Ext1Edit, Ext2Edit, SentExtRatio
    int DAFormat = 0;                    // byte 119, item of DAFormat ("Normal", "Integrator")
    DumpTime DAIntegTime;                // bytes 120-123: DAInteg_H/M/S_Edit, SentDAIntegTime
    std::array<int, 4> DAChannel{};      // bytes 125-128, items of DACH1 to DACH4: SentDAChannel
};

struct SettingsDump2 {
    // Byte 108, item of ExtState and CurrentInput (0 internal shunt, 1 Ext1, 2 Ext2). On the QEL-4201E a
    // byte above 1 is taken as 1, so the edition always uses the internal shunt.
    int CurrentInput = 0;
    int RangeSkipping = 0;                  // byte 61, 1/0: VAExtConfigCheckBox, RangeSkip2::On
    std::array<int, 6> VoltRangeKept{};     // bytes 62-67: RangeSkip2::VoltKeep and LastSentVoltKeep
    int VoltPeakOver = 0;                   // byte 68: RangeSkip2::VoltPeakOver and LastSent
    std::array<int, 12> CurrentRangeKept{}; // bytes 69-80: RangeSkip2::CurrentKeep and LastSentCurrentKeep
    int CurrentPeakOver = 0;                // byte 81: RangeSkip2::CurrentPeakOver and LastSent
    int CrestFactor = 0;                    // byte 43, item of CFSetup1 ("CF3", "CF6", "CF6A")
    int CrestFactorSetting = 0;             // from CFSetup1's clamped item: 0 below 1, 1 for 1, 2 otherwise
    int MeasureMode = 0;                    // byte 151, item of MeasMode1 ("DC", "AC", "AC+DC", "V-MEAN")
    DumpRange VoltRange;                    // byte 53
    DumpCurrentRanges CurrentRanges;        // bytes 54, 55, 56 (Ext1/Ext2 indexes not used on QEL-4201E)
    int SyncSource = 0;                     // byte 40, item of SyncSourceSetup1
    int LineFilter = 0;                     // byte 41, item of FilterLineSetup ("On", "Off")
    int FreqFilter = 0;                     // byte 42, item of FilterFreqSetup ("On", "Off")
    int AutoZero = 0;                       // byte 44, item of AutoZeroSetup1
    int ThdMode = 0;                        // byte 45, item of THDSetup1 ("IEC", "CSA", "OFF")
    int HarmOrder = 0;                      // byte 46, the number: HarmOrderSetupEdit, SentHarmonicsOrder
    int UpdateRate = 0;                     // byte 47, item of UpdateSetup (8 is "Auto")
    int RateTimeout = 0;                    // byte 48, item of UpdateTimeOutSetup
    int AvgState = 0;                       // byte 57, item of AvgState ("On", "Off")
    int AvgType = 0;                        // byte 58, item of AvgType ("Linear", "Exponent")
    int AvgCount = 0;                       // byte 59, item of AvgCount ("8", "16", "32", "64")
    int MaxHold = 1; // byte 152: item of MaxHold1 and SentMaxHold, 0 when 1, else byte + 1
    std::optional<Class2ExtInputs> ExtInputs; // empty on the QEL-4201E: those controls and slots keep theirs
    std::array<DumpListRow, 10> ListRows{};   // bytes 155-164: rows 1 to 10 of ListMeasGrid
    int IntegMode = 0;                        // byte 141, item of IntegMode
    int IntegFunction = 0;                    // byte 142, item of IntegFunc
    DumpTime IntegTime;                       // bytes 143-146
};

// Decodes a model class 2 dump; the model name tells the QEL-4201E. Nothing when the length is not 1188 or
// a field read is not three digits.
std::optional<SettingsDump2> DecodeSettingsDump2(const std::string& dump, const std::string& modelName);

// ---- model classes 3 and 4, first part: ":RECALL:FRAM? 1", 933 or 930 characters ------------------------

struct SettingsDump34 {
    int CurrentInput = 0;               // byte 151, item of ExtState ("Off", "Ext1", "Ext2"), CurrentInput
    int RangeSkipping = 0;              // byte 63, 1/0: VAExtConfigCheckBox, RangeSkip34::On
    std::array<int, 7> VoltRangeKept{}; // bytes 64-70: RangeSkip34::VoltKeep and LastSentVoltKeep
    int VoltPeakOver = 0;               // byte 71: RangeSkip34::VoltPeakOver and LastSent
    // Bytes 72-77 (high-current editions: 73-77 for ranges 1 to 5 and byte 310 for range 6):
    // RangeSkip34::CurrentKeep and LastSentCurrentKeep.
    std::array<int, 6> CurrentRangeKept{};
    // False on a high-current edition whose dump is the 930-character form, which has no byte 310: the flag
    // of current range 6 is then unknown and keeps its value (CurrentRangeKept[5] is 0 and not to be used).
    bool CurrentRange6Known = true;
    int CurrentPeakOver = 0;              // byte 78: RangeSkip34::CurrentPeakOver and LastSent
    std::array<int, 3> Ext1RangeKept{};   // bytes 79-81: RangeSkip34::Ext1Keep and LastSentExt1Keep
    int Ext1PeakOver = 0;                 // byte 82: RangeSkip34::Ext1PeakOver and LastSent
    std::array<int, 6> Ext2RangeKept{};   // bytes 83-88: RangeSkip34::Ext2Keep and LastSentExt2Keep
    int Ext2PeakOver = 0;                 // byte 89: RangeSkip34::Ext2PeakOver and LastSent
    int CrestFactor = 0;                  // byte 44, item of CFSetup1
    int CrestFactorSetting = 0;           // 0 below item 1, 1 for item 1, 2 otherwise
    int MeasureMode = 0;                  // byte 237, item of MeasMode1
    DumpRange VoltRange;                  // byte 54
    DumpCurrentRanges CurrentRanges;      // bytes 55, 56, 57
    int SyncSource = 0;                   // byte 41
    int LineFilter = 0;                   // byte 42
    int FreqFilter = 0;                   // byte 43 (also TestReportFilterFreqSetup)
    int AutoZero = 0;                     // byte 45
    int ThdMode = 0;                      // byte 46
    int HarmOrder = 0;                    // byte 47, the number
    int HarmPllSource = 0;                // byte 304, item of HarmSyncStepComboBox: SentPllSource
    int UpdateRate = 0;                   // byte 48, item of UpdateSetup (8 "Auto")
    int RateTimeout = 0;                  // byte 49, item of UpdateTimeOutSetup
    int RateTimeoutSync = 0;              // byte 58, item of UpdateTimeOutSyncSetupComboBox
    int AvgState = 0;                     // byte 59 (also TestReportAvgState)
    int AvgType = 0;                      // byte 60 (also TestReportAvgType)
    int AvgCount = 0;                     // byte 61 (also TestReportAvgCount)
    int MaxHold = 1;                      // byte 238: 0 when 1, else byte + 1
    int ScalingElement = 0;               // byte 90, item of RatioElementRadioGroup ("All", "1", "2", "3")
    std::array<DumpScaling, 4> Scaling{}; // bytes 91 + 15e to 105 + 15e, e = 0 (all elements), 1, 2, 3
    int ExtRatioElement = 0;              // byte 152, item of ExtElementRadioGroup
    std::array<std::array<DumpRatio, 2>, 4> ExtRatio{}; // bytes 153 + 8e to 160 + 8e: Ext1, Ext2 of element e
    int DAFormat = 0;                                   // byte 187
    DumpTime DAIntegTime;                               // bytes 188-191
    std::array<int, 12> DAChannelItem{};                // bytes 192-203, item of "DACH<n>_1"
    std::array<int, 12> DAChannelElement{}; // bytes 204-215, item of "DACH<n>_Elem" ("1", "2", "3", "Sigma")
    int IntegMode = 0;                      // byte 223
    int IntegFunction = 0;                  // byte 224
    DumpTime IntegTime;                     // bytes 225-228
    int IntegElement = 0; // byte 235, item of IntegElementRadioGroup ("1", "2", "3", "Sigma", "All")
};

// Decodes the first part of a model class 3 or 4 dump. Nothing when the length does not fit the firmware or
// a field read is not three digits.
std::optional<SettingsDump34> DecodeSettingsDump34(const std::string& dump, double firmwareVersion,
                                                   bool highCurrentModel);

// The two integration display pictures for the IntegElementRadioGroup item (0 to 3): the first goes to
// IntegDisplayElem, the second to IntegDisplay1Elem and IntegDisplay2Elem. Nothing for any other item
// (there is no picture for "All").
std::optional<std::pair<std::string, std::string>> IntegDisplayPictureFiles(int integElementItem);

// ---- model classes 3 and 4, second part: ":RECALL:FRAM? 2", 633 characters -----------------------------

struct DisplayListDump {
    // Item number per group and row (bytes 10g + i), after the firmware patch: from firmware 1.0, rows 2
    // and 3 of group 1 with a number above 43 read 4 and 8.
    std::array<std::array<int, 10>, 4> DisplayListCodes{};
    std::array<std::array<int, 10>, 4> DisplayListElements{}; // bytes 40 + 10g + i
    int DisplayListGroup = 1;                                 // byte 208, the group in view (1 to 4)
    // Rows 1 to 10 of ListMeasGrid1 from the group in view; empty when byte 208 is outside 1 to 4, and then
    // the grid and the list row members keep what they hold.
    std::optional<std::array<DumpListRow, 10>> ListRows;
};

// Decodes the second part. Nothing when the length is not 633 or a field read is not three digits.
std::optional<DisplayListDump> DecodeDisplayListDump(const std::string& dump, double firmwareVersion);
