// The calibration record of ":CAL:RECORD?" into the converter coefficient tables, and the entries the
// waveform scaling then takes by range index.
//
// Input: model class (0-3 for 1-4), record (one of the class's records), then the reply.
#include <string>

#include "FuzzTarget.h"
#include "recall/CalRecord.h"

TESSIVAR_FUZZ_TARGET(cal_record)
{
    FuzzInput in(data, size);
    const int modelClass = 1 + in.Choice(4);
    const std::vector<int> elements = CalRecordElements(modelClass);
    const int element = elements[static_cast<std::size_t>(in.Choice(static_cast<int>(elements.size())))];
    const std::string reply = in.Rest();

    CalCoefficientTables tables;
    // The program stores a record only once it has the record's field count.
    if (CountCalFields(reply) == CalRecordExchangeFor(modelClass, element).FieldCount)
        StoreCalRecord(tables, modelClass, element, reply);
    // And the reader must refuse a record of any other count by itself.
    StoreCalRecord(tables, modelClass, element, reply);
    const int row = CalRecordExchangeFor(modelClass, element).Row;
    for (CalInputKind kind :
         {CalInputKind::Volt, CalInputKind::Current, CalInputKind::Ext1, CalInputKind::Ext2})
        for (int range = -1; range <= CalRangeSlots(kind); ++range)
            CalEntryOrDefault(tables, row, kind, range);
}
