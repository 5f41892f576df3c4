// The answer to ":STATUS:ERROR?" cut for the comparison with the empty queue's answer.
//
// Input: model class (0-3 for 1-4), serial terminator (0-2 for CR, LF, CR LF), then the bytes read.
#include <string>

#include "FuzzTarget.h"
#include "link/ExchangeRules.h"
#include "measure/ErrorQueueAnswer.h"

TESSIVAR_FUZZ_TARGET(error_queue_answer)
{
    FuzzInput in(data, size);
    const int modelClass = 1 + in.Choice(4);
    const int terminator = kTerminatorCr + in.Choice(3);
    const std::string cut = CutErrorQueueAnswer(in.Rest(), modelClass, terminator);
    (void)(cut == EmptyErrorQueueAnswer(modelClass));
}
