// The one printer of the program.
#include "platform/Printer.h"

QPrinter& Printer()
{
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}
